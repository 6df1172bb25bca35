#pragma once
// Scene hand-over for the launch screen and the stand-in menu: loads a scene after a delay, or when a
// button asks, writing the mode choice the gameplay scene reads.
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
  /// Writes "SelectedMode" and loads "GamePlay", as the mode screen's play button does.
  void PlayMode(const std::string& modeName);
  void LoadOnStart();

  void Start() override;
};

}  // namespace game
