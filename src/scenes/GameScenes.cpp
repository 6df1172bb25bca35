#include "scenes/GameScenes.h"

namespace scenes {

void RegisterGameScenes(engine::Engine& engine) {
  engine.AddScene({"Launch", [](engine::Scene&) {}});
  engine.AddScene({"MainMenu", [](engine::Scene&) {}});
  engine.AddScene({"GamePlay", [](engine::Scene&) {}});
}

}  // namespace scenes
