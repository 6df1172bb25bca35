#pragma once
// The car's side of getting in and out: the trigger volume that offers the enter control, and the
// driver figure shown while the player drives.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

/// Shows the match controller's enter control while the player stands in the car's trigger volume, or on foot
/// within `reach` of the car's body anywhere round it (its tailgate too).
class SitinCar : public engine::Component {
  HG_COMPONENT(SitinCar)
  bool isTrigger = false;
  /// Half the body's width and length, across the ground; zero: only the trigger volume counts.
  engine::Vec2 halfSize{};
  /// Metres from the body's outline within which the control shows.
  float reach = 1.8f;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  /// True when the player is on foot, in play and within reach of the body.
  bool PlayerNear() const;

 private:
  void Refresh();
  bool shown_ = false;
};

/// The driver figure of a car, if it has one.
class SitInAndOut : public engine::Component {
  HG_COMPONENT(SitInAndOut)
  engine::Ref<engine::GameObject> driver;
  void SitIn();
  void SitOut();
};

}  // namespace game
