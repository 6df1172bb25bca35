#include "engine/ui/Button.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

const OpTable& Button::StaticOperations() {
  static const OpTable table = MakeOps<Button>({{"Click", &Button::Click}}, &Selectable::StaticOperations());
  return table;
}

void Button::AddListener(std::function<void()> listener) {
  if (!listener) {
    engine().log().Error("Button.AddListener on '" + gameObject().Path() + "': empty listener");
    return;
  }
  listeners_.push_back(std::move(listener));
}

void Button::Click() {
  if (!IsInteractable()) return;
  // Copies: a handler may add listeners, rebind the button or load a scene that destroys it.
  Engine& e = engine();
  std::string source = gameObject().Path();
  std::vector<UiBinding> bindings = onClick;
  std::vector<std::function<void()>> listeners = listeners_;
  for (const UiBinding& binding : bindings) binding.Call(e, source);
  for (const auto& listener : listeners) listener();
}

}  // namespace engine
