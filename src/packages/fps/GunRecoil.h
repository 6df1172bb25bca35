#pragma once
// The kick of a gun's view model: pushed back and tipped up by a shot, it settles back to rest.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace fps {

/// On the root of a gun's view model (a child of the gun object). Kick moves it back along its local -z and
/// pitches it up; it eases back to where it rested over `settleSeconds` of game time.
class GunRecoil : public engine::Component {
  HG_COMPONENT(GunRecoil)

  /// How far a shot pushes the model back, world units.
  float kickDistance = 0.04f;
  /// How far a shot tips the muzzle up, degrees.
  float kickDegrees = 4.0f;
  float settleSeconds = 0.12f;

  void Kick();
  /// 0 at rest, 1 right after a shot.
  float amount() const { return amount_; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Place();

  engine::Vec3 restPosition_;
  engine::Quat restRotation_;
  float amount_ = 0;
};

}  // namespace fps
