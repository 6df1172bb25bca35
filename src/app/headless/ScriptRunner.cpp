// The automation interpreter behind app::RunAutomationScript, for the desktop game's --script.
#include "app/common/ScriptRunner.h"

#include "app/headless/Automation.h"

namespace app {

ScriptOutcome RunAutomationScript(engine::Engine& engine, std::ostream& out, const ScriptRun& run) {
  headless::AutomationOptions options;
  options.screenshot = run.screenshot;
  headless::Automation automation(engine, out, options);
  const headless::RunResult result = automation.RunScript(run.text, run.name);
  return {result.exitCode, result.message};
}

}  // namespace app
