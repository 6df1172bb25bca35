// The example scripts in automation/ run to the end against the real scenes, so they stay in step with
// them (the soak is left to its own long run).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/headless/Automation.h"
#include "engine/scene/Engine.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "scenes/GameScenes.h"
#include "scenes/content/Content.h"

namespace {

TEST(ExampleScriptsTest, EveryExampleRunsToTheEnd) {
  std::filesystem::path folder = scenes::DefaultDataDir().parent_path() / "automation";
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int ran = 0;
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    // The soak is a long run of its own; desktop_ scripts take screenshots and run in the window's smoke runs.
    const std::string stem = file.path().stem().string();
    if (file.path().extension() != ".hunt" || stem == "soak" || stem.rfind("desktop_", 0) == 0) continue;
    std::ifstream in(file.path());
    std::stringstream text;
    text << in.rdbuf();
    engine::Engine engine;
    ASSERT_TRUE(scenes::RegisterGameScenes(engine));
    // The house ad network as hunt-headless starts it.
    auto ads = platform::ads::StartHouseNetwork(engine.mainThread(), engine.log(),
                                                (scenes::DefaultDataDir() / "ads.json").string(), false);
    ads->SetSettled(true);
    platform::ads::SetActiveNetwork(ads.get());
    std::ostringstream out;
    headless::Automation automation(engine, out);
    headless::RunResult result = automation.RunScript(text.str(), file.path().filename().string());
    EXPECT_TRUE(result.ok()) << result.message << "\n" << out.str();
    ++ran;
  }
  EXPECT_GE(ran, 4) << "demo, career_complete, free_hunt, team_match";
}

}  // namespace
