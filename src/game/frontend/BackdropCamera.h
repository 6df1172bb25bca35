#pragma once
// The menu's camera over the hunting ground: it looks slowly left and right while the menu's panels are up,
// and faces the showroom's stand, still, while a shop model is shown.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

class BackdropCamera : public engine::Component {
  HG_COMPONENT(BackdropCamera)

  /// Shown while the panels are up; hidden while a shop model is (the showroom hides it).
  engine::Ref<engine::GameObject> backdrop;
  /// Degrees down from the horizon.
  float pitch = 14;
  /// The widest look either way from the stand's direction, in degrees.
  float sweep = 25;
  /// Seconds for one look left and right.
  float period = 80;

  void Start() override;
  void Update() override;

 private:
  double since_ = 0;  // game time of the last return to the stand's direction
};

}  // namespace game
