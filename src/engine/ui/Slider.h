#pragma once
// Sliders: a value between a minimum and a maximum, set by code or by dragging along the control.
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBinding.h"

namespace engine {

class RectTransform;

/// A horizontal slider, minimum at the left. Pointer down and drag set the value from the pointer's
/// place along the slider's own rectangle.
class Slider : public Selectable, public DragHandler {
  HG_COMPONENT(Slider)

 public:
  float minValue = 0;
  float maxValue = 1;
  /// Rounds the value to whole numbers.
  bool wholeNumbers = false;
  /// Operations run when the value changes; a binding without an argument of its own gets the value.
  std::vector<UiBinding> onValueChanged;
  /// Optional parts the renderer draws: the fill is stretched from the left to the value, the handle
  /// is anchored at the value (both through their anchors' x).
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

  float value() const { return value_; }
  /// The value as 0..1 between the minimum and the maximum.
  float normalizedValue() const;
  /// Clamps (and rounds, with wholeNumbers) the value; bindings and listeners run once when it changed.
  void SetValue(float value);
  /// The same without running bindings or listeners (loading a saved setting).
  void SetValueWithoutNotify(float value);
  void SetNormalizedValue(float normalized);

  /// Adds code run with the new value on every change. An empty function is refused with an error line.
  void AddListener(std::function<void(float)> listener);
  void RemoveAllListeners() { listeners_.clear(); }

  void OnPointerDown(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  void OnEnable() override { UpdateVisuals(); }

 private:
  void Set(float value, bool notify);
  void SetFromPointer(Vec2 screenPoint);
  void UpdateVisuals();

  float value_ = 0;
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace engine
