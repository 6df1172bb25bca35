#pragma once
// Buttons: a click runs the operations bound by name, then the code's listeners.
#include <functional>
#include <vector>

#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBinding.h"

namespace engine {

/// A pressable control. It is hit through a Graphic on its object or a child.
class Button : public Selectable, public PointerClickHandler {
  HG_COMPONENT(Button)

 public:
  /// Operations run on a click, in order (scene builders bind these).
  std::vector<UiBinding> onClick;

  /// Adds code run on a click, after the bindings. An empty function is refused with an error line.
  void AddListener(std::function<void()> listener);
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  /// Runs the bindings, then the listeners, when the button is interactable, enabled and active.
  void Click();

  void OnPointerClick(const PointerEventData&) override { Click(); }

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
