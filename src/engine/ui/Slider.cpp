/*
 * Turns pointer positions and calls from code into one stored value, and moves the fill and handle
 * to match. The setters all end in Set, which refuses NaN, limits the value and stops when nothing
 * changed; after that come the visuals, then the bindings, then the listeners. Pointer down and
 * drag get there through SetFromPointer and SetNormalizedValue.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

const OpTable& Slider::StaticOperations() {
  static const OpTable table = MakeOps<Slider>({{"SetValue", &Slider::SetValue}}, &Selectable::StaticOperations());
  return table;
}

float Slider::normalizedValue() const {
  float span = maxValue - minValue;
  // A range of no width gives 0 instead of dividing by zero. A reversed range works: from 10 to 0,
  // the value 4 gives (4 - 10) / -10 = 0.6.
  return std::abs(span) > 1e-12f ? std::clamp((value_ - minValue) / span, 0.0f, 1.0f) : 0.0f;
}

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::SetNormalizedValue(float normalized) {
  if (std::isnan(normalized)) return Set(normalized, true);  // refused with the usual error line
  Set(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f), true);
}

void Slider::AddListener(std::function<void(float)> listener) {
  if (!listener) {
    engine().log().Error("Slider.AddListener on '" + gameObject().Path() + "': empty listener");
    return;
  }
  listeners_.push_back(std::move(listener));
}

void Slider::Set(float value, bool notify) {
  if (std::isnan(value)) {
    engine().log().Error("Slider.SetValue on '" + gameObject().Path() + "': not a number, kept " +
                         std::to_string(value_));
    return;
  }
  // std::clamp needs its bounds in order, and minValue may be the larger one.
  float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
  value = std::clamp(value, low, high);
  if (wholeNumbers) value = std::round(value);
  // value_ is stored before the handlers run, so a handler that sets the same value again returns
  // here instead of looping.
  if (value == value_) return;
  value_ = value;
  UpdateVisuals();
  if (!notify) return;
  // Copies: a handler may change the slider's bindings or listeners.
  Engine& e = engine();
  std::string source = gameObject().Path();
  std::vector<UiBinding> bindings = onValueChanged;
  std::vector<std::function<void(float)>> listeners = listeners_;
  for (const UiBinding& binding : bindings) binding.CallWith(e, value, source);
  for (const auto& listener : listeners) listener(value);
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    fill->anchorMin.x = 0;
    fill->anchorMax.x = n;
  }
  if (RectTransform* handle = handleRect.Get()) {
    handle->anchorMin.x = n;
    handle->anchorMax.x = n;
  }
}

void Slider::SetFromPointer(Vec2 screenPoint) {
  if (!IsInteractable()) return;
  const RectTransform* rect = GetComponent<RectTransform>();
  Vec2 local;
  if (!rect || !rect->ScreenPointToLocal(screenPoint, local)) return;
  engine::Rect r = rect->Rect();
  if (!(r.width > 0)) return;
  // r.x is the left edge measured from the pivot: with r.x = -100 and a width of 200, local.x = 50
  // gives 150 / 200 = 0.75.
  SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(const PointerEventData& event) {
  // The press is recorded first, so handlers run by the value change already see pressed() as
  // true.
  Selectable::OnPointerDown(event);
  SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEventData& event) { SetFromPointer(event.position); }

}  // namespace engine
