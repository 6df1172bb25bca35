#pragma once
// A thrown grenade: flies with gravity, lands on the terrain and blows up when its fuse runs out.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace fps {

class WeaponSet;

/// The live grenade. The blast hurts each receiver in range once (the outermost Damageable above the colliders
/// it touches), falling off with distance, and never as a head shot. It leaves a BlastEffect where it burst.
class Grenade : public engine::Component {
  HG_COMPONENT(Grenade)

  float fuseSeconds = 3.0f;
  float blastRadius = 8.0f;
  float blastDamage = 150.0f;
  /// The thrower: counts as attacker and its own colliders are spared.
  engine::Ref<engine::GameObject> thrower;
  bool fromPlayer = false;
  /// The clip of the bang, played at the blast point (none when empty).
  std::string blastSound = "Grenade";
  /// Hears of the blast (its onShot hook) and of what it hit (its onHit hook).
  engine::Ref<WeaponSet> set;

  /// Makes a grenade object at `origin` moving at `velocity`; set its fields, then LightFuse.
  static Grenade& Spawn(engine::Engine& engine, engine::Vec3 origin, engine::Vec3 velocity);
  /// Starts the fuse: the blast comes fuseSeconds of game time from now.
  void LightFuse();

  /// Blows up now (the fuse calls it); a second call does nothing.
  void Explode();
  bool exploded() const { return exploded_; }

 private:
  engine::Routine Fuse();

  bool exploded_ = false;
  engine::RoutineId fuseRoutine_ = 0;
};

}  // namespace fps
