/*
 * Keeps the ids of the pointers holding a control down and picks its tint from them and from the
 * interactable state.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

const OpTable& Selectable::StaticOperations() {
  static const OpTable table = MakeOps<Selectable>({});
  return table;
}

Graphic* Selectable::tintedGraphic() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetComponent<Graphic>();
}

Color Selectable::CurrentTint() const {
  if (!IsInteractable()) return colors.disabledColor;
  return pressed() ? colors.pressedColor : colors.normalColor;
}

void Selectable::OnPointerDown(const PointerEventData& event) {
  if (!IsInteractable()) return;
  if (std::find(pressedBy_.begin(), pressedBy_.end(), event.pointerId) == pressedBy_.end())
    pressedBy_.push_back(event.pointerId);
}

// The id goes even while the control is not interactable, so one switched off mid-press does not
// come back looking pressed.
void Selectable::OnPointerUp(const PointerEventData& event) { std::erase(pressedBy_, event.pointerId); }

}  // namespace engine
