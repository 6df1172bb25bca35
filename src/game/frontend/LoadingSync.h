#pragma once
// Loads "GamePlay" asynchronously and mirrors the load's progress on a bar.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Image;
struct AsyncOperation;
}  // namespace engine

namespace game {

class LoadingSync : public engine::Component {
  HG_COMPONENT(LoadingSync)

  engine::Ref<engine::Image> fillerAsync;
  /// Set to "GamePlay" on the first frame whatever the scene gave: this bar exists for the match.
  std::string sceneName;

  engine::Routine LoadYourAsyncScene();

  void Start() override;

  /// The load under way, null before the first frame.
  std::shared_ptr<engine::AsyncOperation> operation;
};

}  // namespace game
