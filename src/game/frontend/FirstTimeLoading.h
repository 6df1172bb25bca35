#pragma once
// The launch screen: a slideshow of screenshots with captions beside a timed loading bar; once the bar
// has been full for two seconds the privacy and consent screen takes over.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class FirstTimeLoading : public engine::Component {
  HG_COMPONENT(FirstTimeLoading)

  engine::Ref<engine::GameObject> privacyPolicyCanvas;
  /// The slideshow, in order (at least one).
  std::vector<engine::Ref<engine::GameObject>> screenshots;
  /// One caption per screenshot, same order.
  std::vector<std::string> loadingBarTexts;
  engine::Ref<engine::Text> loadingText;
  engine::Ref<engine::Image> loadingBar;
  /// Length of the bar and of the whole slideshow, seconds.
  float loadingTime = 10;

  engine::Routine LoadObjects();
  engine::Routine LoadingBar();
  engine::Routine DisableLoading();

  void Start() override;
};

}  // namespace game
