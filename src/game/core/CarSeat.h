#pragma once
// The car's side of getting in and out: the trigger volume that offers the enter control, and the
// driver figure shown while the player drives.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

/// Shows the match controller's enter control while the player stands in the car's trigger volume.
class SitinCar : public engine::Component {
  HG_COMPONENT(SitinCar)
  bool isTrigger = false;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

/// The driver figure of a car, if it has one.
class SitInAndOut : public engine::Component {
  HG_COMPONENT(SitInAndOut)
  engine::Ref<engine::GameObject> driver;
  void SitIn();
  void SitOut();
};

}  // namespace game
