/*
 * Runs one career level from its stored index to its result. Start copies that level's entries out
 * of the per-level arrays and collects the spawn points, so it has to run before OK, which starts
 * the herd that draws on them. SpawnAi then re-schedules itself until the initial herd is
 * complete. Kills arrive through AnimalKilled and NpcKilled, are paid, and go on to AiKilled,
 * which counts them, decides the win and sends in a replacement. A decided result in GameManager
 * is the shared stop signal for both spawning and counting.
 */
#include "game/modes/LevelManager.h"

#include <functional>

#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"
#include "game/core/DamageManager.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "packages/creature/AnimalAI.h"
#include "packages/fps/FPSPlayer.h"
#include "packages/fps/Npc.h"
#include "packages/fps/Weapon.h"
#include "packages/fps/WeaponSet.h"

namespace game {

using engine::GameObject;

engine::Ref<LevelManager> LevelManager::instance;

// The table is built on the first call and shared afterwards. SpawnAi schedules itself with the
// same text that stands here, so renaming an entry means changing that call too.
const engine::OpTable& LevelManager::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<LevelManager>({
      {"SpawnAi", &LevelManager::SpawnAi},
      {"OK", &LevelManager::OK},
      {"AiKilled", &LevelManager::AiKilled},
      {"KilledAISpawn", &LevelManager::KilledAISpawn},
      {"Delay", &LevelManager::Delay},
  });
  return table;
}

namespace {

// Bounds-checked lookup: with three entries, indexes 0 to 2 give a pointer and -1 or 3 give null,
// which callers take as "keep the default". The pointer aims into the vector, so it must not
// outlive a change to it. KillerText uses it with a species number instead of a level.
template <class T>
const T* AtLevel(const std::vector<T>& perLevel, int level) {
  return level >= 0 && level < static_cast<int>(perLevel.size()) ? &perLevel[level] : nullptr;
}

}  // namespace

void LevelManager::Awake() {
  // The first controller keeps the slot; another takes it only when the reference reads empty.
  if (!instance) instance = this;
}

void LevelManager::Start() {
  // enemyIndex holds the level number just until SpawnAi overwrites it with a drawn species.
  activeLevel = enemyIndex = engine().store().GetInt(keys::ActiveLevel);
  engine().log().Info("activeLevel :" + std::to_string(activeLevel));
  if (const int* target = AtLevel(noOfEnemiesLevelWise, activeLevel)) totalEnemyThisLevel = *target;
  if (const int* herd = AtLevel(levelHerdSize, activeLevel); herd && *herd > 0) maxEnemiesinScene = *herd;

  selectedLevelSpawnPoints.clear();
  if (const auto* group = AtLevel(levelSpawnPoints, activeLevel); group && *group) {
    GameObject& root = **group;
    // The root must be active before the walk: below an inactive root activeInHierarchy is false
    // for each child, and the list would end up holding the root alone.
    root.SetActive(true);
    selectedLevelSpawnPoints.emplace_back(root);
    // A std::function because the lambda calls itself by name. An inactive child is skipped
    // together with its whole subtree, so switching off one object in the scene removes all points
    // under it.
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
      for (const auto& child : o.children()) {
        if (!child->activeInHierarchy()) continue;
        selectedLevelSpawnPoints.emplace_back(*child);
        collect(*child);
      }
    };
    collect(root);
  } else {
    engine().log().Error("LevelManager: no spawn group for level " + std::to_string(activeLevel));
  }

  if (auto* gm = GameManager::instance.Get()) {
    if (const float* heard = AtLevel(levelShotHeard, activeLevel); heard && *heard > 0) gm->shotLoudness = *heard;
    if (const std::string* message = AtLevel(levelMessage, activeLevel); message && gm->messageText)
      gm->messageText->text = *message;
  }
  // Comes after the kill target is read, so the HUD opens with the real total, such as 0/12.
  ShowKillCount();
  if (const auto* content = AtLevel(levels, activeLevel); content && *content) (*content)->SetActive(true);
}

void LevelManager::ShowKillCount() {
  auto* gm = GameManager::instance.Get();
  if (gm && gm->careerMode_killedNoText)
    gm->careerMode_killedNoText->text = std::to_string(noOfKilledEnemies) + "/" + std::to_string(totalEnemyThisLevel);
}

void LevelManager::OK() {
  LendGun();
  SpawnAi();
}

void LevelManager::LendGun() {
  // The level's gun, for a player who would otherwise hunt with a lesser one; it becomes the gun the
  // player started with, so a refill fills it.
  auto* gm = GameManager::instance.Get();
  const int* gun = AtLevel(levelStartGun, activeLevel);
  if (!gm || !gm->weapons || !gun || *gun <= 0) return;
  fps::WeaponSet& set = *gm->weapons;
  fps::Weapon* lent = set.WeaponAt(*gun);
  // Slot numbers serve as the ranking: with a level gun in slot 3, a player holding slot 2
  // receives it, while one holding slot 3 or 4 keeps what he has.
  if (!lent || set.currentSlot >= *gun) return;
  lent->owned = true;
  // The starting slot moves only if the switch succeeded, so a refused selection leaves the
  // player's own gun as the one he started with.
  if (set.SelectWeapon(*gun)) set.firstWeaponSlot = *gun;
}

// Places one animal of the initial herd and books the next call a second later. enemySpawnCounter
// counts these draws, not living animals: kills never lower it and replacements never raise it.
// Returning early books no further call, which ends the chain.
void LevelManager::SpawnAi() {
  if (enemySpawnCounter >= maxEnemiesinScene) return;
  if (auto* gm = GameManager::instance.Get(); gm && gm->ResultDecided()) return;
  rand = engine().random().Range(0, static_cast<int>(selectedLevelSpawnPoints.size()));
  const std::vector<int>* pool = AtLevel(levelSpecies, activeLevel);
  const bool pooled = pool && !pool->empty();
  // With a pool, randAnim is a position in it: for the pool {2, 5, 7} a draw of 1 gives species 5.
  // Without one, the draw is the species number itself.
  randAnim = engine().random().Range(0, pooled ? static_cast<int>(pool->size()) : static_cast<int>(enemyAi.size()));
  enemyIndex = pooled ? (*pool)[static_cast<std::size_t>(randAnim)] : randAnim;
  // Replacements keep their species, so a herd with no target animal could never complete the level: the
  // last draw of the initial herd is the target species when none has come up.
  const int* target = AtLevel(levelEnemyNumber, activeLevel);
  // With a herd of 8, the forced draw is the one made while the counter stands at 7. Level 0 is
  // exempt because AiKilled counts every species there.
  if (target && activeLevel != 0 && !targetInHerd && enemySpawnCounter + 1 >= maxEnemiesinScene) enemyIndex = *target;
  if (target && enemyIndex == *target) targetInHerd = true;
  SpawnAt(enemyIndex, rand);
  // Advances even when SpawnAt only logged an error, so a missing template makes the herd smaller
  // instead of keeping the chain running forever.
  ++enemySpawnCounter;
  if (enemySpawnCounter < maxEnemiesinScene) Invoke("SpawnAi", 1);
}

void LevelManager::SpawnAt(int species, int spawnPoint) {
  if (species < 0 || species >= static_cast<int>(enemyAi.size()) || !enemyAi[species]) {
    engine().log().Error("LevelManager: no animal template for species " + std::to_string(species));
    return;
  }
  if (spawnPoint < 0 || spawnPoint >= static_cast<int>(selectedLevelSpawnPoints.size()) ||
      !selectedLevelSpawnPoints[spawnPoint]) {
    engine().log().Error("LevelManager: no spawn point for level " + std::to_string(activeLevel));
    return;
  }
  engine::Vec3 at = selectedLevelSpawnPoints[spawnPoint]->transform().position();
  GameObject& copy = engine().Instantiate(*enemyAi[species], at, engine::Quat{});
  const int* target = AtLevel(levelEnemyNumber, activeLevel);
  if (target && species == *target)
    if (auto* entity = copy.GetComponent<minimap::MapEntity>()) entity->icon = red;
  auto* ai = copy.GetComponent<creature::AnimalAI>();
  // An Npc gets the Aggression component in any case, an AnimalAI only when it is hostile;
  // peaceful animals go without. A level with no temper entry uses the default one.
  if (copy.GetComponent<fps::Npc>() || (ai && ai->isHostile())) {
    const Temper* temper = AtLevel(levelTemper, activeLevel);
    copy.AddComponent<Aggression>().temper = temper ? *temper : Temper{};
  }
  // Comes last, so a copy that starts inactive wakes with its icon and temper already in place.
  copy.SetActive(true);
}

// Takes the species number of the dead animal. Off-target kills skip the count but still get a
// replacement, so the herd keeps its size and mix while the hunt is open.
void LevelManager::AiKilled(int enemyNumber) {
  const int* target = AtLevel(levelEnemyNumber, activeLevel);
  auto* gm = GameManager::instance.Get();
  if (gm && gm->ResultDecided()) return;  // the hunt is over: nothing counts and nothing comes back
  if (activeLevel == 0 || (target && enemyNumber == *target)) {
    // Rises by one per counted kill, so the equality test below matches once: with a target of 5,
    // only the fifth kill can start the completion.
    ++noOfKilledEnemies;
    ShowKillCount();
    // The level is won at the kill that reaches the target; the panel follows after the slow motion.
    if (noOfKilledEnemies == totalEnemyThisLevel && (!gm || gm->DecideResult("level complete"))) {
      if (auto* fpsPlayer = gm && gm->playerInner ? gm->playerInner->GetComponent<fps::FPSPlayer>() : nullptr)
        fpsPlayer->bulletTime = true;
      StartCoroutine(Delay());
    }
  }
  KilledAISpawn(enemyNumber);
}

// Replaces at once and outside the herd counter, so SpawnAi's limit does not hold it back.
void LevelManager::KilledAISpawn(int enemyKill) {
  rand = engine().random().Range(0, static_cast<int>(selectedLevelSpawnPoints.size()));
  SpawnAt(enemyKill, rand);
}

engine::Routine LevelManager::Delay() {
  // Real time: neither the slow motion nor a pause stretches the hand-over.
  co_await engine::WaitForSecondsRealtime(t);
  auto* gm = GameManager::instance.Get();
  // The manager and player are looked up again after the wait, since either may have gone in the
  // meantime. Slow motion ends before the result is handed over.
  if (auto* fpsPlayer = gm && gm->playerInner ? gm->playerInner->GetComponent<fps::FPSPlayer>() : nullptr)
    fpsPlayer->bulletTime = false;
  if (gm) gm->levelCompleteChechFunc();
  engine().log().Info("Level Complete");
}

// ---------------------------------------------------------------------------------------------------
// The match controller's routes

void LevelManager::ShowMode(GameManager& gm) {
  // Reads the store instead of activeLevel, so the label is right even if Start has not run yet.
  if (gm.levelNoText) gm.levelNoText->text = "Level No :" + std::to_string(engine().store().GetInt(keys::ActiveLevel));
  GameManager::ShowModeObjects(gm.Levels_CareerModeObj, gm.careerModeUiStuff);
}

void LevelManager::AnimalKilled(GameManager& gm, engine::Vec3 where, int species) {
  gm.PayKill(where, perKillScore);
  AiKilled(species);
}

void LevelManager::NpcKilled(GameManager& gm, engine::Vec3 where, int species, int) {
  gm.PayKill(where, perKillScore);
  AiKilled(species);
}

void LevelManager::PlayerDied() {
  auto* gm = GameManager::instance.Get();
  if (!gm) return;
  // The reason is written only while the result is open; a death after the level is already
  // decided leaves it untouched.
  if (!gm->ResultDecided()) gm->failReason = KillerText();
  gm->LevelFailChechFunc();
}

// Infers the killer from the scene instead of being told: among the animals now targeting the
// player it takes the closest. With one at 4 m and another at 6 m, the first is named.
std::string LevelManager::KillerText() const {
  auto* gm = GameManager::instance.Get();
  GameObject* player = gm ? gm->playerInner.Get() : nullptr;
  if (!player) return "You were killed";
  const engine::Vec3 at = player->transform().position();
  GameObject* nearest = nullptr;
  float best = 1e30f;
  auto consider = [&](GameObject& animal, const GameObject* target) {
    // Either of the player's two objects counts as a target, the inner one or the outer one.
    if (!target || (target != player && target != gm->player.Get())) return;
    float d = engine::Distance(animal.transform().position(), at);
    // The strict comparison keeps the first animal found on a tie, and Npc animals are considered
    // before AnimalAI ones.
    if (d < best) best = d, nearest = &animal;
  };
  for (fps::Npc* npc : engine().FindObjectsOfType<fps::Npc>()) consider(npc->gameObject(), npc->target());
  for (creature::AnimalAI* ai : engine().FindObjectsOfType<creature::AnimalAI>()) consider(ai->gameObject(), ai->target());
  if (!nearest) return "You were killed";
  auto* damage = nearest->GetComponent<DamageManager>();
  // Without a DamageManager the species is -1, which AtLevel turns into null, so the text falls
  // back to the object's own name.
  const int species = damage ? damage->enemyNumber : -1;
  const std::string* name = AtLevel(speciesNames, species);
  return "Killed by a " + (name ? *name : nearest->name());
}

bool LevelManager::PrepareRevive(GameManager& gm) {
  if (gm.careerMode_failPanel) gm.careerMode_failPanel->SetActive(false);
  return true;
}

void LevelManager::FinishRevive(GameManager&) { LendGun(); }

}  // namespace game
