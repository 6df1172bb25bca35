#pragma once
// Running an automation script from a front end that knows nothing of the interpreter behind it.
#include <functional>
#include <iosfwd>
#include <string>

namespace engine {
class Engine;
}

namespace app {

/// One script to run: its text, the name its messages use, and the screenshot hook of a front end that draws.
struct ScriptRun {
  std::string text;
  std::string name = "script";
  /// Saves what the window shows now as a PNG; empty in the headless runner.
  std::function<bool(const std::string& file, std::string& error)> screenshot;
};

/// How a run ended: 0 success, 1 an expectation failed, 2 a script error; `message` says why unless 0.
struct ScriptOutcome {
  int exitCode = 0;
  std::string message;
};

/// Parses and runs the script on the engine from its first scene ("Launch"), printing to `out`. Defined with
/// the automation interpreter in the runner library.
ScriptOutcome RunAutomationScript(engine::Engine& engine, std::ostream& out, const ScriptRun& run);

}  // namespace app
