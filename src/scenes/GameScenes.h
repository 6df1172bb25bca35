#pragma once
// The game's build list: "Launch" (0), "MainMenu" (1) and "GamePlay" (2).
#include "engine/scene/Engine.h"

namespace scenes {

/// Adds the game's scenes to the engine's build list, in build-index order.
void RegisterGameScenes(engine::Engine& engine);

}  // namespace scenes
