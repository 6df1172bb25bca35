#include "scenes/GameScenes.h"

#include "scenes/FrontScenes.h"
#include "scenes/GamePlayScene.h"

namespace scenes {

void RegisterGameScenes(engine::Engine& engine) {
  engine.AddScene({"Launch", BuildLaunch});
  engine.AddScene({"MainMenu", BuildMainMenu});
  engine.AddScene({"GamePlay", BuildGamePlay});
}

}  // namespace scenes
