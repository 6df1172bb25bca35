/*
 * Loads a scene by name, either when Load is called or by itself: Start schedules LoadOnStart by
 * its name after delaySeconds, unless sceneOnStart is empty.
 */
#include "game/frontend/SceneLink.h"

#include "engine/scene/Engine.h"

namespace game {

const engine::OpTable& SceneLink::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<SceneLink>({
      {"Load", &SceneLink::Load},
      {"LoadOnStart", &SceneLink::LoadOnStart},
  });
  return table;
}

void SceneLink::Start() {
  if (!sceneOnStart.empty()) Invoke("LoadOnStart", delaySeconds);
}

void SceneLink::LoadOnStart() { engine().LoadScene(sceneOnStart); }

void SceneLink::Load(const std::string& sceneName) { engine().LoadScene(sceneName); }

}  // namespace game
