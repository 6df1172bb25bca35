#pragma once
// The first-person package's player: hit points, death, the slow-motion switch and the start-up routine that
// (re)starts the character after spawning or a revive.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "packages/common/Damage.h"

namespace engine {
class AudioSource;
}

namespace fps {

/// The player character's life. Lives on the player's inner object, next to FPSMovement and WeaponSet.
class FPSPlayer : public engine::Component, public pkg::Damageable {
  HG_COMPONENT(FPSPlayer)
  HG_FIELDS

  float hitPoints = 100;
  float maximumHitPoints = 100;
  /// Slows the game to slowMotionScale while set; never overrides a pause (time scale 0).
  bool bulletTime = false;
  bool dead = false;
  /// The time scale of bullet time.
  float slowMotionScale = 0.35f;

  /// Plays the death sound when set (its clip, or deathClip when that is not empty).
  engine::Ref<engine::AudioSource> deathSound;
  std::string deathClip;

  /// Counts the hits taken; with lastHitFrom, where the latest came from (the attacker's position, else a step back
  /// along the hit's direction), so the HUD can show which way to turn.
  int timesHit = 0;
  engine::Vec3 lastHitFrom{};

  /// Called after every hit with the new hit points.
  std::function<void(float)> onHit;
  /// Called once, as the last step of the death handling.
  std::function<void()> onDied;

  /// Brings the character back to life; the game runs it at spawn and again by a revive. Hit points stay as the
  /// caller set them.
  engine::Routine StartUp();
  /// How many times the start-up routine has run (the revive path checks it).
  int startUpCount = 0;

  /// Bullet time for the given seconds of real time; a second call restarts the clock.
  void SlowMotion(float realSeconds);

  void ApplyDamage(const pkg::DamageInfo& hit) override;
  bool IsDead() const override { return dead; }

  void Update() override;

 private:
  void Die();
  engine::Routine SlowMotionFor(float realSeconds);

  engine::RoutineId slowMotionRoutine_ = 0;
};

}  // namespace fps
