#pragma once
// The automation script interpreter: parses a whole script against the command table, then runs it
// on an engine, command by command, between frames.
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless/Script.h"
#include "engine/scene/Engine.h"

namespace headless {

/// Exit statuses of the runner, also what Automation::Run reports.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // an expectation did not hold
inline constexpr int kExitError = 2;   // a script error or a bad command line
inline constexpr int kExitUnsaved = 3; // the run ended with writes that never reached the disk

/// The most frames one command may run (`frames N` is held to it when parsed, the commands that run
/// for a time when they start), so no script asks the runner for hours of frames by mistake.
inline constexpr double kMaxFrames = 1e7;

/// How a script is run.
struct AutomationOptions {
  /// Loaded before the first command that needs a scene, unless a scene is loaded by then. Empty: the
  /// script must load one itself.
  std::string firstScene = "Launch";
  /// The fixed real-time step of `frames` and `seconds` (the `step` command changes it).
  double step = 1.0 / 60.0;
  /// When set, each command is written there ("> line") just before it runs.
  std::ostream* echo = nullptr;
  /// Saves what the window shows now as a PNG; set by a front end that draws (the desktop game). The
  /// headless runner leaves it empty and the `screenshot` command says so.
  std::function<bool(const std::string& file, std::string& error)> screenshot = {};
};

/// The outcome of parsing or running: an exit status and, unless it is kExitOk, the message to show.
struct RunResult {
  int exitCode = kExitOk;
  std::string message;
  bool ok() const { return exitCode == kExitOk; }
};

/// Thrown by a command that cannot go on: a bad object path, no such component or operation, an
/// argument of the wrong kind. The script stops with kExitError and the store is frozen.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Thrown by an expectation that does not hold. The script stops with kExitFailed.
struct ExpectationFailed {
  std::string expected;
  std::string actual;
};

/// Runs automation scripts on an engine. Commands come from CommandTable(); add new ones there.
class Automation {
 public:
  /// `out` receives what the script prints and dumps. Turns on the log's recording, so that
  /// `log expect` sees every line from here on.
  Automation(engine::Engine& engine, std::ostream& out, AutomationOptions options = {});

  /// A script may weigh this much: the example scripts are a few KB, and a larger text is a wrong file.
  static constexpr std::size_t kMaxScriptBytes = 1024 * 1024;

  /// Parses the whole script; on any problem nothing is kept and the result lists every bad line
  /// ("NAME:LINE: problem") with kExitError. A script over kMaxScriptBytes is refused unread.
  RunResult Load(std::string_view text, std::string scriptName = "script");
  /// Runs the loaded script from its first command. Stops at the first error or failed expectation.
  RunResult Run();
  /// Load, then Run when the script parsed.
  RunResult RunScript(std::string_view text, std::string scriptName = "script");

  const std::vector<Command>& commands() const { return commands_; }
  const std::string& scriptName() const { return scriptName_; }

  // What commands use.
  engine::Engine& engine() { return engine_; }
  std::ostream& out() { return out_; }
  double step() const { return options_.step; }
  const AutomationOptions& options() const { return options_; }
  void SetStep(double seconds) { options_.step = seconds; }
  /// Runs fixed-step frames until this much real time has passed; ScriptError, before any frame runs,
  /// when that takes more than kMaxFrames frames of the current step.
  void RunRealSeconds(double seconds);
  /// Runs fixed-step frames until this much game time has passed; ScriptError when that takes more
  /// than kMaxFrames frames, or when game time stands still for a minute of real time (a pause).
  void RunGameSeconds(double seconds);
  /// True once a scene of the build list is active.
  bool sceneStarted() const;
  /// Loads the first scene unless a scene is active; ScriptError when there is none to load.
  void StartFirstScene();
  /// The object at "Root/Child" or "Root/Child[2]" (inactive ones included; see ObjectPath.h), or
  /// ScriptError.
  engine::GameObject& FindObject(const std::string& path);
  /// The same, null when no object is there (ScriptError only for a malformed path).
  engine::GameObject* TryFindObject(const std::string& path);
  /// The component of class `className` on the object at `path`; with path "*", the first live one
  /// (enabled, on an active object) in the scene. ScriptError when there is none.
  engine::Component& FindComponent(const std::string& path, const std::string& className);

 private:
  std::string Where(const Command& command) const;

  engine::Engine& engine_;
  std::ostream& out_;
  AutomationOptions options_;
  std::string scriptName_ = "script";
  std::vector<Command> commands_;
};

}  // namespace headless
