#pragma once
// What the house ad network serves, drawn on the desktop as UI over the game: a full-screen interstitial
// (one of our modes, its close button after a few seconds), a rewarded video (a picture that moves, a
// progress bar, a close button at once: closing early earns nothing), the app-open ad, and the banners on
// screen at their sizes and positions in the 1280x720 layout, which the canvas scales to the window.
#include <array>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Engine;
class Image;
class Text;
}  // namespace engine
namespace platform::ads {
class SimulatedAdNetwork;
}

namespace desktop {

class AdScreenView : public engine::Component {
  HG_COMPONENT(AdScreenView)

  platform::ads::SimulatedAdNetwork* network = nullptr;

  engine::Ref<engine::GameObject> fullScreen, closeBtn, picture, progress;
  engine::Ref<engine::Image> backdrop, pictureImage;
  engine::Ref<engine::Image> progressFill;
  engine::Ref<engine::Text> title, caption;
  std::array<engine::Ref<engine::GameObject>, 3> banners;
  std::array<engine::Ref<engine::Text>, 3> bannerTexts;

  /// The close button.
  void Close();
  void LateUpdate() override;
};

/// Builds the view on a canvas of its own among the objects that survive scene loads.
void AddAdScreenView(engine::Engine& engine, platform::ads::SimulatedAdNetwork& network);

}  // namespace desktop
