#include "game/modes/FreeModeManager.h"

namespace game {

engine::Ref<FreeModeManager> FreeModeManager::instance;

const engine::OpTable& FreeModeManager::StaticOperations() {
  static const engine::OpTable table;
  return table;
}

void FreeModeManager::Awake() {
  if (!instance) instance = this;
}

}  // namespace game
