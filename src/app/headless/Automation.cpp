/*
 * Turns script text into a list of parsed commands and runs them one at a time on an engine,
 * reporting the outcome as an exit status with a message. Load fills the command list only when
 * the whole text parses; Run then walks that list, and command handlers call back into this object
 * to find objects and components or to let time pass. Handlers report trouble by throwing, and Run
 * turns what they throw into a result naming the script line. The first scene is loaded late, by
 * the first command that needs one.
 */
#include "app/headless/Automation.h"

#include <cmath>
#include <exception>
#include <ostream>

#include "app/headless/CommandTable.h"
#include "app/headless/ObjectPath.h"

namespace headless {

Automation::Automation(engine::Engine& engine, std::ostream& out, AutomationOptions options)
    : engine_(engine), out_(out), options_(std::move(options)) {
  engine_.log().SetRecording(true);
}

RunResult Automation::Load(std::string_view text, std::string scriptName) {
  scriptName_ = std::move(scriptName);
  // Cleared before any check, so after a refused script Run finds no commands and the old ones
  // cannot run under the new name.
  commands_.clear();
  if (text.size() > kMaxScriptBytes)
    return {kExitError, scriptName_ + ": " + std::to_string(text.size()) + " bytes, more than the " +
                            std::to_string(kMaxScriptBytes) + " a script may hold"};
  std::vector<std::string> sceneNames;
  for (const engine::SceneEntry& entry : engine_.buildList()) sceneNames.push_back(entry.name);
  ScriptParser parser(CommandTable(), std::move(sceneNames));
  std::vector<Command> parsed;
  std::vector<ParseError> errors;
  if (parser.Parse(text, parsed, errors)) {
    commands_ = std::move(parsed);
    return {};
  }
  RunResult result{kExitError, {}};
  for (const ParseError& error : errors) {
    if (!result.message.empty()) result.message += '\n';
    result.message += scriptName_ + ":" + std::to_string(error.line) + ": " + error.message;
  }
  return result;
}

std::string Automation::Where(const Command& command) const { return scriptName_ + ":" + std::to_string(command.line); }

RunResult Automation::Run() {
  for (const Command& command : commands_) {
    if (options_.echo) *options_.echo << "> " << command.source << std::endl;
    std::string error;
    try {
      // Inside the try, so a first scene that cannot be loaded is reported against the line of the
      // command that needed it.
      if (command.entry->needsScene) StartFirstScene();
      command.entry->run(*this, command);
      continue;
    } catch (const ExpectationFailed& failed) {
      // A failed expectation is an ordinary result: it leaves here without freezing the store,
      // unlike the errors below.
      return {kExitFailed, Where(command) + ": expectation failed: " + command.source +
                               "\n  expected: " + failed.expected + "\n  actual:   " + failed.actual};
    } catch (const ScriptError& e) {
      error = e.what();
    } catch (const std::exception& e) {
      error = std::string("the game threw an exception: ") + e.what();
    }
    // Nothing may be written to the store after an error: the state it would record is not one the
    // game could reach on its own.
    engine_.store().SetFrozen(true);
    engine_.log().Error("Automation stopped: " + error);
    return {kExitError, Where(command) + ": " + command.source + ": " + error};
  }
  return {};
}

RunResult Automation::RunScript(std::string_view text, std::string scriptName) {
  RunResult loaded = Load(text, std::move(scriptName));
  return loaded.ok() ? Run() : loaded;
}

void Automation::RunRealSeconds(double seconds) {
  // The small subtraction keeps rounding in the division from adding a frame: 30.0000000001 counts
  // as 30, not 31. At a step of 1/60 s the limit of 1e7 frames is about 166,667 s.
  double frames = std::ceil(seconds / options_.step - 1e-9);
  if (frames > kMaxFrames)
    throw ScriptError(FormatNumber(seconds) + " s at a step of " + FormatNumber(options_.step) + " s would be " +
                      FormatNumber(frames) + " frames; at most " + FormatNumber(kMaxFrames) + " in one command");
  engine_.RunSeconds(seconds, options_.step);
}

void Automation::RunGameSeconds(double seconds) {
  constexpr double kStandStill = 60;  // real seconds without game time before the wait gives up
  const engine::Time& time = engine_.time();
  const double start = time.time;
  // The margin lets summed steps that land a hair short of the target count as reached. With 0
  // seconds the end already lies behind the start, so no frame runs.
  const double end = start + seconds - 1e-9;
  double movedAt = time.unscaledTime;
  double lastGameTime = time.time;
  for (double frames = 0; time.time < end; ++frames) {
    if (frames >= kMaxFrames)
      throw ScriptError("game time reached only " + FormatNumber(time.time - start) + " of " +
                        FormatNumber(seconds) + " s in " + FormatNumber(kMaxFrames) + " frames");
    engine_.Frame(options_.step);
    // An advance of game time restarts the real-time wait, so slow motion keeps going while a
    // pause ends in an error after 60 s.
    if (time.time > lastGameTime) {
      lastGameTime = time.time;
      movedAt = time.unscaledTime;
    } else if (time.unscaledTime - movedAt >= kStandStill) {
      throw ScriptError("game time stood still for " + FormatNumber(kStandStill) +
                        " s of real time (is the game paused?)");
    }
  }
}

bool Automation::sceneStarted() const { return engine_.activeScene().buildIndex() >= 0; }

void Automation::StartFirstScene() {
  if (sceneStarted()) return;
  if (options_.firstScene.empty()) throw ScriptError("no scene is loaded; load one first with 'scene load NAME'");
  if (engine_.SceneIndex(options_.firstScene) < 0)
    throw ScriptError("the first scene '" + options_.firstScene + "' is not in the build list");
  engine_.LoadSceneNow(options_.firstScene);
}

engine::GameObject* Automation::TryFindObject(const std::string& path) {
  std::string error;
  engine::GameObject* object = FindPath(engine_, path, error);
  // FindPath reports a malformed path through the error text, while a null with no error just
  // means nothing is there.
  if (!error.empty()) throw ScriptError(error);
  return object;
}

engine::GameObject& Automation::FindObject(const std::string& path) {
  engine::GameObject* object = TryFindObject(path);
  if (!object) throw ScriptError("no object '" + path + "' in the scene '" + engine_.activeSceneName() + "'");
  return *object;
}

engine::Component& Automation::FindComponent(const std::string& path, const std::string& className) {
  if (path == "*") {
    engine::Component* found = nullptr;
    engine_.ForEachObject([&](engine::GameObject& object) {
      // The walk goes on after a match, so the test of found turns the remaining visits into
      // no-ops and keeps the first match.
      if (found || object.destroying() || !object.activeInHierarchy()) return;
      for (const auto& component : object.components())
        if (component->TypeName() == className && component->IsActiveAndEnabled()) {
          found = component.get();
          return;
        }
    });
    if (!found) throw ScriptError("no live " + className + " in the scene '" + engine_.activeSceneName() + "'");
    return *found;
  }
  // A named path takes the component whatever its state; the live check applies to * alone.
  engine::GameObject& object = FindObject(path);
  if (engine::Component* component = object.FindComponent(className)) return *component;
  std::string has;
  for (const auto& component : object.components()) {
    if (!has.empty()) has += ", ";
    has += component->TypeName();
  }
  throw ScriptError("object '" + path + "' has no " + className +
                    " component (it has: " + (has.empty() ? std::string("none") : has) + ")");
}

}  // namespace headless
