/*
 * Carries out the hunting commands of the script language and binds their words to them in one
 * table. A handler reads its arguments by position, reaches the running match through Match and
 * the player's components through OnPlayer, and reports trouble by throwing, so a command that
 * returns has done its work. LiveQuarry gives the listing and the count check the same view of the
 * scene. The two match commands share PlayBotMatch, which stores the choices, loads the scene,
 * adds a HuntBot and runs frames until a result panel or the time limit. The content read for
 * spawning is kept and used again by the soak.
 */
#include "app/headless/HuntCommands.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <ostream>

#include "app/headless/Automation.h"
#include "app/headless/CommandArgs.h"
#include "app/headless/HuntBot.h"
#include "app/headless/ObjectPath.h"
#include "engine/scene/Engine.h"
#include "engine/world/Terrain.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "packages/common/Damage.h"
#include "packages/creature/Animal.h"
#include "packages/creature/AnimalAI.h"
#include "packages/creature/AnimalHitZone.h"
#include "packages/fps/FPSLook.h"
#include "packages/fps/FPSMovement.h"
#include "packages/fps/FPSPlayer.h"
#include "packages/fps/Npc.h"
#include "packages/fps/NpcBodyPart.h"
#include "packages/fps/WeaponSet.h"
#include "scenes/HuntTemplates.h"
#include "scenes/HuntWorld.h"
#include "scenes/content/Content.h"

namespace headless {

namespace {

using engine::GameObject;
using engine::Vec3;
using game::GameManager;

// The amount of every hit made by PlayerHit: a million points, dealt through ApplyDamage so that
// the receiver handles the death itself.
constexpr float kLethal = 1e6f;

// Throws when there is no manager or no inner player object, so callers may use both without a
// check of their own.
GameManager& Match() {
  GameManager* gm = GameManager::instance.Get();
  if (!gm || !gm->playerInner) throw ScriptError("no match is running (load the GamePlay scene first)");
  return *gm;
}

GameObject& PlayerInner() { return *Match().playerInner; }

// Looks on the inner player object itself, not on its children, and throws with the component's
// type name when it is missing.
template <class T>
T& OnPlayer() {
  T* component = PlayerInner().GetComponent<T>();
  if (!component) throw ScriptError(std::string("the player has no ") + std::string(T::kTypeName));
  return *component;
}

/// The thing at PATH that takes damage.
pkg::Damageable& Victim(Automation& a, const std::string& path) {
  GameObject& object = a.FindObject(path);
  // Damageable is an interface beside Component, so each component is cross-cast to it; the first
  // that fits is taken, alive or dead.
  for (const auto& component : object.components())
    if (auto* damageable = dynamic_cast<pkg::Damageable*>(component.get())) return *damageable;
  throw ScriptError("object '" + path + "' cannot take damage (no animal or NPC on it)");
}

// A lethal hit at `at` credited to the player. The direction is worked out from where the player
// stands now, so a caller that moves the player must do so before calling this.
pkg::DamageInfo PlayerHit(Vec3 at) {
  pkg::DamageInfo hit;
  hit.amount = kLethal;
  hit.point = at;
  hit.attacker = &PlayerInner();
  hit.fromPlayer = true;
  Vec3 from = PlayerInner().transform().position();
  hit.direction = engine::Normalize(at - from);
  return hit;
}

void PlayerGoto(Automation& a, const Command& c) {
  GameManager& gm = Match();
  Vec3 at{static_cast<float>(c.Float(0)), 0, static_cast<float>(c.Float(1))};
  // The ground height replaces the 0 set above; without an active terrain the player is put at
  // height 0.
  if (const auto* terrain = engine::Terrain::Active(a.engine())) at.y = terrain->SampleHeight(at);
  gm.player->transform().SetPosition(at);
  // The inner object has a position of its own within the outer one; clearing it puts the player
  // exactly at the point rather than beside it.
  gm.playerInner->transform().SetLocalPosition({});
}

// The command takes FORWARD then RIGHT, while the move input wants sideways first, hence the
// swapped indices: `player move 1 0` becomes {0, 1}. The input is only set here; the walking
// happens in the frames run afterwards.
void PlayerMove(Automation&, const Command& c) {
  bool run = c.Has(2) && c.Bool(2);
  OnPlayer<fps::FPSMovement>().SetMoveInput({static_cast<float>(c.Float(1)), static_cast<float>(c.Float(0))}, run);
}

void PlayerStop(Automation&, const Command&) { OnPlayer<fps::FPSMovement>().SetMoveInput({0, 0}, false); }

// Relative to the present view, unlike `player aim`, which sets the view on a point.
void PlayerTurn(Automation&, const Command& c) {
  OnPlayer<fps::FPSLook>().Turn(static_cast<float>(c.Float(0)), static_cast<float>(c.Float(1)));
}

void PlayerAim(Automation& a, const Command& c) {
  GameObject& target = a.FindObject(c.Text(0));
  // Without a "Body" child the view goes to 0.8 above the object's position. With one it goes to
  // that child's own position, not to the centre of its collider as the bot's aim does.
  Vec3 point = target.transform().position() + Vec3{0, 0.8f, 0};
  if (GameObject* body = target.FindChild("Body")) point = body->transform().position();
  OnPlayer<fps::FPSLook>().LookAt(point);
}

void PlayerFire(Automation& a, const Command& c) {
  auto& weapons = OnPlayer<fps::WeaponSet>();
  long long wanted = c.Has(0) ? c.Int(0) : 1;
  // Counts the shots that Fire accepted, not the attempts. With a step of 0.02 the loop below has
  // at most 500 frames for all of them; shots fired before it gives up stay fired.
  long long fired = 0;
  // Waits out the fire rate and reloads between shots, up to ten seconds for all of them.
  for (int frame = 0; fired < wanted && frame < static_cast<int>(10 / a.step()); ++frame) {
    if (weapons.Fire()) ++fired;
    // No frame is run after the last shot, so the next command starts in the very frame in which
    // it was fired.
    if (fired < wanted) a.engine().Frame(a.step());
  }
  if (fired < wanted)
    throw ScriptError("fired " + std::to_string(fired) + " of " + std::to_string(wanted) +
                      " shots (out of ammunition?)");
}

void PlayerGrenade(Automation&, const Command&) {
  if (!OnPlayer<fps::WeaponSet>().ThrowGrenade()) throw ScriptError("no grenade to throw");
}

/// The first live receiver among the objects at PATH: a dead animal lies hidden under its name until
/// it is destroyed, so the first object of that name is not always the one a kill means.
GameObject& LiveVictim(Automation& a, const std::string& path) {
  // A path that cannot be read comes back as text in `error`, apart from a good path that matches
  // nothing, so the two are reported separately.
  std::string error;
  std::vector<GameObject*> objects = FindAllPaths(a.engine(), path, error);
  if (!error.empty()) throw ScriptError(error);
  if (objects.empty()) a.FindObject(path);  // throws the usual message
  // Objects are tried in the order FindAllPaths gives them, and one counts as live when a
  // component on it takes damage and is not dead.
  for (GameObject* object : objects)
    for (const auto& component : object->components())
      if (auto* damageable = dynamic_cast<pkg::Damageable*>(component.get()); damageable && !damageable->IsDead())
        return *object;
  Victim(a, path);  // throws when nothing there can take damage
  throw ScriptError("the animal or NPC at '" + path + "' is already dead" +
                    (objects.size() > 1 ? " (all " + std::to_string(objects.size()) + " of that name)" : ""));
}

// Without HOW the hit lands on the object's own receiver; with it, on a head part found among the
// object's children, after the player has been moved to DISTANCE.
void Kill(Automation& a, const Command& c) {
  const std::string& path = c.Text(0);
  GameObject& object = LiveVictim(a, path);
  if (!c.Has(1)) {
    // The same test as in LiveVictim, so the hit goes to the live receiver that made it choose
    // this object and not to a dead one beside it.
    for (const auto& component : object.components())
      if (auto* damageable = dynamic_cast<pkg::Damageable*>(component.get()); damageable && !damageable->IsDead())
        return damageable->ApplyDamage(PlayerHit(object.transform().position()));
    // Not reached in practice: LiveVictim has just found a live receiver here and no frame has run
    // since.
    return;
  }
  // "headshot" is the one choice the table allows for HOW, so its presence alone selects this
  // branch.
  if (!c.Has(2)) throw ScriptError("kill PATH headshot needs a DISTANCE");
  // The head: an NPC's head-shot part or an animal's head zone.
  engine::Component* head = nullptr;
  // The same part as `head`, seen through its other base: `head` gives the position, `target`
  // takes the damage.
  pkg::Damageable* target = nullptr;
  std::vector<fps::NpcBodyPart*> parts;
  object.GetComponentsInChildren(parts, true);
  // An NPC's head is recognised by its having a head-shot sound. The loop does not stop at a
  // match, so the last such part wins.
  for (auto* part : parts)
    if (!part->headShotSound.empty()) head = part, target = part;
  std::vector<creature::AnimalHitZone*> zones;
  object.GetComponentsInChildren(zones, true);
  // Runs after the NPC parts, so an animal's head zone replaces a part found there.
  for (auto* zone : zones)
    if (zone->head) head = zone, target = zone;
  if (!head) throw ScriptError("object '" + path + "' has no head-shot part");
  // The shooter stands DISTANCE from the head, level with it.
  GameManager& gm = Match();
  Vec3 at = head->transform().position();
  float distance = static_cast<float>(c.Float(2));
  // The offset runs along the world's X axis: for a head at (10, 2, 5) and a distance of 50 the
  // player stands at (60, 2, 5) and the shot travels towards negative X. What lies between is not
  // looked at, since the damage is applied directly.
  Vec3 stand = at + Vec3{distance, 0, 0};
  gm.player->transform().SetPosition(stand);
  gm.playerInner->transform().SetLocalPosition({});
  // Comes after the move because PlayerHit reads the player's position for the direction of the
  // shot.
  target->ApplyDamage(PlayerHit(at));
}

void CarEnter(Automation&, const Command&) { Match().SitInCar(); }
void CarExit(Automation&, const Command&) { Match().OutInCar(); }

void CarDrive(Automation& a, const Command& c) {
  auto& input = a.engine().input();
  input.SetAxis("Vertical", static_cast<float>(c.Float(0)));
  input.SetAxis("Horizontal", static_cast<float>(c.Float(1)));
  a.RunRealSeconds(c.Float(2));
  // Axis values set by hand stay set, so both are released here; otherwise the car would go on
  // driving during the commands that follow.
  input.SetAxis("Vertical", 0);
  input.SetAxis("Horizontal", 0);
}

// What one live creature looked like when the list was made. The object is not owned, so use an
// entry before running another frame, which may destroy it.
struct Quarry {
  GameObject* object;
  // "animal", "friend" for an NPC of faction 1, or "npc" for an NPC of any other faction.
  std::string kind;
  // An animal's species number, or an NPC's enemyIndex; the two are separate numberings.
  int species;
  std::string state;
  bool chasing;  // it has the player as its target
};

/// The player's object or one of its parts (the inner object, the outer one, a child).
bool IsPlayer(const GameObject* target) {
  // Asks for the manager directly rather than through Match, which would throw: without a match
  // the answer is simply no, and the animals can still be listed.
  GameManager* gm = GameManager::instance.Get();
  if (!target || !gm) return false;
  for (const GameObject* o = target; o; o = o->parent())
    if (o == gm->player.Get() || o == gm->playerInner.Get()) return true;
  return false;
}

// Looks at the root objects of the active scene only and leaves out those inactive, being
// destroyed or dead. Unlike the bot's search, it takes NPCs of every faction, friends included,
// and leaves the sorting to the caller.
std::vector<Quarry> LiveQuarry(engine::Engine& engine) {
  std::vector<Quarry> found;
  for (const auto& root : engine.activeScene().roots()) {
    if (!root->activeInHierarchy() || root->destroying()) continue;
    if (auto* animal = root->GetComponent<creature::Animal>(); animal && !animal->dead) {
      auto* ai = root->GetComponent<creature::AnimalAI>();
      // An animal without an AI component is still listed, with the state "off" and never as
      // chasing.
      found.push_back({root.get(), "animal", animal->species, ai ? creature::ToString(ai->state()) : "off",
                       ai && IsPlayer(ai->target())});
    } else if (auto* npc = root->GetComponent<fps::Npc>(); npc && !npc->dead) {
      found.push_back({root.get(), npc->faction == 1 ? "friend" : "npc", npc->enemyIndex,
                       npc->target() ? "attacking" : "roaming", IsPlayer(npc->target())});
    }
  }
  return found;
}

/// The shipped content, read once: the templates `spawn` builds from, the levels the soak plays.
std::shared_ptr<const scenes::Content> SpawnContent() {
  static std::shared_ptr<const scenes::Content> content;
  if (!content) {
    auto loaded = std::make_shared<scenes::Content>();
    std::string error;
    if (!scenes::LoadContent(scenes::DefaultDataDir(), *loaded, error)) throw ScriptError("spawn: " + error);
    // Kept only once the load has succeeded: after a failure the pointer is still null and the
    // next call tries again.
    content = loaded;
  }
  return content;
}

void Spawn(Automation& a, const Command& c) {
  auto content = SpawnContent();
  const auto species = c.Int(0);
  // Only the upper end is checked here, as it depends on the content; the table's argument range
  // already keeps out negative numbers. With 12 species, 0 to 11 are accepted.
  if (species >= static_cast<long long>(content->species.size()))
    throw ScriptError("spawn: no species " + std::to_string(species) + " (the content has " +
                      std::to_string(content->species.size()) + ")");
  engine::PrefabRef prefab = scenes::AnimalTemplate(content, static_cast<int>(species));
  // In front of the player's view, on the ground, facing the player.
  GameObject& player = PlayerInner();
  Vec3 ahead = player.transform().forward();
  // Flattened and made unit length again so that DISTANCE is measured along the ground: a forward
  // of (0.6, 0.8, 0) would otherwise put the animal at 6 instead of 10. A view straight up or down
  // leaves nothing to normalize, so the world's forward stands in.
  ahead.y = 0;
  ahead = engine::Length(ahead) > 1e-4f ? engine::Normalize(ahead) : Vec3::Forward();
  const Vec3 at = scenes::OnGround(a.engine(), player.transform().position() + ahead * c.Float(1));
  // The opposite of the player's direction, so the animal looks back at the player.
  const engine::Quat facing = engine::Quat::LookRotation(ahead * -1.0f);
  const std::string name = c.Has(2) ? c.Text(2) : content->species[static_cast<std::size_t>(species)].id;
  a.engine().Construct([&] { a.engine().Instantiate(*prefab, at, facing).SetName(name); });
}

/// Whether `animals expect` with this choice counts the quarry: "animals" (the default) the animals and
/// hostile NPCs, "friends" the player's team, "all" both.
bool Counted(const Quarry& q, const std::string& which) {
  if (which == "all") return true;
  // True when both sides agree: friends for "friends", everything else for "animals". An "npc" is
  // therefore counted among the animals.
  return (q.kind == "friend") == (which == "friends");
}

void Animals(Automation& a, const Command&) {
  std::size_t animals = 0, friends = 0;
  for (const Quarry& q : LiveQuarry(a.engine())) {
    Vec3 p = q.object->transform().position();
    char where[64];
    std::snprintf(where, sizeof where, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    // The indexed path, so that one of several animals of a name can be addressed.
    a.out() << IndexedPath(a.engine(), *q.object) << " " << q.kind << " species " << q.species << " " << q.state
            << (q.chasing ? " chasing" : "") << " " << where << "\n";
    // The conditional picks which counter is raised, by the same split as Counted, so these totals
    // match what `animals expect` compares.
    ++(q.kind == "friend" ? friends : animals);
  }
  a.out() << "animals: " << animals << ", friends: " << friends << "\n";
}

void AnimalsExpect(Automation& a, const Command& c) {
  const std::string which = c.Has(1) ? c.Text(1) : "animals";
  std::size_t alive = 0;
  for (const Quarry& q : LiveQuarry(a.engine()))
    if (Counted(q, which)) ++alive;
  // A wrong count is thrown as ExpectationFailed, not ScriptError, with the wanted and the found
  // value apart: "3 live friends" against "2".
  if (static_cast<long long>(alive) != c.Int(0))
    throw ExpectationFailed{std::to_string(c.Int(0)) + " live " + (which == "all" ? "animals and friends" : which),
                            std::to_string(alive)};
}

// Switching off disables the component but leaves it on the player, so its counters and profile
// last: after `bot on newcomer` and `bot off`, a plain `bot on` is still a newcomer. `bot off`
// with no bot does nothing.
void Bot(Automation&, const Command& c) {
  GameObject& player = PlayerInner();
  auto* bot = player.GetComponent<HuntBot>();
  bool on = c.Text(0) == "on";
  if (!bot && on) bot = &player.AddComponent<HuntBot>();
  if (bot && c.Has(1)) bot->SetProfile(c.Text(1));
  if (bot) bot->SetEnabled(on);
}

/// The result panel showing, or empty while the match runs.
std::string Result(GameManager& gm) {
  // A panel the scene does not have counts as not showing. Should several show at once, the first
  // in the order below names the result.
  auto shown = [](const engine::Ref<GameObject>& panel) { return panel && panel->activeInHierarchy(); };
  if (shown(gm.careerMode_completePanel)) return "level complete";
  if (shown(gm.careerMode_failPanel)) return "level failed";
  if (shown(gm.timeUpPanel)) return "time up";
  if (shown(gm.playerDiePanel)) return "died";
  if (shown(gm.youWin)) return "won";
  if (shown(gm.win_LossPanel)) return "lost";
  return {};
}

int Kills(const GameManager& gm) {
  const game::MatchMode* live = gm.LiveMode();
  // No live mode means no figures to read, which is reported as 0 kills.
  return live ? live->Figures().kills : 0;
}

/// How one bot match went.
struct BotOutcome {
  std::string result;  // the result panel, empty when the time limit came first
  double seconds = 0;
  int kills = 0;
  int shots = 0;
  // Times the player went from alive to dead, not frames spent dead.
  int deaths = 0;
};

/// One match of MODE at the career level of index `level`, played by a bot of `profile` from its
/// briefing to its result panel or to `limit` seconds of game time.
BotOutcome PlayBotMatch(Automation& a, const std::string& mode, int level, double limit, std::string_view profile,
                        float grenadeInterval, const std::string& label) {
  engine::Engine& engine = a.engine();
  // The choices must be in the store before the scene is loaded, so that the match finds them as
  // it starts.
  engine.store().SetString("SelectedMode", mode);
  engine.store().SetInt("ActiveLevel", level);
  // Four fifths of the limit: 300 seconds store 240, which leaves a match timed by this value 60
  // seconds to bring up its panel before the limit cuts it off.
  engine.store().SetFloat("SelectedTime", static_cast<float>(limit * 0.8));
  engine.store().SetInt("NoOfGrenades", 0);
  if (!engine.LoadSceneNow("GamePlay")) throw ScriptError("cannot load GamePlay");
  // One frame runs in the new scene before Match asks for its manager and player.
  engine.Frame(a.step());
  GameManager& gm = Match();
  gm.OK();
  // A new bot on the newly loaded player, so shotsFired starts at 0 and covers this match alone.
  auto& bot = gm.playerInner->AddComponent<HuntBot>();
  bot.SetProfile(profile);
  bot.grenadeInterval = grenadeInterval;
  auto* life = gm.playerInner->GetComponent<fps::FPSPlayer>();
  bool wasDead = life && life->dead;
  BotOutcome outcome;
  // Matches follow one another on the same engine clock, so the length is taken as a difference
  // from here.
  double start = engine.time().time;
  // Game time stands still while the game is paused: the frame cap ends such a match too.
  for (double frames = 0; (outcome.result = Result(gm)).empty() && engine.time().time - start < limit; ++frames) {
    if (frames >= kMaxFrames)
      throw ScriptError(label + " ran " + FormatNumber(kMaxFrames) + " frames without reaching its result or its " +
                        "time limit");
    engine.Frame(a.step());
    const bool dead = life && life->dead;
    // Counts the change only: alive, dead, dead, alive, dead makes two deaths. The state before
    // the loop is the starting point, so a player already dead then is not counted.
    if (dead && !wasDead) ++outcome.deaths;
    wasDead = dead;
  }
  outcome.seconds = engine.time().time - start;
  outcome.kills = Kills(gm);
  outcome.shots = bot.shotsFired;
  return outcome;
}

/// The soak: the bot plays the modes in turn, each match from its briefing to its result panel or to
/// the time limit, career levels in order.
void BotMatches(Automation& a, const Command& c) {
  static const char* const kModes[] = {"CareerMode", "FreeMode", "TDMMode"};
  long long count = c.Int(0);
  double limit = c.Float(1);
  const auto levels = static_cast<long long>(SpawnContent()->levels.size());
  int finished = 0;
  for (long long i = 0; i < count; ++i) {
    // Three matches, one of each mode, share a level before the next one comes. With 15 levels,
    // matches 1 to 3 use index 0, match 4 is career mode at index 1, and match 46 is back at index
    // 0.
    std::string mode = kModes[i % 3];
    BotOutcome o = PlayBotMatch(a, mode, static_cast<int>((i / 3) % levels), limit, "skilled", 20,
                                "match " + std::to_string(i + 1));
    // An empty result means the time limit ended the match, so it is played and printed but not
    // counted as finished.
    if (!o.result.empty()) ++finished;
    char line[160];
    std::snprintf(line, sizeof line, "match %lld %s: %s after %.1f s, %d kills, %d shots\n", i + 1, mode.c_str(),
                  o.result.empty() ? "time limit" : o.result.c_str(), o.seconds, o.kills, o.shots);
    a.out() << line;
  }
  a.out() << "matches: " << count << ", reached a result panel: " << finished << "\n";
}

/// One measured match for the balance table: a line of key=value figures that scripts/balance reads.
void BotMatch(Automation& a, const Command& c) {
  const std::string mode = c.Text(0);
  const int level = static_cast<int>(c.Int(1));
  const std::string profile = c.Text(3);
  // LEVEL counts from 1 and PlayBotMatch from 0, so level 3 plays index 2 while the printed line
  // still says 3. The interval of 0 keeps the bot from throwing grenades.
  BotOutcome o = PlayBotMatch(a, mode, level - 1, c.Float(2), profile, 0, "the match");
  std::string result = o.result.empty() ? "time-limit" : o.result;
  // The line is split at spaces by its reader, so a value may hold none: "level complete" becomes
  // "level-complete".
  std::replace(result.begin(), result.end(), ' ', '-');
  char line[200];
  std::snprintf(line, sizeof line, "match mode=%s level=%d profile=%s result=%s seconds=%.1f kills=%d shots=%d deaths=%d\n",
                mode.c_str(), level, profile.c_str(), result.c_str(), o.seconds, o.kills, o.shots, o.deaths);
  a.out() << line;
}

/// Resident memory of this process, from /proc (0 where there is none).
double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  // Both start at 0, so where the file cannot be opened the reads leave them alone and the result
  // is 0.
  long long size = 0, resident = 0;
  statm >> size >> resident;
  // The second field counts pages, not bytes: 25600 pages of 4096 bytes make 100 MB.
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void MemoryPrint(Automation& a, const Command&) {
  char line[64];
  std::snprintf(line, sizeof line, "resident memory: %.1f MB\n", ResidentMegabytes());
  a.out() << line;
}

}  // namespace

// Built on the first call and kept, so the returned reference stays valid. Handlers read arguments
// by position and rely on the ranges given here, as BotMatch does when it takes 1 from LEVEL, so
// change an entry and its handler together. Arguments marked Optional must be tested with Has
// first. The flag before the handler is false for the two match commands, which load GamePlay
// themselves, and for `memory print`, which needs no scene.
const std::vector<CommandEntry>& HuntCommands() {
  static const std::vector<CommandEntry> table = {
      {"player goto", {FloatArg("X"), FloatArg("Z")}, "put the player on the ground at X, Z", true, PlayerGoto},
      {"player move",
       {FloatArg("FORWARD", -1, 1), FloatArg("RIGHT", -1, 1), Optional(BoolArg("RUN"))},
       "walk (or run) until told otherwise",
       true,
       PlayerMove},
      {"player stop", {}, "stop walking", true, PlayerStop},
      {"player turn", {FloatArg("YAW"), FloatArg("PITCH")}, "turn the view by degrees", true, PlayerTurn},
      {"player aim", {TextArg("PATH")}, "look at the object at PATH", true, PlayerAim},
      {"player fire", {Optional(IntArg("COUNT", 1, 1000))}, "fire the gun COUNT times (default 1)", true, PlayerFire},
      {"player grenade", {}, "throw a grenade", true, PlayerGrenade},
      {"kill",
       {TextArg("PATH"), Optional(ChoiceArg("HOW", {"headshot"})), Optional(FloatArg("DISTANCE", 0, 1000))},
       "kill the (first live) animal or NPC at PATH as the player (headshot DISTANCE: through its head, from that far)",
       true,
       Kill},
      {"car enter", {}, "get into the selected car", true, CarEnter},
      {"car exit", {}, "get out of the car", true, CarExit},
      {"car drive",
       {FloatArg("THROTTLE", -1, 1), FloatArg("STEER", -1, 1), FloatArg("SECONDS", 0, 3600)},
       "hold the driving controls for SECONDS",
       true,
       CarDrive},
      {"spawn",
       {IntArg("SPECIES", 0, 1000), FloatArg("DISTANCE", 0, 1000), Optional(TextArg("NAME"))},
       "put an animal of SPECIES that far in front of the player, facing it (named NAME)",
       true,
       Spawn},
      {"animals", {}, "list the live animals and NPCs with species, state and whether they chase the player, then the counts", true, Animals},
      {"animals expect",
       {IntArg("COUNT", 0, 1e6), Optional(ChoiceArg("WHICH", {"animals", "friends", "all"}))},
       "expect this many live animals (default), friends, or all of them",
       true,
       AnimalsExpect},
      {"bot",
       {ChoiceArg("SWITCH", {"on", "off"}), Optional(ChoiceArg("PROFILE", {"skilled", "newcomer", "idle"}))},
       "let the player hunt on its own, as a skilled player (default), a new one, or one who does nothing",
       true,
       Bot},
      {"bot matches",
       {IntArg("COUNT", 1, 1e6), FloatArg("SECONDS", 1, 36000)},
       "the bot plays COUNT matches, the modes in turn, each to its result or SECONDS of game time",
       false,
       BotMatches},
      {"bot match",
       {ChoiceArg("MODE", {"CareerMode", "FreeMode", "TDMMode"}), IntArg("LEVEL", 1, 15), FloatArg("SECONDS", 1, 36000),
        ChoiceArg("PROFILE", {"skilled", "newcomer", "idle"})},
       "a bot of PROFILE plays one match (career LEVEL 1-15) to its result or SECONDS of game time, and prints its "
       "figures on one line",
       false,
       BotMatch},
      {"memory print", {}, "print the resident memory of the process", false, MemoryPrint},
  };
  return table;
}

}  // namespace headless
