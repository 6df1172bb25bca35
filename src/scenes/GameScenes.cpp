#include "scenes/GameScenes.h"

#include <memory>

#include "scenes/FrontScenes.h"
#include "scenes/GamePlayScene.h"
#include "scenes/content/Content.h"

namespace scenes {

bool RegisterGameScenes(engine::Engine& engine, std::string* error, std::shared_ptr<const Content>* loaded) {
  auto content = std::make_shared<Content>();
  std::string problem;
  if (!LoadContent(DefaultDataDir(), *content, problem)) {
    if (error) *error = problem;
    return false;
  }
  std::shared_ptr<const Content> shared = content;
  engine.AddScene({"Launch", BuildLaunch});
  engine.AddScene({"MainMenu", [shared](engine::Scene& scene) { BuildMainMenu(scene, shared); }});
  engine.AddScene({"GamePlay", [shared](engine::Scene& scene) { BuildGamePlay(scene, shared); }});
  if (loaded) *loaded = shared;
  return true;
}

}  // namespace scenes
