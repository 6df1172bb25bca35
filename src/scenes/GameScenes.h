#pragma once
// The game's build list: "Launch" (0), "MainMenu" (1) and "GamePlay" (2).
#include <string>

#include "engine/scene/Engine.h"

namespace scenes {

/// Reads the content from data/ (DefaultDataDir) and adds the game's scenes to the engine's build list,
/// in build-index order. False, with the reason in `error`, when the content is not valid: the caller
/// reports it, and the game must not start then.
bool RegisterGameScenes(engine::Engine& engine, std::string* error = nullptr);

}  // namespace scenes
