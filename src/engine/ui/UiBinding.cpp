/*
 * Resolves a UI event's target and runs the named operation on it, or checks ahead of time that
 * the name and argument fit. Call hands its own bound argument to CallWith as the event's, so both
 * share one path for errors and dispatch.
 */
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
  // A bound argument wins over the event's: when a slider moves to 0.4, a binding holding 1 passes
  // 1, and an empty one passes 0.4.
  const OpArg& used = std::holds_alternative<std::monostate>(arg) ? eventArg : arg;
  return engine.CallOperation(*component, operation, used);
}

bool UiBinding::Check(std::string& why) const {
  const Component* component = target.Get();
  if (!component) {
    why = "binding '" + operation + "' has no target";
    return false;
  }
  const std::string className(component->TypeName());
  const OpEntry* entry = component->Operations().Find(operation);
  if (!entry) {
    why = "no operation '" + operation + "' on " + className;
    return false;
  }
  // An unbound argument is filled in when the event comes (a slider's value, or the kind's zero).
  OpArg converted;
  // The conversion is only a trial; its result is dropped.
  if (!std::holds_alternative<std::monostate>(arg) && !ConvertArg(arg, entry->kind, converted)) {
    why = "operation " + className + "." + entry->name + " takes " + ToString(entry->kind) + " argument";
    return false;
  }
  return true;
}

}  // namespace engine
