// The hunt's automation commands on the real gameplay scene: kills by path (with and without a head
// shot), the car, the animal list, the bot.
#include <gtest/gtest.h>

#include <sstream>

#include "app/headless/Automation.h"
#include "engine/scene/Engine.h"
#include "game/core/GameManager.h"
#include "scenes/GameScenes.h"
#include "scenes/HuntTemplates.h"
#include "scenes/content/Content.h"

namespace {

using headless::Automation;

class HuntCommandsTest : public ::testing::Test {
 protected:
  HuntCommandsTest() { EXPECT_TRUE(scenes::RegisterGameScenes(engine)); }

  /// Writes the keys of `setup`, starts a match of `mode`, then runs the script lines.
  headless::RunResult Run(const std::string& mode, const std::string& setup, const std::string& script = {}) {
    Automation automation(engine, out);
    return automation.RunScript("store set string SelectedMode " + mode + "\n" + setup +
                                "scene load GamePlay\nframes 1\n" + script);
  }

  /// A named animal of the species beside the player, for scripts to address by path.
  void Place(const std::string& name, int species, engine::Vec3 offset) {
    auto content = std::make_shared<scenes::Content>();
    std::string error;
    ASSERT_TRUE(scenes::LoadContent(scenes::DefaultDataDir(), *content, error)) << error;
    engine::PrefabRef prefab = scenes::AnimalTemplate(content, species);
    engine::Vec3 at = game::GameManager::instance->player->transform().position() + offset;
    engine.Construct([&] { engine.Instantiate(*prefab, at, engine::Quat{}).SetName(name); });
  }

  engine::Engine engine;
  std::ostringstream out;
};

TEST_F(HuntCommandsTest, KillsByPathPayAsTheHooksSay) {
  ASSERT_TRUE(Run("CareerMode", "store set int ActiveLevel 7\n").ok());  // level 7 hunts wolves
  Place("Wolfy", 3, {0, 0, 9});
  Place("Lone", 3, {6, 0, 9});
  Automation automation(engine, out);
  auto result = automation.RunScript(
      "kill Wolfy headshot 10\n"
      "store expect int Coins 300\n"  // the kill and the head shot
      "kill Lone headshot 20\n"
      "store expect int Coins 400\n"  // too far: only the kill
      "text expect Canvas/HUD/CareerHud/KilledNoText 2/6\n"
      "kill Nobody\n");
  EXPECT_EQ(result.exitCode, headless::kExitError) << result.message;
  EXPECT_NE(result.message.find("Nobody"), std::string::npos) << result.message;
  EXPECT_NE(result.message.find(":6:"), std::string::npos) << result.message;
}

TEST_F(HuntCommandsTest, SpawnPutsANamedAnimalInFrontOfThePlayer) {
  auto result = Run("CareerMode", "store set int ActiveLevel 0\n",  // level 0 counts every species
                    "spawn 0 12 Buck\n"
                    "animals\n"
                    "kill Buck\n"
                    "text expect Canvas/HUD/CareerHud/KilledNoText 1/2\n"
                    "spawn 99 5\n");
  EXPECT_EQ(result.exitCode, headless::kExitError);
  EXPECT_NE(result.message.find("no species 99"), std::string::npos) << result.message;
  EXPECT_NE(out.str().find("Buck"), std::string::npos) << out.str();
  // Twelve units ahead of where the player looks, on the ground.
  const engine::GameObject* buck = engine.FindIncludingInactive("Buck");
  ASSERT_NE(buck, nullptr);
  const engine::Vec3 player = game::GameManager::instance->playerInner->transform().position();
  engine::Vec3 offset = buck->transform().position() - player;
  offset.y = 0;
  EXPECT_NEAR(engine::Length(offset), 12.0f, 0.5f);
}

TEST_F(HuntCommandsTest, ScreenshotsNeedAWindow) {
  auto result = Run("CareerMode", "", "screenshot shot.png\n");
  EXPECT_EQ(result.exitCode, headless::kExitError);
  EXPECT_NE(result.message.find("hunt-desktop"), std::string::npos) << result.message;
}

TEST_F(HuntCommandsTest, TheCarDrivesAwayAndTheAnimalsAreListed) {
  auto result = Run("FreeMode",
                    "store set float SelectedTime 300\n"
                    "store set int SelectedCar 1\n",
                    "seconds 1.2\n"
                    "car enter\n"
                    "active expect Canvas/HUD/CarControls true\n"
                    "car drive 1 0 3\n"
                    "car exit\n"
                    "active expect Player true\n"
                    "animals\n");
  EXPECT_TRUE(result.ok()) << result.message;
  engine::Vec3 exit = engine.FindIncludingInactive("Cars/Car1/ExitPoint")->transform().position();
  EXPECT_LT(engine::Distance(game::GameManager::instance->player->transform().position(), exit), 0.01f);
  EXPECT_GT(engine::Length(exit), 12.0f) << "the car left its parking place";
  EXPECT_NE(out.str().find("species"), std::string::npos) << "the herd is listed:\n" << out.str();
}

TEST_F(HuntCommandsTest, TheBotHuntsOnItsOwn) {
  auto result = Run("FreeMode",
                    "store set float SelectedTime 600\n"
                    "store set float PlayerHealth 100000\n",
                    "bot on\n"
                    "seconds 40\n"
                    "bot off\n");
  ASSERT_TRUE(result.ok()) << result.message;
  EXPECT_GT(engine.store().GetInt("Coins"), 0) << "the bot killed something";
}

}  // namespace
