#pragma once
// The game's build list: "Launch" (0), "MainMenu" (1) and "GamePlay" (2).
#include <memory>
#include <string>

#include "engine/scene/Engine.h"
#include "scenes/content/Content.h"

namespace scenes {

/// Reads the content from data/ (DefaultDataDir) and adds the game's scenes to the engine's build list,
/// in build-index order. False, with the reason in `error`, when the content is not valid: the caller
/// reports it, and the game must not start then. `loaded`, when given, receives the content the scenes build
/// from (the desktop build makes its sounds from its catalogue).
bool RegisterGameScenes(engine::Engine& engine, std::string* error = nullptr,
                        std::shared_ptr<const Content>* loaded = nullptr);

}  // namespace scenes
