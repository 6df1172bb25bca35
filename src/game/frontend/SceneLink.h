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
  /// Length of a free hunt started here: the stand-in menu has no time screen to choose one, and a hunt
  /// without a length would be over on its first frame.
  float freeHuntSeconds = 120.0f;

  /// Writes "SelectedMode" (and for "FreeMode" "SelectedTime" = freeHuntSeconds) and loads "GamePlay", as
  /// the mode and time screens' play buttons do.
  void PlayMode(const std::string& modeName);
  void LoadOnStart();

  void Start() override;
};

}  // namespace game
