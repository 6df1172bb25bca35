#pragma once
// A bar that fills itself a little every frame and hides its own object once full.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Image;
}

namespace game {

class Loading : public engine::Component {
  HG_COMPONENT(Loading)

  engine::Ref<engine::Image> fillerImage;
  /// Fill added per frame: from empty about 125 frames.
  static constexpr float kStep = 0.008f;

  void Update() override;
};

}  // namespace game
