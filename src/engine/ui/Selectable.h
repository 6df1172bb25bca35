#pragma once
// Selectables: the controls a player presses (buttons, sliders), with their pressed and disabled looks.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Graphic;

/// Tints a control's graphic takes in each state (multiplied with the graphic's own colour).
struct ColorBlock {
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

/// Base of the controls. Tracks the pointers holding it down; a control that is not interactable
/// takes no action but still blocks the pointer for what lies under it.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
  HG_COMPONENT(Selectable)

 public:
  bool interactable = true;
  ColorBlock colors;
  /// The graphic the state tint applies to; the Graphic on this object when left empty.
  Ref<Graphic> targetGraphic;

  /// Interactable, enabled and on an active object.
  bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
  /// Held down by at least one pointer (and interactable).
  bool pressed() const { return !pressedBy_.empty() && IsInteractable(); }
  /// The tint for the current state: disabled, pressed or normal.
  Color CurrentTint() const;
  /// targetGraphic, else the Graphic on this object; null when there is neither.
  Graphic* tintedGraphic() const;

  void OnPointerDown(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;
  void OnDisable() override { pressedBy_.clear(); }

 private:
  std::vector<int> pressedBy_;  // pointer ids
};

}  // namespace engine
