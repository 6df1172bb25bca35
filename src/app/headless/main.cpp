// hunt-headless: the game without a window. Parses the options, builds the engine with the game's
// scenes, and runs an automation script or a number of frames.
#include <fstream>
#include <iostream>

#include "app/common/AppFolder.h"
#include "app/headless/Automation.h"
#include "app/headless/RunnerOptions.h"
#include "game/promo/PromoNet.h"
#include "game/services/PlayerServiceCalls.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "scenes/GameScenes.h"
#include "scenes/content/Content.h"

namespace {

int Fail(const std::string& message) {
  std::cerr << "hunt-headless: " << message << '\n';
  return headless::kExitError;
}

/// The store's last word at the end of a run: what is pending gets one more try, and a run that ends
/// with writes that never reached the disk does not end as a success.
int Finish(engine::Engine& engine, int exitCode) {
  if (engine.store().Flush(true)) return exitCode;
  const engine::SaveStatus status = engine.store().Status();
  std::cerr << "hunt-headless: " << status.pending << (status.pending == 1 ? " stored change" : " stored changes")
            << " never reached the disk (" << status.reason << ")\n";
  return exitCode == headless::kExitOk ? headless::kExitUnsaved : exitCode;
}

/// Reads at most one byte past the script limit, so that a huge file (or an endless one) is refused by the
/// size check instead of filling the memory.
bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  text.assign(headless::Automation::kMaxScriptBytes + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(file.gcount()));
  return !file.bad();
}

}  // namespace

int main(int argc, char** argv) {
  headless::RunnerOptions options;
  std::string error;
  if (!headless::ParseCommandLine(argc, argv, options, error)) return Fail(error + " (see --help)");
  if (options.help) {
    std::cout << headless::UsageText();
    return headless::kExitOk;
  }
  if (options.scriptPath.empty() && !options.frames) return Fail("nothing to do: give --script FILE or --frames N");

  std::string script;
  if (!options.scriptPath.empty() && !ReadFile(options.scriptPath, script))
    return Fail("cannot read the script '" + options.scriptPath + "'");

  engine::EngineOptions engineOptions;
  engineOptions.memoryStore = options.memoryStore;
  engineOptions.seed = options.seed;
  // The app folder is the same with a memory store: only the store stays off the disk.
  engineOptions.appFolder = app::ResolveAppFolder(options.dataDir, engine::Application().identifier);
  if (engineOptions.appFolder.empty() && !options.memoryStore)
    return Fail("no data folder: neither XDG_DATA_HOME nor HOME is set; give --data-dir DIR or --memory-store");

  engine::Engine engine(engineOptions);
  // Downloads a script started post their answers to this engine: they stop before it goes.
  struct StopDownloads {
    ~StopDownloads() { game::promo::PromoHttp().reset(); }
  } stopDownloads;
  if (options.logEcho != headless::LogEcho::Quiet) {
    bool everything = options.logEcho == headless::LogEcho::Verbose;
    engine.log().AddSink([everything](const engine::LogLine& line) {
      if (everything || line.level != engine::LogLevel::Info)
        std::cerr << '[' << engine::ToString(line.level) << "] " << line.text << '\n';
    });
  }
  // Two copies on one save would each overwrite the other's progress: the second one stops here (the
  // log sink above has already shown why).
  if (engine.store().Status().problem == engine::SaveProblem::InUse)
    return Fail("the save in " + engineOptions.appFolder.string() +
                " is in use by another copy of the game; close it, or run with --memory-store");
  // Headless keeps its analytics queue beside the store: on disk only when the store is.
  platform::PlayerServicesSetup services;
  if (!options.memoryStore) services.analytics.appFolder = engineOptions.appFolder;
  services.analytics.upload.endpoint = options.analyticsEndpoint;
  game::InstallPlayerServices(engine, std::move(services));
  std::string contentError;
  if (!scenes::RegisterGameScenes(engine, &contentError))
    return Fail("the game's content is not valid: " + contentError);
  if (engine.SceneIndex(options.scene) < 0) return Fail("no scene '" + options.scene + "' in the build list");

  // The house ad network; it answers on its own thread, so it goes before the engine does.
  auto ads = platform::ads::StartHouseNetwork(
      engine.mainThread(), engine.log(),
      options.adsConfig.empty() ? (scenes::DefaultDataDir() / "ads.json").string() : options.adsConfig, options.noAds);
  ads->SetSettled(true);  // scripts repeat: each answer lands on the same frame every run
  platform::ads::SetActiveNetwork(ads.get());

  headless::AutomationOptions automationOptions;
  automationOptions.firstScene = options.scene;
  automationOptions.step = options.step;
  if (options.logEcho == headless::LogEcho::Verbose) automationOptions.echo = &std::cerr;
  headless::Automation automation(engine, std::cout, automationOptions);

  if (!options.scriptPath.empty()) {
    headless::RunResult result = automation.RunScript(script, options.scriptPath);
    std::cout.flush();
    if (!result.ok()) {
      std::cerr << result.message << '\n';
      return Finish(engine, result.exitCode);
    }
  }
  if (options.frames) {
    try {
      automation.StartFirstScene();
      engine.RunFrames(*options.frames, automation.step());
    } catch (const std::exception& e) {
      engine.store().SetFrozen(true);
      return Finish(engine, Fail(std::string("stopped: ") + e.what()));
    }
    std::cout << "scene: " << engine.activeSceneName() << ", frames: " << engine.time().frameCount
              << ", store keys: " << engine.store().Entries().size() << '\n';
  }
  return Finish(engine, headless::kExitOk);
}
