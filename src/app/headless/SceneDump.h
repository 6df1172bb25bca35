#pragma once
// JSON dumps for scripts and for people debugging them: the scene's object tree and the store.
#include <string>

#include "engine/scene/Engine.h"

namespace headless {

/// The active scene and the surviving objects as JSON: per object its name, path, tag, active
/// flags, component type names, its label text and image fill when it has them, and its children.
std::string SceneJson(engine::Engine& engine);

/// Every stored key, sorted, with its type and value.
std::string StoreJson(const engine::SavedData& store);

}  // namespace headless
