// The hunt's automation commands on the real gameplay scene: kills by path (with and without a head
// shot), the car, the animal list, the bot.
#include <gtest/gtest.h>

#include <sstream>

#include "app/headless/Automation.h"
#include "engine/scene/Engine.h"
#include "game/core/GameManager.h"
#include "app/headless/HuntBot.h"
#include "packages/fps/FPSLook.h"
#include "packages/fps/Npc.h"
#include "packages/fps/NpcBodyPart.h"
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
  Place("Doe", 0, {-6, 0, 9});
  Automation automation(engine, out);
  auto result = automation.RunScript(
      "kill Wolfy headshot 10\n"
      "store expect int Coins 300\n"  // the kill and the head shot
      "kill Lone headshot 20\n"
      "store expect int Coins 400\n"  // too far: only the kill
      "kill Doe headshot 10\n"
      "store expect int Coins 700\n"  // a deer's head zone pays as a wolf's does
      "text expect Canvas/HUD/CareerHud/KilledNoText 2/6\n"
      "kill Nobody\n");
  EXPECT_EQ(result.exitCode, headless::kExitError) << result.message;
  EXPECT_NE(result.message.find("Nobody"), std::string::npos) << result.message;
  EXPECT_NE(result.message.find(":8:"), std::string::npos) << result.message;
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

TEST_F(HuntCommandsTest, KillByNameTakesTheLiveAnimalOfThatName) {
  ASSERT_TRUE(Run("CareerMode", "store set int ActiveLevel 0\n").ok());  // level 0 counts every species
  Place("Twin", 0, {0, 0, 9});
  Place("Twin", 0, {4, 0, 9});
  Automation automation(engine, out);
  auto result = automation.RunScript(
      "animals expect 2\n"
      "kill Twin\n"
      "kill Twin\n"  // the first Twin lies dead under the name: this is the second
      "field expect Twin[0] Animal dead true\n"
      "field expect Twin[1] Animal dead true\n"
      "text expect Canvas/HUD/CareerHud/KilledNoText 2/2\n"
      "kill Twin\n");
  EXPECT_EQ(result.exitCode, headless::kExitError) << result.message;
  EXPECT_NE(result.message.find(":7:"), std::string::npos) << result.message;
  EXPECT_NE(result.message.find("Twin"), std::string::npos) << result.message;
}

TEST_F(HuntCommandsTest, AnimalsCountsFriendsApartAndShowsWhoChasesThePlayer) {
  ASSERT_TRUE(Run("TDMMode", "", "tap Canvas/MessagePanel/OKBtn\nframes 1\nanimals\n").ok());
  std::size_t friends = 0, foes = 0;
  for (const auto& root : engine.activeScene().roots())
    if (auto* npc = root->GetComponent<fps::Npc>(); npc && !npc->dead && root->activeInHierarchy())
      ++(npc->faction == 1 ? friends : foes);
  ASSERT_GT(friends, 0u);
  const std::string counts = "animals: " + std::to_string(foes) + ", friends: " + std::to_string(friends) + "\n";
  EXPECT_NE(out.str().find(counts), std::string::npos) << out.str();
  Automation automation(engine, out);
  EXPECT_TRUE(automation
                  .RunScript("animals expect " + std::to_string(foes) + "\nanimals expect " + std::to_string(friends) +
                             " friends\nanimals expect " + std::to_string(foes + friends) + " all\n")
                  .ok());

  // A wolf set on the player is listed as chasing it.
  Place("Hunter", 3, {0, 0, 6});
  engine.RunFrames(30);
  out.str("");
  ASSERT_TRUE(Automation(engine, out).RunScript("animals\n").ok());
  const std::size_t line = out.str().find("Hunter ");
  ASSERT_NE(line, std::string::npos) << out.str();
  const std::string hunter = out.str().substr(line, out.str().find('\n', line) - line);
  EXPECT_NE(hunter.find(" chasing "), std::string::npos) << hunter;
}

TEST_F(HuntCommandsTest, SlowmoOffKeepsAHeadShotFromSlowingTheGame) {
  const std::pair<std::string, std::string> cases[] = {{"on", "0.35"}, {"off", "1"}};
  for (const auto& [slowmo, timescale] : cases) {
    ASSERT_TRUE(Run("CareerMode", "store set int ActiveLevel 7\nslowmo " + slowmo + "\n").ok());
    Place("Wolf", 3, {0, 0, 9});
    // Every head shot would slow the game, not one in four.
    engine.FindIncludingInactive("Wolf/Head")->GetComponent<fps::NpcBodyPart>()->slowMotionChance = 1;
    auto result = Automation(engine, out).RunScript("kill Wolf headshot 10\nframes 2\ntimescale expect " + timescale +
                                                    " 0.001\nfield expect * FPSPlayer bulletTime " +
                                                    (slowmo == "on" ? "true" : "false") + "\n");
    EXPECT_TRUE(result.ok()) << "slowmo " << slowmo << ": " << result.message;
  }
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

TEST_F(HuntCommandsTest, TheBotsProfilesPlayAsTheirNamesSay) {
  // A deer straight behind the player: the skilled bot faces it at once, the newcomer turns at its
  // rate and holds fire through its reaction delay, the idle one neither turns nor shoots.
  struct Case {
    const char* profile;
    bool turnsAtOnce;
    bool shootsInHalfASecond;
  };
  for (const Case& c : {Case{"skilled", true, true}, Case{"newcomer", false, false}, Case{"idle", false, false}}) {
    SCOPED_TRACE(c.profile);
    auto result = Run("FreeMode", "store set float SelectedTime 600\nstore set float PlayerHealth 100000\n");
    ASSERT_TRUE(result.ok()) << result.message;
    game::GameManager::instance->OK();
    engine::GameObject& inner = *game::GameManager::instance->playerInner;
    ASSERT_TRUE(inner.activeInHierarchy());
    Place("Quarry", 0, inner.transform().TransformDirection({0, 0, -12}));
    auto& bot = inner.AddComponent<headless::HuntBot>();
    ASSERT_TRUE(bot.SetProfile(c.profile));
    auto& look = *inner.GetComponent<fps::FPSLook>();
    const float yaw = look.yaw();
    engine.Frame(1.0 / 60);  // the bot's first frame, as a new component's, may come only with the next
    if (bot.targetsPicked == 0) engine.Frame(1.0 / 60);
    ASSERT_EQ(bot.targetsPicked, c.profile == std::string("idle") ? 0 : 1);
    const float turned = std::abs(std::remainder(look.yaw() - yaw, 360.0f));
    if (c.turnsAtOnce) EXPECT_GT(turned, 90.0f);
    else EXPECT_LE(turned, bot.turnRate / 60 + 0.01f);
    for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60);
    EXPECT_EQ(bot.shotsFired > 0, c.shootsInHalfASecond);
  }
  EXPECT_FALSE(headless::HuntBot{}.SetProfile("expert"));
}

}  // namespace
