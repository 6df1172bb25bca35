#pragma once
// The creature AI: grazing, wandering, fleeing from the player and from gunshots, and for hostile species
// chasing and attacking. Moves the animal's root on the ground with the fixed step, around solid obstacles
// and inside the world's area.
#include <optional>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "packages/common/Damage.h"

namespace engine {
class GameObject;
}
namespace pkg {
class Crowd;
}

namespace creature {

class Animal;
class Animator;
class CreatureWorld;

enum class AnimalState { Idle, Graze, Wander, Flee, Chase, Attack };

const char* ToString(AnimalState state);

/// On an animal's root object, beside its Animal. Switching it off is "the creature AI is off": the animal
/// stands where it is. Hostility comes from the Animal (`hostile`); without an Animal it behaves as passive.
class AnimalAI : public engine::Component {
  HG_COMPONENT(AnimalAI)
  HG_FIELDS

  float walkSpeed = 1.5f;
  float runSpeed = 7.0f;
  /// Hostile animals notice the player within this distance.
  float senseRadius = 25.0f;
  /// Passive animals bolt when the player comes this close.
  float fleeRadius = 15.0f;
  /// Hostile animals strike at this distance (from root to the target's root, on the ground).
  float attackRange = 2.0f;
  float attackDamage = 15.0f;
  /// Seconds between strikes.
  float attackInterval = 1.5f;
  /// Degrees per second the animal can turn.
  float turnRate = 240.0f;

  /// A fleeing animal calms down once it has run this long and no threat is within twice fleeRadius.
  float fleeTime = 5.0f;
  /// A provoked hostile animal (hit or shot at) keeps chasing this long even beyond senseRadius.
  float provokedTime = 15.0f;
  /// How far a wander goes from where it starts.
  float wanderRadius = 12.0f;
  /// Seconds spent grazing or idling, picked between these.
  float restTimeMin = 3.0f, restTimeMax = 8.0f;
  /// Longest a wander leg may take before the animal gives up on its destination.
  float wanderTimeout = 20.0f;
  /// How far ahead obstacles are looked for, and the animal's half width and probe height above its feet.
  float lookAhead = 3.0f;
  float bodyRadius = 0.5f;
  float probeHeight = 0.6f;
  /// How far from the area's edge the animal keeps its feet.
  float areaMargin = 0.5f;
  /// How far its muzzle reaches ahead of its root: a chaser stops with that and a little more from its prey,
  /// so it bites from in front of the player rather than inside the view (0: at 0.8 of attackRange).
  float frontReach = 0;
  /// The circle it fills on the ground among the scene's crowd of walkers (0: it joins none and keeps no room).
  float crowdRadius = 0;

  AnimalState state() const { return state_; }
  /// Seconds left in a timed state (rest, flee, wander timeout); 0 when none.
  float stateTimer() const { return timer_; }
  /// Where the animal is heading (wander destination, flight point or chase target).
  engine::Vec3 destination() const { return destination_; }
  /// The object being chased or attacked, or null.
  engine::GameObject* target() const { return target_.Get(); }
  bool isHostile() const;
  /// Seconds left before the next strike may land.
  float attackCooldown() const { return cooldown_; }

  // What the AI is told about the world.
  /// The animal was hit: a passive animal flees from the attacker, a hostile one turns on it.
  void OnHit(const pkg::DamageInfo& hit);
  /// A shot was heard: passive animals flee from it, hostile ones charge the player (or the noise).
  void OnGunshot(engine::Vec3 position);
  /// Runs from a point for at least fleeTime.
  void FleeFrom(engine::Vec3 threat);
  /// Chases an object (provoked: beyond senseRadius too, for provokedTime).
  void Charge(engine::GameObject& target);
  /// Back to a calm rest.
  void Calm();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  void Enter(AnimalState state, float timer = 0);
  void Think(float dt);
  void ThinkCalm(float dt, std::optional<engine::Vec3> player);
  void ThinkFlee(float dt, std::optional<engine::Vec3> player);
  void ThinkHunt(float dt);
  void Strike(engine::GameObject& target);
  void PickWanderDestination();
  /// Turns towards the wanted flat direction and moves along the facing, around obstacles and inside the area.
  /// `maxTravel` caps this step's distance (a chaser stops short of its prey).
  void Steer(engine::Vec3 wanted, float speed, float dt, float maxTravel = 1e9f);
  /// A flat direction close to `wanted` with no solid collider within `distance`; nothing when boxed in.
  std::optional<engine::Vec3> ClearDirection(engine::Vec3 wanted, float distance);
  bool Blocked(engine::Vec3 direction, float distance) const;
  engine::Vec3 KeepInside(engine::Vec3 wanted) const;
  void PlaceOnGround(engine::Vec3 position);
  float GroundHeight(engine::Vec3 position) const;
  bool Chaseable(engine::GameObject* target) const;
  /// Root-to-root distance a chaser stops at.
  float StopDistance() const;
  void JoinCrowd();
  /// Steps out of the room of the crowd's other walkers and the player.
  void KeepRoom();
  CreatureWorld* World() const;
  void PlayAnimation(std::string_view name, bool restart = false);

  AnimalState state_ = AnimalState::Idle;
  float timer_ = 0;
  float cooldown_ = 0;
  float provoked_ = 0;
  float yaw_ = 0;      // heading in degrees about +y
  int avoidSide_ = 0;  // the side (+1 right, -1 left) obstacles are being passed on; 0 when clear
  static constexpr double kClearProbeSeconds = 0.1;
  double clearSince_ = -1;  // game time of the last clear look ahead
  engine::Vec3 clearDirection_;
  engine::Vec3 destination_;
  engine::Vec3 threat_;
  engine::Ref<engine::GameObject> target_;
  engine::Ref<Animal> animal_;
  engine::Ref<Animator> animator_;
  engine::Ref<pkg::Crowd> crowd_;
};

}  // namespace creature
