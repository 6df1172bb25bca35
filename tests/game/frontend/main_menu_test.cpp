// The menu scene: every screen driven through its buttons, the shops' purchases, and the keys it leaves
// for the match.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/LocalClock.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/MainMenuScript.h"
#include "scenes/GameScenes.h"

namespace {

class MainMenuTest : public ::testing::Test {
 protected:
  MainMenuTest() {
    std::string error;
    EXPECT_TRUE(scenes::RegisterGameScenes(engine, &error)) << error;
    engine.log().SetRecording(true);
  }

  void OpenMenu() {
    ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
    engine.RunFrames(1);
  }
  engine::GameObject& Object(const std::string& path) {
    engine::GameObject* found = engine.Find(path);
    EXPECT_TRUE(found) << path;
    return *found;
  }
  engine::Button& ButtonAt(const std::string& path) { return *Object(path).GetComponent<engine::Button>(); }
  void Tap(const std::string& path) { ButtonAt(path).Click(); }
  std::string TextAt(const std::string& path) { return Object(path).GetComponent<engine::Text>()->text; }
  bool Shown(const std::string& path) { return Object(path).activeInHierarchy(); }
  game::MainMenuScript& menu() { return *game::MainMenuScript::instance; }
  int Logged(const std::string& text) {
    int n = 0;
    for (const auto& line : engine.log().Recorded())
      if (line.text.find(text) != std::string::npos) ++n;
    return n;
  }
  void SetDay(int year, int month, int day) {
    engine::LocalDateTime when;
    ASSERT_TRUE(engine::LocalClock::Parse(
        std::to_string(year) + "-" + (month < 10 ? "0" : "") + std::to_string(month) + "-" + (day < 10 ? "0" : "") +
            std::to_string(day) + " 12:00",
        when));
    engine.clock().Set(when, engine.time().unscaledTime);
  }

  engine::Engine engine;
};

TEST_F(MainMenuTest, EachModeWalkedThroughTheButtonsStartsAMatchThatIsNotOverAtOnce) {
  struct Case {
    const char* modeButton;
    const char* mode;
    const char* runningPanel;  // hidden while the match runs
  };
  for (const Case& c : {Case{"CareerBtn", "CareerMode", "Canvas/FailPanel"},
                        Case{"FreeBtn", "FreeMode", "Canvas/TimeUpPanel"},
                        Case{"TDMBtn", "TDMMode", "Canvas/WinLossPanel"}}) {
    engine::Engine fresh;
    std::string error;
    ASSERT_TRUE(scenes::RegisterGameScenes(fresh, &error)) << error;
    ASSERT_TRUE(fresh.LoadSceneNow("MainMenu"));
    fresh.RunFrames(1);
    auto tap = [&](const std::string& path) {
      engine::GameObject* object = fresh.Find(path);
      ASSERT_TRUE(object && object->activeInHierarchy()) << c.mode << ": " << path;
      object->GetComponent<engine::Button>()->Click();
    };
    tap("Canvas/MainScreen/PlayBtn");
    tap(std::string("Canvas/ModeSelection/") + c.modeButton);
    tap("Canvas/ModeSelection/PlayBtn");
    if (std::string(c.mode) == "CareerMode") {
      tap("Canvas/LevelSelection/Level1");
      tap("Canvas/LevelSelection/PlayBtn");
    } else if (std::string(c.mode) == "FreeMode") {
      tap("Canvas/TimeSelection/StartBtn");
    }
    tap("Canvas/WeaponSelection/GunScreen/Details/PlayBtn");
    tap("Canvas/CarSelection/Details/SelectBtn");
    fresh.RunSeconds(2.4);
    EXPECT_EQ(fresh.activeSceneName(), "MainMenu") << c.mode << ": the hand-over waits 2.5 s";
    fresh.RunSeconds(3);
    ASSERT_EQ(fresh.activeSceneName(), "GamePlay") << c.mode;
    EXPECT_EQ(fresh.store().GetString("SelectedMode"), c.mode);
    EXPECT_EQ(fresh.store().GetInt("SelectedWeapon"), 1);
    fresh.RunSeconds(2);
    EXPECT_FALSE(fresh.Find(c.runningPanel)) << c.mode << ": the match ended at once";
  }
}

}  // namespace
