/*
 * Loads the game data once, then registers scene builders that share it, each wrapped to add the
 * save notice after the scene's own objects.
 */
#include "scenes/GameScenes.h"

#include <functional>
#include <memory>

#include "game/hud/SaveNotice.h"
#include "game/services/PlayerServiceCalls.h"
#include "scenes/FrontScenes.h"
#include "scenes/GamePlayScene.h"
#include "scenes/content/Content.h"

namespace scenes {

namespace {

/// Every scene gets the notice that progress cannot be saved, whichever of them the run starts in.
std::function<void(engine::Scene&)> WithSaveNotice(std::function<void(engine::Scene&)> build) {
  // The lambda owns the moved-in builder, so it can still be called after this function returns.
  return [build = std::move(build)](engine::Scene& scene) {
    build(scene);
    game::SaveNotice::AddTo(scene);
  };
}

}  // namespace

bool RegisterGameScenes(engine::Engine& engine, std::string* error, std::shared_ptr<const Content>* loaded) {
  auto content = std::make_shared<Content>();
  std::string problem;
  // Loading comes before the first AddScene, so a failure leaves the build list and `loaded`
  // untouched.
  if (!LoadContent(DefaultDataDir(), *content, problem)) {
    if (error) *error = problem;
    return false;
  }
  // The MainMenu and GamePlay lambdas copy this read-only pointer, which keeps the content alive
  // after this call.
  std::shared_ptr<const Content> shared = content;
  engine.AddScene({"Launch", WithSaveNotice(BuildLaunch)});
  engine.AddScene({"MainMenu", WithSaveNotice([shared](engine::Scene& scene) { BuildMainMenu(scene, shared); })});
  engine.AddScene({"GamePlay", WithSaveNotice([shared](engine::Scene& scene) { BuildGamePlay(scene, shared); })});
  if (loaded) *loaded = shared;
  game::StartPlayerServices(engine);
  return true;
}

}  // namespace scenes
