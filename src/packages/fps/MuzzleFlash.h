#pragma once
// The burst of fire at a gun's muzzle: a bright mesh and a short-range light, lit for a moment per shot.
#include "engine/scene/Component.h"

namespace fps {

/// On the muzzle object of a gun's view model, with a MeshRenderer on it and point Lights on it or below it.
/// Flash shows both; they hide again once `seconds` of game time have passed, so headless runs and tests see
/// the same timing as the desktop game.
class MuzzleFlash : public engine::Component {
  HG_COMPONENT(MuzzleFlash)

  /// How long one flash stays lit, game seconds.
  float seconds = 0.05f;

  /// Lights the flash (again) from now.
  void Flash();
  /// True while the flash shows.
  bool lit() const { return lit_; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void SetLit(bool lit);

  bool lit_ = false;
  double hideAt_ = 0;
};

}  // namespace fps
