#pragma once
// Scene hand-over: loads a scene after a delay, or when a button asks (the launch's stand-in consent
// panel goes on to the menu through it).
#include <string>

#include "engine/scene/Component.h"

namespace game {

class SceneLink : public engine::Component {
  HG_COMPONENT(SceneLink)

  /// Scene loaded on its own once `delaySeconds` of game time have passed; empty: none.
  std::string sceneOnStart;
  double delaySeconds = 0;

  /// Loads the named scene.
  void Load(const std::string& sceneName);
  void LoadOnStart();

  void Start() override;
};

}  // namespace game
