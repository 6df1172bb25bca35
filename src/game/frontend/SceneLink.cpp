#include "game/frontend/SceneLink.h"

#include "engine/scene/Engine.h"
#include "game/core/StoredKeys.h"

namespace game {

const engine::OpTable& SceneLink::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<SceneLink>({
      {"Load", &SceneLink::Load},
      {"PlayMode", &SceneLink::PlayMode},
      {"LoadOnStart", &SceneLink::LoadOnStart},
  });
  return table;
}

void SceneLink::Start() {
  if (!sceneOnStart.empty()) Invoke("LoadOnStart", delaySeconds);
}

void SceneLink::LoadOnStart() { engine().LoadScene(sceneOnStart); }

void SceneLink::Load(const std::string& sceneName) { engine().LoadScene(sceneName); }

void SceneLink::PlayMode(const std::string& modeName) {
  engine().store().SetString(keys::SelectedMode, modeName);
  if (modeName == "FreeMode") engine().store().SetFloat(keys::SelectedTime, freeHuntSeconds);
  engine().LoadScene("GamePlay");
}

}  // namespace game
