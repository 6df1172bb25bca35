#pragma once
// The launch scene's consent screen and rate panel, shown once the loading slideshow is done.
#include "engine/scene/GameObject.h"

namespace game {
class FirstTimeLoading;
}

namespace scenes {

/// Builds the consent screen (with the launch rate panel on it) under `canvas`, inactive; the loader
/// shows it when its bar has finished.
void BuildConsentScreens(engine::GameObject& canvas, game::FirstTimeLoading& loader);

}  // namespace scenes
