/*
 * Runs an icon's removal as two flags and an opacity. A fading removal just raises a flag; Update
 * then lowers the opacity each frame and finishes by calling RemoveIcon again as immediate.
 */
#include "packages/minimap/MapEntity.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"

namespace minimap {

const engine::OpTable& MapEntity::StaticOperations() {
  // By name the removal fades, as the call without an argument does; RemoveIconNow is the immediate one.
  static const engine::OpTable table = engine::MakeOps<MapEntity>({
      {"RemoveIcon", &MapEntity::FadeOutIcon},
      {"RemoveIconNow", &MapEntity::RemoveIconNow},
      {"RestoreIcon", &MapEntity::RestoreIcon},
  });
  return table;
}

void MapEntity::RemoveIcon(bool immediate) {
  if (removed_) return;
  if (immediate || !(fadeSeconds > 0)) {
    fading_ = false;
    removed_ = true;
    alpha_ = 0;
    return;
  }
  fading_ = true;
}

void MapEntity::RestoreIcon() {
  fading_ = false;
  removed_ = false;
  alpha_ = 1;
}

bool MapEntity::shown() const { return visible && !removed_ && IsActiveAndEnabled(); }

void MapEntity::Update() {
  if (!fading_) return;
  // fadeSeconds may drop to 0 during a fade, and the division below needs it positive.
  if (!(fadeSeconds > 0)) {
    RemoveIcon(true);
    return;
  }
  // With 0.5 seconds, a 0.1 second frame takes off 0.2.
  alpha_ = std::max(0.0f, alpha_ - static_cast<float>(engine().time().deltaTime) / fadeSeconds);
  if (alpha_ <= 0) RemoveIcon(true);
}

}  // namespace minimap
