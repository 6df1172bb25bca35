#pragma once
// A UI event bound to an operation of a component by name, as scene builders wire buttons.
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Ops.h"

namespace engine {

class Component;
class Engine;

/// Calls `operation` of `target` with `arg` through the target class's operation table, e.g.
///   button.onClick.push_back({Ref<Component>(gameManager), "PauseBtnFunc", {}});
struct UiBinding {
  Ref<Component> target;
  std::string operation;
  OpArg arg;

  /// Runs the operation with the bound argument. Logs an error and returns false when the target is
  /// unset or destroyed, or the operation does not exist or take the argument. `source` names the
  /// control for the error line.
  bool Call(Engine& engine, std::string_view source = {}) const;
  /// The same with the event's own argument (a slider's value) when no argument is bound.
  bool CallWith(Engine& engine, const OpArg& eventArg, std::string_view source = {}) const;
  /// Checks the binding against the target class's operation table without calling it, so a wrong name is
  /// found when the control is built rather than when it is first used. False, with the reason, when the
  /// target is unset, the class has no such operation or the bound argument does not fit it.
  bool Check(std::string& why) const;
};

}  // namespace engine
