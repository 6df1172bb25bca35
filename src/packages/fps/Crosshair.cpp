/*
 * Switches the mark to match the visibility of other objects, touching it only when its state
 * differs.
 */
#include "packages/fps/Crosshair.h"

namespace fps {

const engine::OpTable& Crosshair::StaticOperations() {
  static const engine::OpTable table;
  return table;
}

bool Crosshair::ShouldShow() const {
  if (onlyWith && !onlyWith->activeInHierarchy()) return false;
  // Empty entries are skipped, so a panel that is gone cannot hide the mark.
  for (const auto& panel : hiddenBy)
    if (panel && panel->activeInHierarchy()) return false;
  return true;
}

void Crosshair::LateUpdate() {
  engine::GameObject* shown = mark.Get();
  if (!shown) return;
  const bool show = ShouldShow();
  if (shown->activeSelf() != show) shown->SetActive(show);
}

}  // namespace fps
