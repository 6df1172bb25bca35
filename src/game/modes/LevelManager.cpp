#include "game/modes/LevelManager.h"

#include "engine/scene/Engine.h"

namespace game {

engine::Ref<LevelManager> LevelManager::instance;

const engine::OpTable& LevelManager::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<LevelManager>({{"SpawnAi", &LevelManager::SpawnAi}});
  return table;
}

void LevelManager::Awake() {
  if (!instance) instance = this;
}

void LevelManager::SpawnAi() {
  // The herd, its templates and the per-level arrays come with the map content.
  engine().log().Info("SpawnAi");
}

}  // namespace game
