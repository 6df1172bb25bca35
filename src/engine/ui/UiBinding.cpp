#include "engine/ui/UiBinding.h"

#include <variant>

#include "engine/scene/Engine.h"

namespace engine {

bool UiBinding::Call(Engine& engine, std::string_view source) const { return CallWith(engine, arg, source); }

bool UiBinding::CallWith(Engine& engine, const OpArg& eventArg, std::string_view source) const {
  Component* component = target.Get();
  if (!component) {
    std::string from = source.empty() ? std::string() : " from '" + std::string(source) + "'";
    engine.log().Error("UI binding '" + operation + "'" + from + " has no target (unset or destroyed)");
    return false;
  }
  const OpArg& used = std::holds_alternative<std::monostate>(arg) ? eventArg : arg;
  return engine.CallOperation(*component, operation, used);
}

}  // namespace engine
