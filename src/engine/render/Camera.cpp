/*
 * Picks cameras from the engine's scene-ordered object list: one main camera, or the full list in
 * drawing order.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/scene/Engine.h"

namespace engine {

const OpTable& Camera::StaticOperations() {
  static const OpTable table = MakeOps<Camera>({});
  return table;
}

std::vector<Camera*> Camera::DrawOrder(Engine& engine) {
  std::vector<Camera*> cameras = engine.FindObjectsOfType<Camera>();
  std::erase_if(cameras, [](const Camera* c) { return !c->IsActiveAndEnabled(); });
  // The sort is stable because equal depths must keep scene order.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cameras;
}

Camera* Camera::Main(Engine& engine) {
  Camera* deepest = nullptr;
  for (Camera* camera : engine.FindObjectsOfType<Camera>()) {
    if (!camera->IsActiveAndEnabled()) continue;
    if (camera->gameObject().CompareTag("MainCamera")) return camera;
    // The strict comparison keeps the earlier camera on ties: with depths 0, 2, 2 the second one
    // wins.
    if (!deepest || camera->depth > deepest->depth) deepest = camera;
  }
  return deepest;
}

}  // namespace engine
