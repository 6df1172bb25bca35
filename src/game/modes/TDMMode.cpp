#include "game/modes/TDMMode.h"

#include "engine/scene/Engine.h"

namespace game {

engine::Ref<TDMMode> TDMMode::instance;

const engine::OpTable& TDMMode::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<TDMMode>({{"OK", &TDMMode::OK}});
  return table;
}

void TDMMode::Awake() {
  if (!instance) instance = this;
}

void TDMMode::OK() {
  // The squads, their templates and spawn points come with the map content.
  engine().log().Info("TDM OK");
}

}  // namespace game
