/*
 * Decides on each fixed step what an animal does, and moves it over the ground. FixedUpdate runs
 * Think, which counts down the timers and hands over to the flee, hunt or calm logic; these change
 * state through Enter and move through Steer. Steer bends the wanted direction around walkers, the
 * area's edge and obstacles, then turns the animal and steps along its facing. Hits and gunshots
 * only change the state, target, threat or timers, and the next step acts on them. The heading
 * lives in yaw_, read from the transform on enable and written back by Steer.
 */
#include "packages/creature/AnimalAI.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/world/Terrain.h"
#include "packages/common/Crowd.h"
#include "packages/creature/Animal.h"
#include "packages/creature/Animator.h"
#include "packages/creature/CreatureWorld.h"

namespace creature {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

float FlatDistance(Vec3 a, Vec3 b) { return engine::Length(Flat(a - b)); }

/// The direction turned by `degrees` about +y.
Vec3 Turned(Vec3 direction, float degrees) { return Quat::AngleAxis(degrees, Vec3::Up()) * direction; }

/// Heading in degrees of a flat direction (0 along +z, 90 along +x).
float YawOf(Vec3 direction) { return std::atan2(direction.x, direction.z) * engine::kRadToDeg; }

// Brings an angle into -180 up to but not including 180, so a turn takes the short way round: 350
// becomes -10, and -190 becomes 170. fmod keeps the sign of its input, hence the extra 360 for
// negative results.
float WrapDegrees(float deg) {
  deg = std::fmod(deg + 180.0f, 360.0f);
  if (deg < 0) deg += 360.0f;
  return deg - 180.0f;
}

// The root itself counts as inside. A null root matches nothing, which lets Blocked pass its
// target without checking that there is one.
bool InHierarchyOf(const GameObject* object, const GameObject* root) {
  if (!root) return false;
  for (const GameObject* o = object; o; o = o->parent())
    if (o == root) return true;
  return false;
}

}  // namespace

const char* ToString(AnimalState state) {
  switch (state) {
    case AnimalState::Idle: return "Idle";
    case AnimalState::Graze: return "Graze";
    case AnimalState::Wander: return "Wander";
    case AnimalState::Flee: return "Flee";
    case AnimalState::Chase: return "Chase";
    case AnimalState::Attack: return "Attack";
  }
  return "?";
}

const engine::OpTable& AnimalAI::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<AnimalAI>({{"Calm", &AnimalAI::Calm}});
  return table;
}

const engine::FieldTable& AnimalAI::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<AnimalAI>({
      {"state", [](const AnimalAI& ai) -> engine::FieldValue { return std::string(ToString(ai.state())); }},
      {"chasing", [](const AnimalAI& ai) -> engine::FieldValue { return ai.target() != nullptr; }},
      {"walkSpeed", &AnimalAI::walkSpeed},
      {"runSpeed", &AnimalAI::runSpeed},
      {"senseRadius", &AnimalAI::senseRadius},
  });
  return table;
}

bool AnimalAI::isHostile() const {
  const Animal* a = animal_.Get();
  return a && a->hostile;
}

CreatureWorld* AnimalAI::World() const {
  // The Animal's own registration decides, even when it is null; the scene is searched only for an
  // AI without an Animal.
  if (const Animal* a = animal_.Get()) return a->world();
  return CreatureWorld::Find(gameObject().scene());
}

void AnimalAI::PlayAnimation(std::string_view name, bool restart) {
  // Looked up again while the reference is empty, so an animator added after OnEnable is still
  // found.
  if (!animator_) animator_ = gameObject().GetComponentInChildren<Animator>(true);
  Animator* anim = animator_.Get();
  if (!anim) return;
  if (restart)
    anim->PlayFromStart(std::string(name));
  else
    anim->Play(std::string(name));
}

// ---------------------------------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------------------------------

void AnimalAI::OnEnable() {
  animal_ = GetComponent<Animal>();
  animator_ = gameObject().GetComponentInChildren<Animator>(true);
  Vec3 facing = Flat(transform().forward());
  // A root pointing straight up or down has no flat heading; the old yaw is kept then.
  if (engine::Length(facing) > 1e-4f) yaw_ = YawOf(facing);
  // Switched back on after a pause in its thinking: start calm rather than mid-chase.
  if (started()) {
    // On the first enable both calls are left to Start.
    Calm();
    JoinCrowd();
  }
}

void AnimalAI::JoinCrowd() {
  // Written as a negation so that a NaN radius is turned away too.
  if (!(crowdRadius > 0)) return;
  if (!crowd_) crowd_.Reset(pkg::Crowd::Find(*this));
  if (pkg::Crowd* crowd = crowd_.Get()) crowd->Join(gameObject(), crowdRadius);
}

float AnimalAI::StopDistance() const {
  // Room for the muzzle and a little more, but never beyond the bite's reach.
  constexpr float kMuzzleGap = 0.9f;
  // With attackRange 2 and frontReach 0 this is 1.6. With frontReach 1.2 the muzzle asks for 2.1,
  // and the cap brings it to 1.9. The cap has to stay below attackRange, or the chaser would halt
  // before ThinkHunt lets it attack.
  return std::min(std::max(attackRange * 0.8f, frontReach + kMuzzleGap), std::max(attackRange * 0.95f, 0.0f));
}

void AnimalAI::Start() {
  Vec3 p = transform().position();
  if (CreatureWorld* w = World())
    if (const AreaRect* area = w->ActiveArea()) p = area->Clamp(p, areaMargin);
  PlaceOnGround(p);
  // Idle with no time left means nothing has happened to it yet. A flight or charge that began
  // before Start is left running.
  if (state_ == AnimalState::Idle && timer_ <= 0) Calm();
  JoinCrowd();
}

void AnimalAI::OnDisable() {
  if (pkg::Crowd* crowd = crowd_.Get()) crowd->Leave(gameObject());
  if (engine().unloadingScene()) return;
  const Animal* a = animal_.Get();
  if (!(a && a->dead)) PlayAnimation("Idle");
}

void AnimalAI::FixedUpdate() {
  if (const Animal* a = animal_.Get(); a && a->dead) return;
  Think(static_cast<float>(engine().time().fixedDeltaTime));
  // Comes after the move, so it corrects the position this step ended on.
  KeepRoom();
}

void AnimalAI::KeepRoom() {
  pkg::Crowd* crowd = crowd_.Get();
  if (!crowd) return;
  // Out of the others' room (a walker that came too close, a herd placed on one spot), unless that would put
  // it into a wall or out of the area.
  const Vec3 here = transform().position();
  Vec3 apart = crowd->Separate(gameObject(), here, crowdRadius);
  if (CreatureWorld* w = World())
    if (const AreaRect* area = w->ActiveArea()) apart = area->Clamp(apart, areaMargin);
  const Vec3 shift = Flat(apart - here);
  const float length = engine::Length(shift);
  // Also keeps the division below away from a zero length.
  if (length < 1e-5f) return;
  // A nudge of under a centimetre cannot carry it through a wall: no need to look.
  if (length < 0.01f || !Blocked(shift / length, length + bodyRadius)) PlaceOnGround(apart);
}

// ---------------------------------------------------------------------------------------------------
// What it is told
// ---------------------------------------------------------------------------------------------------

void AnimalAI::OnHit(const pkg::DamageInfo& hit) {
  GameObject* attacker = hit.attacker;
  // A hit from the animal's own hierarchy counts as having no attacker, or a passive animal would
  // flee from its own position.
  if (InHierarchyOf(attacker, &gameObject())) attacker = nullptr;
  if (isHostile()) {
    // An attacker that is dead or inactive falls through to the player. If the player cannot be
    // chased either, a hostile animal carries on as it was.
    if (attacker && Chaseable(attacker)) {
      Charge(*attacker);
    } else if (CreatureWorld* w = World(); w && Chaseable(w->player.Get())) {
      Charge(*w->player.Get());  // no attacker named: the hunter is the likely one
    }
    return;
  }
  // Without an attacker the threat is guessed from the shot: one flying along +z into z = 0 puts
  // the threat at z = -10, so the animal runs on towards +z.
  if (attacker) {
    FleeFrom(attacker->transform().position());
  } else {
    // The shot came along its direction: the shooter is behind the point it hit.
    FleeFrom(hit.point - Flat(hit.direction) * 10.0f);
  }
}

void AnimalAI::OnGunshot(Vec3 position) {
  if (!isHostile()) {
    FleeFrom(position);
    return;
  }
  if (CreatureWorld* w = World(); w && Chaseable(w->player.Get())) {
    Charge(*w->player.Get());
    return;
  }
  // Nobody to hunt: go and see what made the noise.
  target_.Reset();
  // ThinkHunt reads Chase without a target as a run to destination_; the timer ends it if the spot
  // is never reached.
  destination_ = position;
  Enter(AnimalState::Chase, wanderTimeout);
}

void AnimalAI::FleeFrom(Vec3 threat) {
  threat_ = threat;
  // Already running: the new threat and a refreshed timer are enough. Going through Enter again
  // would drop the side on which an obstacle is being passed.
  if (state_ == AnimalState::Flee) {
    timer_ = std::max(timer_, fleeTime);
    return;
  }
  target_.Reset();
  Enter(AnimalState::Flee, fleeTime);
}

void AnimalAI::Charge(GameObject& target) {
  if (!Chaseable(&target)) {
    engine().log().Warning("AnimalAI on '" + gameObject().Path() + "': cannot chase '" + target.Path() + "'");
    return;
  }
  target_ = target;
  provoked_ = provokedTime;
  // An animal already hunting just switches target. If it was attacking and the new target is out
  // of reach, ThinkHunt puts it back to Chase.
  if (state_ != AnimalState::Chase && state_ != AnimalState::Attack) Enter(AnimalState::Chase);
}

void AnimalAI::Calm() {
  target_.Reset();
  provoked_ = 0;
  auto& random = engine().random();
  AnimalState rest = random.Value() < 0.6f ? AnimalState::Graze : AnimalState::Idle;
  // The bounds are put in order first, so a minimum set above the maximum still gives a valid
  // range.
  Enter(rest, random.Range(std::min(restTimeMin, restTimeMax), std::max(restTimeMin, restTimeMax)));
}

// ---------------------------------------------------------------------------------------------------
// Thinking
// ---------------------------------------------------------------------------------------------------

void AnimalAI::Enter(AnimalState state, float timer) {
  state_ = state;
  timer_ = timer;
  // The side was chosen for the old heading and must not bind the new one.
  avoidSide_ = 0;
  switch (state) {
    case AnimalState::Idle: PlayAnimation("Idle"); break;
    case AnimalState::Graze: PlayAnimation("Eat"); break;
    case AnimalState::Wander: PlayAnimation("Walk"); break;
    case AnimalState::Flee:
    case AnimalState::Chase: PlayAnimation("Run"); break;
    case AnimalState::Attack: PlayAnimation("Attack"); break;
  }
}

bool AnimalAI::Chaseable(GameObject* target) const {
  if (!target || target->destroying() || !target->activeInHierarchy()) return false;
  if (InHierarchyOf(target, &gameObject())) return false;
  // The search goes up through the parents, so a part of a dead body is refused too. An object
  // without any Damageable may still be chased; Strike then only warns.
  const pkg::Damageable* body = target->GetComponentInParent<pkg::Damageable>();
  return !(body && body->IsDead());
}

void AnimalAI::Think(float dt) {
  // Leftovers under a microsecond count as done, so a 1 s interval is exactly 50 fixed steps.
  auto countDown = [dt](float& t) { t = t - dt > 1e-4f ? t - dt : 0.0f; };
  countDown(timer_);
  countDown(cooldown_);
  countDown(provoked_);
  CreatureWorld* w = World();
  std::optional<Vec3> player = w ? w->PlayerPosition() : std::nullopt;
  // Flight comes before hostility: an animal that turns hostile while fleeing finishes its flight
  // before it hunts.
  if (state_ == AnimalState::Flee)
    ThinkFlee(dt, player);
  else if (isHostile())
    ThinkHunt(dt);
  else
    ThinkCalm(dt, player);
}

void AnimalAI::ThinkCalm(float dt, std::optional<Vec3> player) {
  Vec3 here = transform().position();
  // ThinkHunt passes no player, so a resting hostile animal goes on to the states below.
  if (!isHostile() && player && FlatDistance(*player, here) < fleeRadius) {
    FleeFrom(*player);
    return;
  }
  switch (state_) {
    case AnimalState::Idle:
    case AnimalState::Graze:
      if (timer_ <= 0) {
        PickWanderDestination();
        Enter(AnimalState::Wander, wanderTimeout);
      }
      break;
    case AnimalState::Wander:
      // Arrival is loose, because steering rarely ends on the exact point: with bodyRadius 0.5
      // anything nearer than 1 will do. The timer gives up on places that cannot be reached.
      if (FlatDistance(destination_, here) < std::max(0.75f, bodyRadius * 2) || timer_ <= 0)
        Calm();
      else
        Steer(destination_ - here, walkSpeed, dt);
      break;
    // Chase or Attack is left over when an animal stops being hostile in the middle of a hunt.
    default: Calm(); break;
  }
}

void AnimalAI::ThinkFlee(float dt, std::optional<Vec3> player) {
  Vec3 here = transform().position();
  if (player && !isHostile() && FlatDistance(*player, here) < fleeRadius) {
    threat_ = *player;  // keep running from where the player is now
    timer_ = std::max(timer_, 1.0f);
  }
  // With fleeRadius 15, a player nearer than 15 refreshes the threat point. Between 15 and 30 the
  // flight goes on from the last one, and from 30 on the timer alone decides. Without the wider
  // ring the animal would calm down at the edge and bolt again at the player's next step.
  bool threatNear = player && FlatDistance(*player, here) < fleeRadius * 2 && !isHostile();
  if (timer_ <= 0 && !threatNear) {
    Calm();
    return;
  }
  Vec3 away = Flat(here - threat_);
  // Standing right on the threat gives no direction away from it, so the animal runs the way it
  // faces.
  if (engine::Length(away) < 1e-3f)
    away = Vec3{std::sin(yaw_ * engine::kDegToRad), 0, std::cos(yaw_ * engine::kDegToRad)};
  away = engine::Normalize(away);
  destination_ = here + away * lookAhead;
  Steer(away, runSpeed, dt);
}

void AnimalAI::ThinkHunt(float dt) {
  Vec3 here = transform().position();
  CreatureWorld* w = World();
  if (state_ != AnimalState::Chase && state_ != AnimalState::Attack) {
    if (w) {
      GameObject* player = w->player.Get();
      if (Chaseable(player) && FlatDistance(player->transform().position(), here) <= senseRadius) {
        // Noticing the player does not set provoked_, so this chase can be lost by distance alone,
        // unlike one begun by Charge.
        target_ = *player;
        Enter(AnimalState::Chase);
        return;
      }
    }
    ThinkCalm(dt, std::nullopt);
    return;
  }

  GameObject* target = target_.Get();
  // The timer tells a noise from prey that vanished: a chase entered for an object has no time on
  // it and settles at once.
  if (!target) {
    // Charging a noise: run to it, then settle.
    if (state_ != AnimalState::Chase || FlatDistance(destination_, here) < 1.5f || timer_ <= 0) {
      Calm();
      return;
    }
    Steer(destination_ - here, runSpeed, dt);
    return;
  }
  if (!Chaseable(target)) {
    Calm();
    return;
  }
  Vec3 there = target->transform().position();
  float distance = FlatDistance(there, here);
  destination_ = there;
  // Prey noticed at 25 is lost only beyond 37.5, so a player near the edge of the sense radius
  // does not switch the chase on and off. A provoked animal ignores the distance until its time
  // runs out.
  if (provoked_ <= 0 && distance > senseRadius * 1.5f) {
    Calm();  // lost it
    return;
  }
  // With attackRange 2 it attacks from 2 and goes back to chasing beyond 2.5. In between it keeps
  // its state, so small movements of the prey do not flip the animation.
  if (state_ == AnimalState::Chase && distance <= attackRange) Enter(AnimalState::Attack);
  if (state_ == AnimalState::Attack && distance > attackRange * 1.25f) Enter(AnimalState::Chase);

  if (state_ == AnimalState::Attack) {
    Steer(there - here, 0, dt);  // face it
    if (cooldown_ <= 0) Strike(*target);
  } else {
    // The cap keeps a fast step from overshooting: at distance 2.1 with a stop distance of 1.6,
    // this step may cover 0.5 at most.
    Steer(there - here, runSpeed, dt, std::max(0.0f, distance - StopDistance()));
  }
}

void AnimalAI::Strike(GameObject& target) {
  // The floor keeps a zero or negative interval from giving a strike on every step. It is set
  // before the check for a body, so the warning below comes at the strike interval too.
  cooldown_ = std::max(attackInterval, 0.05f);
  PlayAnimation("Attack", true);
  pkg::Damageable* body = target.GetComponentInParent<pkg::Damageable>();
  if (!body) {
    engine().log().Warning("AnimalAI on '" + gameObject().Path() + "': '" + target.Path() +
                           "' has nothing that takes damage");
    return;
  }
  pkg::DamageInfo hit;
  hit.amount = attackDamage;
  hit.point = target.transform().position();
  hit.direction = engine::Normalize(Flat(hit.point - transform().position()));
  // Attacker and target on the same spot leave no usable direction, so the facing stands in.
  if (engine::Length(hit.direction) < 0.5f) hit.direction = transform().forward();
  hit.attacker = &gameObject();
  hit.fromPlayer = false;
  body->ApplyDamage(hit);
}

void AnimalAI::PickWanderDestination() {
  auto& random = engine().random();
  Vec3 here = transform().position();
  const AreaRect* area = nullptr;
  if (CreatureWorld* w = World()) area = w->ActiveArea();
  engine::RaycastFilter filter;
  filter.includeTerrain = false;
  GameObject* self = &gameObject();
  filter.skip = [self](const engine::Collider& c) { return InHierarchyOf(&c.gameObject(), self); };
  Vec3 pick = here;
  // A few tries for a spot not inside a rock or a wall; the last one stands regardless.
  for (int attempt = 0; attempt < 4; ++attempt) {
    float angle = random.Range(0.0f, 360.0f);
    // With wanderRadius 12 the leg is between 3.6 and 12 long, so a wander does not end where it
    // began.
    float reach = random.Range(wanderRadius * 0.3f, wanderRadius);
    pick = here + Turned(Vec3::Forward(), angle) * reach;
    if (area) pick = area->Clamp(pick, areaMargin + bodyRadius);
    // Raising the sphere keeps it off flat floors, which are colliders too: with probeHeight 0.6
    // and bodyRadius 0.5 its lowest point is 0.1 above the ground.
    pick.y = GroundHeight(pick) + probeHeight;
    if (engine().physics().OverlapSphere(pick, bodyRadius, filter).empty()) break;
  }
  pick.y = GroundHeight(pick);
  destination_ = pick;
}

// ---------------------------------------------------------------------------------------------------
// Moving
// ---------------------------------------------------------------------------------------------------

float AnimalAI::GroundHeight(Vec3 position) const {
  // A scene without an active terrain is taken as flat ground at height 0.
  if (const engine::Terrain* terrain = engine::Terrain::Active(engine())) return terrain->SampleHeight(position);
  return 0;
}

void AnimalAI::PlaceOnGround(Vec3 position) {
  position.y = GroundHeight(position);
  transform().SetPosition(position);
}

// Expects a flat direction of length 1. Obstacles lower than probeHeight pass under the rays and
// do not count.
bool AnimalAI::Blocked(Vec3 direction, float distance) const {
  engine::RaycastFilter filter;
  filter.includeTerrain = false;
  const GameObject* self = &gameObject();
  const GameObject* prey = target_.Get();
  // The prey must be left out, or a chaser would see its own target as an obstacle and steer
  // around it.
  filter.skip = [self, prey](const engine::Collider& c) {
    return InHierarchyOf(&c.gameObject(), self) || InHierarchyOf(&c.gameObject(), prey);
  };
  Vec3 origin = transform().position() + Vec3::Up() * probeHeight;
  Vec3 side = engine::Normalize(engine::Cross(Vec3::Up(), direction)) * bodyRadius;
  engine::RaycastHit hit;
  // The middle and both flanks, so a corner passing beside the body counts too.
  for (Vec3 offset : {Vec3{}, side, -side})
    if (engine().physics().Raycast(origin + offset, direction, distance, hit, filter)) return true;
  return false;
}

std::optional<Vec3> AnimalAI::ClearDirection(Vec3 wanted, float distance) {
  // The way ahead was clear a moment ago in nearly this direction: it still is (the step's own short
  // probe in Steer still stops the animal at a wall). Saves most of a herd's ray casts.
  double now = engine().time().time;
  // A dot product of 0.985 allows about 10 degrees. It is compared with the direction last probed,
  // not the last one returned, so small turns cannot add up to an unprobed heading.
  if (avoidSide_ == 0 && now - clearSince_ < kClearProbeSeconds && engine::Dot(wanted, clearDirection_) > 0.985f)
    return wanted;
  if (!Blocked(wanted, distance)) {
    avoidSide_ = 0;
    clearSince_ = now;
    clearDirection_ = wanted;
    return wanted;
  }
  // -1 lies further back than the probe window even at game time 0, so the next call looks again.
  clearSince_ = -1;
  auto tryTurn = [&](int s, float angle) -> std::optional<Vec3> {
    Vec3 candidate = Turned(wanted, static_cast<float>(s) * angle);
    if (Blocked(candidate, distance)) return std::nullopt;
    avoidSide_ = s;
    return candidate;
  };
  // Once a side is chosen the animal keeps passing on it until the way ahead is clear, or it would dither in
  // front of a wall; only a dead end on that side sends it round the other way.
  if (avoidSide_ != 0) {
    // Passing on the right, it tries 20 to 160 degrees right in steps of 20, and only then the
    // same angles to the left.
    int side = avoidSide_;
    for (int s : {side, -side})
      for (float angle = 20.0f; angle <= 160.0f; angle += 20.0f)
        if (auto found = tryTurn(s, angle)) return found;
    // The chosen side is kept, so Steer goes on turning the same way while the animal is boxed in.
    return std::nullopt;
  }
  // A fresh obstacle: the smaller turn wins.
  for (float angle = 20.0f; angle <= 160.0f; angle += 20.0f)
    for (int s : {1, -1})
      if (auto found = tryTurn(s, angle)) return found;
  return std::nullopt;
}

Vec3 AnimalAI::KeepInside(Vec3 wanted) const {
  const AreaRect* area = nullptr;
  if (CreatureWorld* w = World()) area = w->ActiveArea();
  if (!area) return wanted;
  Vec3 here = transform().position();
  // With margin and body radius at 0.5 each, outward movement is taken away within 2 of the
  // border, before the final clamp in Steer has to stop the animal.
  float edge = areaMargin + bodyRadius + 1.0f;
  Vec3 w = wanted;
  // Dropping only the outward part lets it slide along the edge: at maxX, (0.8, 0, 0.6) becomes
  // (0, 0, 0.6) and is then stretched back to length 1.
  if ((here.x <= area->minX + edge && w.x < 0) || (here.x >= area->maxX - edge && w.x > 0)) w.x = 0;
  if ((here.z <= area->minZ + edge && w.z < 0) || (here.z >= area->maxZ - edge && w.z > 0)) w.z = 0;
  if (engine::Length(w) < 0.2f) {
    // Cornered against the edge: head back in.
    Vec3 in = Flat(area->Center() - here);
    if (engine::Length(in) > 1e-3f) w = in;
  }
  Vec3 n = engine::Normalize(w);
  return engine::Length(n) > 0.5f ? n : wanted;
}

void AnimalAI::Steer(Vec3 wanted, float speed, float dt, float maxTravel) {
  Vec3 here = transform().position();
  wanted = engine::Normalize(Flat(wanted));
  // Nowhere to go: no turn and no step, but the feet are still put on the ground.
  if (engine::Length(wanted) < 0.5f) {
    PlaceOnGround(here);
    return;
  }
  pkg::Crowd* crowd = crowd_.Get();
  if (crowd && speed > 0) wanted = crowd->Avoid(gameObject(), here, wanted, crowdRadius, lookAhead, target_.Get());
  // The order matters. The area comes after the crowd, so avoiding a walker does not lead
  // outwards, and the obstacle probe comes last because it has to test the direction that results.
  // A detour it finds may still point over the edge; the clamp at the end catches that.
  wanted = KeepInside(wanted);
  if (speed > 0) {
    if (std::optional<Vec3> clear = ClearDirection(wanted, lookAhead)) {
      wanted = *clear;
    } else {
      // Boxed in: turn on the spot until a way opens.
      wanted = Turned(Vec3{std::sin(yaw_ * engine::kDegToRad), 0, std::cos(yaw_ * engine::kDegToRad)},
                      90.0f * static_cast<float>(avoidSide_ != 0 ? avoidSide_ : 1));
      speed = 0;
    }
  }

  float diff = WrapDegrees(YawOf(wanted) - yaw_);
  // At 240 degrees per second and a step of 0.02 s, this is 4.8 degrees.
  float maxTurn = std::max(0.0f, turnRate) * dt;
  yaw_ = WrapDegrees(yaw_ + std::clamp(diff, -maxTurn, maxTurn));
  float left = std::abs(WrapDegrees(YawOf(wanted) - yaw_));
  Vec3 facing{std::sin(yaw_ * engine::kDegToRad), 0, std::cos(yaw_ * engine::kDegToRad)};
  transform().SetRotation(Quat::AngleAxis(yaw_, Vec3::Up()));

  // Slow down through sharp turns; turn on the spot when facing away.
  float along = std::cos(left * engine::kDegToRad);
  // With 60 degrees still to turn it moves at half speed. At 80 the cosine of 0.17 is raised to
  // 0.25 so it does not crawl, and beyond 90 it stands and turns.
  float travel = speed * dt * (along > 0 ? std::max(along, 0.25f) : 0.0f);
  travel = std::min(travel, maxTravel);
  // Probes the facing, not the wanted direction: during a turn the body moves along its facing,
  // which ClearDirection did not check.
  if (travel > 0 && Blocked(facing, travel + bodyRadius)) travel = 0;  // never into a wall
  Vec3 next = here + facing * std::max(travel, 0.0f);
  if (CreatureWorld* w = World())
    if (const AreaRect* area = w->ActiveArea()) next = area->Clamp(next, areaMargin);
  PlaceOnGround(next);
}

}  // namespace creature
