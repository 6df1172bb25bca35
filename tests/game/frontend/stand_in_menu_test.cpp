// The stand-in menu's mode buttons start a playable match of their mode.
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "scenes/GameScenes.h"

namespace {

TEST(StandInMenuTest, EachModeButtonStartsAMatchThatIsNotOverAtOnce) {
  struct Case {
    const char* button;
    const char* mode;
    const char* runningPanel;  // hidden while the match runs
  };
  for (const Case& c : {Case{"Canvas/CareerBtn", "CareerMode", "Canvas/FailPanel"},
                        Case{"Canvas/FreeBtn", "FreeMode", "Canvas/TimeUpPanel"},
                        Case{"Canvas/TDMBtn", "TDMMode", "Canvas/WinLossPanel"}}) {
    engine::Engine engine;
    std::string error;
    ASSERT_TRUE(scenes::RegisterGameScenes(engine, &error)) << error;
    ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
    engine.RunFrames(1);
    engine.Find(c.button)->GetComponent<engine::Button>()->Click();
    engine.RunFrames(2);
    ASSERT_EQ(engine.activeSceneName(), "GamePlay") << c.button;
    EXPECT_EQ(engine.store().GetString("SelectedMode"), c.mode);
    engine.RunSeconds(2);
    EXPECT_FALSE(engine.Find(c.runningPanel)) << c.button << ": the match ended at once";
  }
}

}  // namespace
