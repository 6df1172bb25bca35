// The match controller in the real gameplay scene: mode switch-on, health bar, coins, pause, the result
// flows and the kill popups.
#include <gtest/gtest.h>

#include "engine/render/TextMesh.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/ScoreMove.h"
#include "game/modes/LevelManager.h"
#include "game/modes/TDMMode.h"
#include "packages/fps/FPSPlayer.h"
#include "scenes/GameScenes.h"
#include "scenes/content/Content.h"

namespace {

using engine::GameObject;
using game::GameManager;

// Each test gets its own engine, so the stored values and the recorded log start fresh per test.
// Within one test they outlive scene loads, which lets a test start several matches in a row and
// see what an earlier one left in the store.
class GameManagerTest : public ::testing::Test {
 protected:
  GameManagerTest() {
    // EXPECT is used because ASSERT macros return from a void function, so they cannot stand in a
    // constructor, nor in StartMatch and the other value-returning helpers below.
    EXPECT_TRUE(scenes::RegisterGameScenes(engine));
    engine.log().SetRecording(true);
  }

  /// Writes the menu's hand-over keys and starts the gameplay scene.
  GameManager& StartMatch(const std::string& mode) {
    // The key has to be written before the load, since the match takes its mode from the store as
    // the scene starts. A second call replaces the scene, so a reference returned by an earlier
    // call must not be used after it.
    store().SetString("SelectedMode", mode);
    EXPECT_TRUE(engine.LoadSceneNow("GamePlay"));
    engine.RunFrames(1);
    EXPECT_TRUE(GameManager::instance);
    return *GameManager::instance;
  }

  engine::SavedData& store() { return engine.store(); }
  GameObject* Object(const std::string& path) { return engine.FindIncludingInactive(path); }
  // An object counts as active only when its parents are active too. A path that finds nothing
  // fails the test by itself, so EXPECT_FALSE(Active(...)) cannot pass on a mistyped path.
  bool Active(const std::string& path) {
    GameObject* o = Object(path);
    EXPECT_NE(o, nullptr) << path;
    return o && o->activeInHierarchy();
  }
  // A missing object or text component fails the test and yields an empty string, so the caller
  // can go on without a null access.
  std::string Label(const std::string& path) {
    GameObject* o = Object(path);
    auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
    EXPECT_NE(text, nullptr) << path;
    return text ? text->text : "";
  }
  float HealthFill() {
    return Object("Canvas/HUD/HealthBarBack/HealthBar")->GetComponent<engine::Image>()->fillAmount();
  }

  engine::Engine engine;
};

TEST_F(GameManagerTest, EachModeSwitchesOnItsRootAndHudOnly) {
  struct Case {
    std::string mode;
    const char* root;  // nullptr: none
    const char* hud;
  };
  // The last two cases fix the fallback: an empty name and a name in the wrong case both switch
  // nothing on, so the mode match is exact and case-sensitive.
  const std::vector<Case> cases = {{"CareerMode", "Modes/Levels_CareerModeObj", "Canvas/HUD/CareerHud"},
                                   {"FreeMode", "Modes/FreeModeObj", "Canvas/HUD/FreeHud"},
                                   {"TDMMode", "Modes/TDMModeObj", "Canvas/HUD/TdmHud"},
                                   {"", nullptr, nullptr},
                                   {"careermode", nullptr, nullptr}};
  const std::vector<std::string> roots = {"Modes/Levels_CareerModeObj", "Modes/FreeModeObj",  "Modes/TDMModeObj",
                                          "Canvas/HUD/CareerHud",       "Canvas/HUD/FreeHud", "Canvas/HUD/TdmHud"};
  for (const auto& c : cases) {
    SCOPED_TRACE("mode '" + c.mode + "'");
    GameManager& gm = StartMatch(c.mode);
    EXPECT_EQ(GameManager::mode, c.mode);
    for (const auto& path : roots) {
      // The null checks must come first, because comparing a std::string with a null char pointer
      // is undefined. For the two cases without a mode, expected is therefore false for all six
      // paths.
      bool expected = (c.root && path == c.root) || (c.hud && path == c.hud);
      EXPECT_EQ(Active(path), expected) << path;
    }
    EXPECT_TRUE(engine.log().Contains("Mode is " + c.mode));
    EXPECT_EQ(gm.scoreText3dList.size(), 6u);  // the popup pool exists in every mode
    gm.OK();                                   // with no mode, OK does nothing and must not fail
  }
}

TEST_F(GameManagerTest, CareerLevelLabelShowsTheStoredIndex) {
  // The label prints the zero-based index unchanged, so the first level reads "Level No :0", not
  // 1.
  for (int level : {0, 7, 14}) {
    store().SetInt("ActiveLevel", level);
    StartMatch("CareerMode");
    EXPECT_EQ(Label("Canvas/HUD/CareerHud/LevelNoText"), "Level No :" + std::to_string(level));
  }
}

TEST_F(GameManagerTest, NextAdvancesTheLevelAndWrapsToOne) {
  // An index below the last goes up by one. The last index, 14, and anything beyond it, such as
  // 20, go to 1 rather than 0, so Next never leads back to level 0.
  const std::vector<std::pair<int, int>> cases = {{0, 1}, {13, 14}, {14, 1}, {20, 1}};
  for (auto [from, to] : cases) {
    store().SetInt("ActiveLevel", from);
    // A Ref is needed here instead of a plain reference: it turns false once its object is
    // destroyed, which is how the check below tells a new scene from the old one.
    engine::Ref<GameManager> gm = &StartMatch("CareerMode");
    gm->NextBtnFunc();
    // The new index is stored inside the call, while the scene load waits for the next frame. That
    // order lets the new match read the advanced level.
    EXPECT_EQ(store().GetInt("ActiveLevel"), to) << "from " << from;
    engine.RunFrames(1);
    EXPECT_EQ(engine.activeSceneName(), "GamePlay");
    EXPECT_FALSE(gm) << "the scene was loaded anew";
    EXPECT_TRUE(GameManager::instance);
  }
}

TEST_F(GameManagerTest, CompletionUnlocksTheNextLevelUpToTheCeiling) {
  struct Case {
    int unlocked, active, expected;
  };
  // The unlock count rises by one whichever level was played, so 5 becomes 6 at level 0. It stops
  // at the level count, as 15 stays 15, and an active index past the last level, 15 here, unlocks
  // nothing.
  for (Case c : std::vector<Case>{{5, 0, 6}, {15, 3, 15}, {14, 14, 15}, {0, 0, 1}, {3, 15, 3}}) {
    store().SetInt("UnlockedLevel", c.unlocked);
    store().SetInt("ActiveLevel", c.active);
    StartMatch("CareerMode").LevelCompleteFunc();
    EXPECT_EQ(store().GetInt("UnlockedLevel"), c.expected) << c.unlocked << " at level " << c.active;
    EXPECT_TRUE(Active("Canvas/CompletePanel"));
  }
}

TEST_F(GameManagerTest, TheLevelCountIsTheContentsNotAFixedNumber) {
  EXPECT_EQ(StartMatch("CareerMode").levelCount, scenes::Content::kCareerLevels) << "levels.json's entries";
  // With fewer levels the last one wraps and stops unlocking at once.
  store().SetInt("ActiveLevel", 2);
  store().SetInt("UnlockedLevel", 3);
  GameManager& gm = StartMatch("CareerMode");
  // The count is read when a method is called, so changing it on the running manager takes effect
  // at once. With 3 levels, index 2 is the last and 3 is the unlock ceiling, so completion leaves
  // 3 and Next goes to 1.
  gm.levelCount = 3;
  gm.LevelCompleteFunc();
  EXPECT_EQ(store().GetInt("UnlockedLevel"), 3);
  gm.NextBtnFunc();
  EXPECT_EQ(store().GetInt("ActiveLevel"), 1);
}

TEST_F(GameManagerTest, FreshStoreWritesFullHealthAndTheBarFollowsHits) {
  // The default is written only when the key is absent, so the rest of the test means nothing if
  // the store already holds one.
  ASSERT_FALSE(store().HasKey("PlayerHealth"));
  GameManager& gm = StartMatch("CareerMode");
  EXPECT_FLOAT_EQ(store().GetFloat("PlayerHealth"), 100);
  EXPECT_FLOAT_EQ(HealthFill(), 1.0f);
  EXPECT_FLOAT_EQ(Object("Player/PlayerInner")->GetComponent<fps::FPSPlayer>()->hitPoints, 100);
  // The bar shows health divided by the full health of the match: 37.5 / 100 gives 0.375 here, and
  // 75 / 150 gives 0.5 in the second match.
  gm.UpdatePlayersHealth(37.5f);
  EXPECT_FLOAT_EQ(HealthFill(), 0.375f);
  EXPECT_FLOAT_EQ(gm.rawValue, 37.5f);

  // A stored full health is used as it is, and never rewritten.
  store().SetFloat("PlayerHealth", 150);
  GameManager& again = StartMatch("FreeMode");
  EXPECT_FLOAT_EQ(again.max, 150);
  again.UpdatePlayersHealth(75);
  EXPECT_FLOAT_EQ(HealthFill(), 0.5f);
  EXPECT_FLOAT_EQ(store().GetFloat("PlayerHealth"), 150);
}

TEST_F(GameManagerTest, PauseHoldsTheCompletionDelayUntilResume) {
  GameManager& gm = StartMatch("CareerMode");
  gm.levelCompleteChechFunc();
  EXPECT_FALSE(Active("Canvas/HUD/PauseBtn"));
  // The completion delay runs on game time. One second passes before the pause, the five paused
  // seconds count for nothing, and 0.9 more makes 1.9 with no panel yet. A further 0.2 makes 2.1,
  // and the panel is up.
  engine.RunSeconds(1);
  gm.PauseBtnFunc();
  EXPECT_EQ(engine.time().timeScale, 0);
  EXPECT_TRUE(Active("Canvas/PausePanel"));
  EXPECT_TRUE(engine.log().Contains("ad: interstitial requested"));
  engine.RunSeconds(5);
  EXPECT_FALSE(Active("Canvas/CompletePanel"));
  gm.ResumeBtnFunc();
  EXPECT_TRUE(Active("Canvas/HUD/PauseBtn")) << "resume shows the pause control again";
  engine.RunSeconds(0.9);
  EXPECT_FALSE(Active("Canvas/CompletePanel"));
  engine.RunSeconds(0.2);
  EXPECT_TRUE(Active("Canvas/CompletePanel"));
  EXPECT_TRUE(engine.log().Contains("Print Show complete ad"));
  EXPECT_TRUE(engine.log().Contains("analytics: LevelComplete ModeName=CareerMode"));
}

TEST_F(GameManagerTest, PauseHoldsTheSoundAndResumeLetsItGoOn) {
  GameManager& gm = StartMatch("FreeMode");
  // The cast is to a reference, so a different backend throws and fails the test instead of giving
  // a null pointer.
  auto& backend = dynamic_cast<engine::NullAudioBackend&>(engine.audio().backend());
  // Music must be playing first, otherwise its silence after the pause would prove nothing.
  ASSERT_TRUE(backend.IsAudible("Music"));
  const int pausedBefore = backend.Count(engine::AudioCallKind::Paused);
  gm.PauseBtnFunc();
  // The pause flag reaches the backend during a frame, so the backend is checked only after one
  // has run.
  engine.RunFrames(1);
  EXPECT_TRUE(engine.audio().pause);
  EXPECT_FALSE(backend.IsAudible("Music")) << "the pause reaches the audio system";
  EXPECT_GT(backend.Count(engine::AudioCallKind::Paused), pausedBefore);
  gm.ResumeBtnFunc();
  engine.RunFrames(1);
  EXPECT_FALSE(engine.audio().pause);
  EXPECT_TRUE(backend.IsAudible("Music")) << "resume lets the music go on";

  // A match left while paused leaves no silence behind.
  gm.PauseBtnFunc();
  engine.RunFrames(1);
  ASSERT_TRUE(engine.audio().pause);
  ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
  // No frame runs between the load and this check, so the flag has to be cleared by the scene
  // change itself.
  EXPECT_FALSE(engine.audio().pause);
}

TEST_F(GameManagerTest, FailureShowsTheFailPanelAfterAQuarterSecond) {
  GameManager& gm = StartMatch("CareerMode");
  gm.LevelFailChechFunc();
  engine.RunSeconds(0.2);
  EXPECT_FALSE(Active("Canvas/FailPanel"));
  engine.RunSeconds(0.1);
  EXPECT_TRUE(Active("Canvas/FailPanel"));
  EXPECT_TRUE(engine.log().Contains("analytics: LevelFailed ModeName=CareerMode"));

  // The revive hides it, restores the player and leaves the pause control hidden.
  gm.UpdatePlayersHealth(10);
  gm.Revive();
  EXPECT_FALSE(Active("Canvas/FailPanel"));
  EXPECT_FLOAT_EQ(HealthFill(), 1.0f);
  EXPECT_FALSE(Active("Canvas/HUD/PauseBtn"));
  EXPECT_EQ(Object("Player/PlayerInner")->GetComponent<fps::FPSPlayer>()->startUpCount, 1);
}

TEST_F(GameManagerTest, WinLossShowsTheHeadlineOfTheWinner) {
  struct Case {
    std::string winner;
    bool win, lose;
  };
  // A winner that is neither side still opens the panel with scores and coins, but shows no
  // headline.
  for (const Case& c : std::vector<Case>{{"Player", true, false}, {"Enemy", false, true}, {"Nobody", false, false}}) {
    store().SetInt("Coins", 420);
    GameManager& gm = StartMatch("TDMMode");
    // The scores belong to the mode object of the current scene, so they are set after each start.
    // The panel copies them when TDM_Win_Loss runs.
    game::TDMMode::instance->player_friendsScore = 30;
    game::TDMMode::instance->enemyScore = 12;
    gm.TDM_Win_Loss(c.winner);
    EXPECT_TRUE(Active("Canvas/WinLossPanel")) << c.winner;
    EXPECT_EQ(Active("Canvas/WinLossPanel/Card/YouWin"), c.win) << c.winner;
    EXPECT_EQ(Active("Canvas/WinLossPanel/Card/YouLose"), c.lose) << c.winner;
    EXPECT_EQ(Label("Canvas/WinLossPanel/Card/PlayerScoreText"), "30");
    EXPECT_EQ(Label("Canvas/WinLossPanel/Card/EnemyScoreText"), "12");
    EXPECT_EQ(Label("Canvas/WinLossPanel/Card/CoinsText"), "420");
  }
}

TEST_F(GameManagerTest, KillCoinsReachTheStoreAndResultPanelsButNotTheHudLabel) {
  store().SetInt("Coins", 1000);
  GameManager& gm = StartMatch("FreeMode");
  EXPECT_EQ(Label("Canvas/HUD/CoinsText"), "1000");
  // The third argument is the amount added to the store, and the text is only what the popup
  // shows: 1000 + 200 + 50 gives 1250. The HUD label keeps the value it had at the start of the
  // match.
  gm.ScoreFloat({1, 0, 5}, "+200", 200);
  gm.ScoreFloat({1, 0, 5}, "+50", 50);
  EXPECT_EQ(store().GetInt("Coins"), 1250);
  EXPECT_EQ(Label("Canvas/HUD/CoinsText"), "1000");
  gm.TimeUpFunc();
  EXPECT_EQ(Label("Canvas/TimeUpPanel/Card/TotalEarningsText"), "1250");
  EXPECT_TRUE(Active("Canvas/TimeUpPanel"));
  EXPECT_TRUE(Active("CompleteCam"));

  gm.UpdateCash(-250);  // the scene control refreshes the label
  EXPECT_EQ(store().GetInt("Coins"), 1000);
  EXPECT_EQ(Label("Canvas/HUD/CoinsText"), "1000");
}

TEST_F(GameManagerTest, SevenQuickKillsReuseTheLastPopup) {
  GameManager& gm = StartMatch("CareerMode");
  // The pool holds six popups. Kills one to six take a slot each, and the seventh overwrites the
  // last, so "+6" gives way to "+7". Coins are still added for all seven: 1 + 2 + ... + 7 = 28.
  for (int i = 1; i <= 7; ++i) gm.ScoreFloat({0, 0, 10}, "+" + std::to_string(i), i);
  EXPECT_EQ(store().GetInt("Coins"), 28);
  ASSERT_EQ(gm.scoreText3dList.size(), 6u);
  const std::vector<std::string> texts = {"+1", "+2", "+3", "+4", "+5", "+7"};
  for (std::size_t i = 0; i < 6; ++i) {
    GameObject& popup = *gm.scoreText3dList[i];
    EXPECT_TRUE(popup.activeSelf());
    EXPECT_EQ(popup.GetComponent<engine::TextMesh>()->text, texts[i]);
  }
  engine.RunSeconds(1.0);
  gm.PauseBtnFunc();
  // The position is copied, so it can be compared after the pause and again once the popups are
  // gone.
  engine::Vec3 held = gm.scoreText3dList[0]->transform().position();
  engine.RunSeconds(3);
  EXPECT_TRUE(gm.scoreText3dList[0]->activeSelf()) << "a pause holds popups on screen";
  EXPECT_FLOAT_EQ(gm.scoreText3dList[0]->transform().position().y, held.y) << "and in place";
  gm.ResumeBtnFunc();
  // Popups live on game time: 1.0 second before the pause and 1.1 after it are enough to hide all
  // six, while the three paused seconds do not count.
  engine.RunSeconds(1.1);
  for (const auto& popup : gm.scoreText3dList) EXPECT_FALSE(popup->activeSelf());
  EXPECT_GT(held.y, 0.0f) << "popups rise while showing";
}

TEST_F(GameManagerTest, SelectedCarAppearsAfterOneSecondOfGameTime) {
  store().SetInt("SelectedCar", 3);
  GameManager& gm = StartMatch("FreeMode");
  // Until the car appears, the tracked position is the player object. It then moves to the car's
  // ExitPoint, together with the car becoming active.
  EXPECT_EQ(gm.playerPosition.Get(), Object("Player"));
  engine.RunSeconds(0.9);
  EXPECT_FALSE(Active("Cars/Car3"));
  engine.RunSeconds(0.2);
  EXPECT_TRUE(Active("Cars/Car3"));
  EXPECT_FALSE(Active("Cars/Car0"));
  EXPECT_EQ(gm.playerPosition.Get(), Object("Cars/Car3/ExitPoint"));

  // A car index with no slot is reported, not a crash.
  store().SetInt("SelectedCar", 9);
  StartMatch("FreeMode");
  engine.RunSeconds(1.2);
  EXPECT_TRUE(engine.log().Contains("no car for SelectedCar 9"));
}

TEST_F(GameManagerTest, SkipLevelCompletesTheCareerLevelAtOnce) {
  store().SetInt("UnlockedLevel", 4);
  store().SetInt("ActiveLevel", 3);
  GameManager& gm = StartMatch("CareerMode");
  gm.LevelFailChechFunc();
  // Half a second is past the quarter-second delay of the fail panel, so the panel is open and
  // SkipLevel has something to hide.
  engine.RunSeconds(0.5);
  gm.SkipLevel();
  EXPECT_FALSE(Active("Canvas/FailPanel"));
  EXPECT_TRUE(Active("Canvas/CompletePanel"));
  EXPECT_EQ(store().GetInt("UnlockedLevel"), 5);
  // The skip opens the complete panel without the delay and logs no completion event, unlike the
  // route through levelCompleteChechFunc. The unlock from 4 to 5 is the same.
  EXPECT_FALSE(engine.log().Contains("analytics: LevelComplete"));

  // Outside the career it changes nothing.
  GameManager& free = StartMatch("FreeMode");
  free.SkipLevel();
  EXPECT_FALSE(Active("Canvas/CompletePanel"));
  EXPECT_EQ(store().GetInt("UnlockedLevel"), 5);
}

TEST_F(GameManagerTest, ButtonsLeaveRetryAndRate) {
  GameManager& gm = StartMatch("TDMMode");
  gm.Revive();  // the team match revives by itself: nothing changes
  EXPECT_FALSE(Active("Canvas/PlayerDiePanel"));
  gm.RateUs();
  // This stops the test before the index below reads from an empty list.
  ASSERT_EQ(engine.application().openedUrls.size(), 1u);
  EXPECT_EQ(engine.application().openedUrls[0],
            gm.storeAddress + "/store/apps/details?id=" + engine.application().identifier);
  gm.ShootLeft();
  EXPECT_TRUE(engine.log().Contains("shoot"));

  gm.PauseBtnFunc();
  gm.RetryBtnFunc();
  engine.RunFrames(1);
  EXPECT_EQ(engine.activeSceneName(), "GamePlay");
  EXPECT_EQ(engine.time().timeScale, 1) << "a new match starts unpaused";
  // The instance is fetched again because the retry replaced the scene, and gm referred to the
  // manager of the old one.
  GameManager::instance->MainMenuBtnFunc();
  engine.RunFrames(1);
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
  // The static instance must be empty once the gameplay scene is gone, so code in the menu does
  // not find a manager from the finished match.
  EXPECT_FALSE(GameManager::instance);
}

}  // namespace
