#pragma once
// The car screen's turning stand: shows the 3D model of whichever car display the shop has switched on,
// turns it slowly, and puts the menu's flat backdrop away while a model is up so the model is seen.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

class Showroom : public engine::Component {
  HG_COMPONENT(Showroom)

  /// The shop's display objects and their models, same order: model i shows while display i is shown.
  std::vector<engine::Ref<engine::GameObject>> displays;
  std::vector<engine::Ref<engine::GameObject>> models;
  /// The flat backdrop hidden while a model is up.
  engine::Ref<engine::GameObject> backdrop;
  /// Turn of the stand, degrees per second of game time.
  float degreesPerSecond = 20;

  void Update() override;
};

}  // namespace game
