/*
 * Start fixes the scene name and starts a coroutine that begins the load, then copies its progress
 * to the bar each frame until it is done; a null operation ends the coroutine at once.
 */
#include "game/frontend/LoadingSync.h"

#include "engine/scene/Engine.h"
#include "engine/ui/Image.h"

namespace game {

const engine::OpTable& LoadingSync::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<LoadingSync>({
      {"LoadYourAsyncScene", &LoadingSync::LoadYourAsyncScene},
  });
  return table;
}

void LoadingSync::Start() {
  sceneName = "GamePlay";
  StartCoroutine(LoadYourAsyncScene());
}

engine::Routine LoadingSync::LoadYourAsyncScene() {
  operation = engine().LoadSceneAsync(sceneName);
  if (!operation) co_return;
  while (!operation->isDone) {
    if (fillerAsync) fillerAsync->SetFillAmount(operation->progress);
    co_await engine::NextFrame();
  }
}

}  // namespace game
