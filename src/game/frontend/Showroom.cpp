/*
 * Each frame copies the visibility of the shop's displays onto the models with the same index,
 * shows the backdrop only when no model is up, and turns the stand.
 */
#include "game/frontend/Showroom.h"

#include "engine/scene/Engine.h"

namespace game {

const engine::OpTable& Showroom::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<Showroom>({});
  return table;
}

void Showroom::Update() {
  bool any = false;
  for (std::size_t i = 0; i < models.size(); ++i) {
    // Tests the whole parent chain, so a display left on inside a hidden screen does not count. A
    // model with no matching display is hidden.
    const bool shown = i < displays.size() && displays[i] && displays[i]->activeInHierarchy();
    if (models[i] && models[i]->activeSelf() != shown) models[i]->SetActive(shown);
    any = any || shown;
  }
  // The backdrop should be the opposite of any, so equality means it is in the wrong state.
  // SetActive is called only on a change, as for the models.
  if (backdrop && backdrop->activeSelf() == any) backdrop->SetActive(!any);
  if (!any) return;
  engine::Transform& stand = transform();
  const engine::Vec3 turn = stand.eulerAngles();
  // Scaling by the frame time keeps the speed independent of frame rate: 20 degrees per second
  // over half a second adds 10. The other two angles are kept.
  stand.SetEulerAngles({turn.x, turn.y + degreesPerSecond * static_cast<float>(engine().time().deltaTime), turn.z});
}

}  // namespace game
