// The rewarded slots and the reward dispatch: each reward type's grant and message, no network against
// no ad, and an earned reward that waits for its screen (across a scene change and a killed process).
#include <functional>

#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/modes/FreeModeManager.h"
#include "game/services/AdsFixture.h"
#include "support/TempFolder.h"

namespace ads_test {
namespace {

using game::AdmobManager;
namespace keys = game::keys;

/// A run in the game's scenes.
class GameRun : public AdsRun {
 public:
  using AdsRun::AdsRun;
  /// A match of `mode`, or the menu when it is empty.
  void Open(const std::string& mode) {
    // The mode and the time are stored before Start, so they are already there when the match
    // scene loads.
    if (!mode.empty()) {
      engine.store().SetString(keys::SelectedMode, mode);
      engine.store().SetFloat(keys::SelectedTime, 120);
    }
    Start(true, mode.empty() ? "MainMenu" : "GamePlay");
  }
  /// The player asks for a video for `type` and watches it to its end.
  void Watch(const std::string& type) {
    // Finishing the video does not close it: tests that need the screen free again call
    // CloseOnScreen themselves. The two frames give the earned reward time to be dispatched. A
    // failed ASSERT here leaves only this helper, and the calling test goes on.
    m().WatchAdBtnFunc(type);
    ASSERT_TRUE(net->FinishOnScreen()) << type;
    engine.RunFrames(2);
  }
  std::string Message() { return m().congrateText->text; }
  bool PanelUp() { return m().congratesPanel->activeSelf(); }
};

// One run per test. Tests that need several runs in one body create GameRun objects themselves.
class RewardTest : public ::testing::Test, public GameRun {};

TEST(RewardDispatchTest, EachRewardTypeCallsItsGrantAndSaysSo) {
  struct Case {
    const char* type;
    const char* mode;  // "" for the menu
    const char* message;
    std::function<bool(engine::Engine&)> granted;
  };
  // UnlockLevel and Revive have no state check, so only their message and panel are tested. For
  // Time, the match starts with 120 s and the grant adds 60; the bound of 170 lies below 180 to
  // allow for time already played, yet far above 120.
  const Case cases[] = {
      {"Coins", "", "Congrats You Get 500 Coins",
       [](engine::Engine& e) { return e.store().GetInt(keys::Coins) == 500; }},
      {"UnlockLevel", "", "Congrats Level Unlocked", [](engine::Engine&) { return true; }},
      {"SkipLevel", "CareerMode", "Congrats Level Skiped",
       [](engine::Engine&) { return game::GameManager::instance->careerMode_completePanel->activeSelf(); }},
      {"Time", "FreeMode", "Congrats You Get 60 Second",
       [](engine::Engine&) { return game::FreeModeManager::instance->selectedTime > 170; }},
      {"Revive", "FreeMode", "Congrats You have revived", [](engine::Engine&) { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // A new run for each case keeps one case's coins and waiting rewards out of the next.
    GameRun run;
    run.Open(c.mode);
    run.Watch(c.type);
    EXPECT_EQ(run.Message(), c.message);
    EXPECT_TRUE(run.PanelUp());
    EXPECT_TRUE(c.granted(run.engine));
    EXPECT_FALSE(AdmobManager::rewardOption.has_value());
    EXPECT_TRUE(run.m().earnedRewards().empty());
    EXPECT_FALSE(run.engine.store().HasKey(keys::EarnedAdRewards));
    // A stopped clock shows that the panel's closing does not hang on scaled time, which would
    // never advance here.
    run.engine.time().timeScale = 0;
    run.engine.RunSeconds(3.1);  // real seconds, whatever the time scale
    EXPECT_FALSE(run.PanelUp());
  }
}

TEST_F(RewardTest, ATypeWhoseScreenIsNotLiveWaitsAndOneOutsideTheRegistryGrantsNothing) {
  Open("");
  m().congrateText->text = "before";
  // The spin wheel's screen is not open: its earned rewards wait, with no message.
  for (const char* type : {"DoubleCoinsSpin", "FreeSpin"}) {
    Watch(type);
    net->CloseOnScreen();
    engine.RunFrames(2);
  }
  // Waiting rewards keep the order in which they were earned, and the store holds the same list
  // joined by commas.
  EXPECT_EQ(m().earnedRewards(), (std::vector<std::string>{"DoubleCoinsSpin", "FreeSpin"}));
  EXPECT_EQ(engine.store().GetString(keys::EarnedAdRewards), "DoubleCoinsSpin,FreeSpin");
  EXPECT_EQ(Message(), "before");
  EXPECT_FALSE(PanelUp());
  // Unlike a waiting type, an unknown one does open the panel, but it leaves the old text in place
  // and adds no coins.
  Watch("Bogus");
  EXPECT_EQ(Message(), "before");
  EXPECT_TRUE(PanelUp());
  EXPECT_EQ(engine.store().GetInt(keys::Coins), 0);
}

TEST_F(RewardTest, ClosingAVideoEarlyEarnsNothingAndTheTypeStaysPending) {
  Open("");
  m().WatchAdBtnFunc("Coins");
  ASSERT_TRUE(net->onScreen());
  // Closed after two seconds without FinishOnScreen, so the video never reaches the point where it
  // earns.
  engine.RunSeconds(2);
  net->CloseOnScreen();
  engine.RunFrames(3);
  EXPECT_EQ(engine.store().GetInt(keys::Coins), 0);
  EXPECT_EQ(AdmobManager::rewardOption, "Coins");
  EXPECT_EQ(Count("Rewarded ad closed."), 1);
}

TEST_F(RewardTest, NoNetworkKeepsThePendingTypeAndNoAdClearsIt) {
  for (const char* unit : {"house/rewarded-0", "house/rewarded-1", "house/rewarded-2", "house/rewarded-interstitial-0"})
    Rule(unit, FillRule::Fails);
  Open("");
  engine.application().internetReachability = engine::NetworkReachability::NotReachable;
  // A baseline, because requests may already have been logged during the start; the checks below
  // compare against it.
  const int asked = Count("Request Reward");
  m().WatchAdBtnFunc("Coins");
  EXPECT_TRUE(m().noAdsAvailable->activeSelf());
  EXPECT_EQ(AdmobManager::rewardOption, "Coins");
  EXPECT_EQ(Count("Request Reward"), asked);
  m().CloseNoAdsAvailable();
  engine.application().internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
  // The type is not passed again: this call goes on with the one left pending by the attempt
  // without network.
  m().ShowRewardBasedVideo();
  EXPECT_TRUE(m().noAdsAvailable->activeSelf());
  // An empty string, not an empty optional: a type with no ad to show is blanked, while a granted
  // reward leaves the option without a value, as the dispatch test checks.
  EXPECT_EQ(AdmobManager::rewardOption, "");
  EXPECT_EQ(Count("Request Reward"), asked + 1);
  EXPECT_EQ(Count("Loading the rewarded ad."), 2);
}

TEST_F(RewardTest, TheRewardedInterstitialServesWhenNoRewardedSlotIsReady) {
  for (const char* unit : {"house/rewarded-0", "house/rewarded-1", "house/rewarded-2"}) Rule(unit, FillRule::Fails);
  Open("");
  Watch("Coins");
  // With all three rewarded units failing, the interstitial is the last thing shown, and it leads
  // to the same grant and message.
  EXPECT_EQ(m().shownLog().back(), "rewarded-interstitial 0");
  EXPECT_EQ(engine.store().GetInt(keys::Coins), 500);
  EXPECT_EQ(Message(), "Congrats You Get 500 Coins");
}

TEST_F(RewardTest, AnEarnedRewardWaitsForItsScreenAcrossASceneChange) {
  Open("FreeMode");
  Watch("Coins");  // the menu's coins, earned in a match
  EXPECT_EQ(m().earnedRewards(), std::vector<std::string>{"Coins"});
  EXPECT_EQ(engine.store().GetInt(keys::Coins), 0);
  net->CloseOnScreen();
  // Loading the menu brings up the screen that can take the coins, and the waiting reward is paid
  // without another video.
  ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
  engine.RunSeconds(0.5);
  EXPECT_EQ(engine.store().GetInt(keys::Coins), 500);
  EXPECT_TRUE(m().earnedRewards().empty());
  EXPECT_FALSE(engine.store().HasKey(keys::EarnedAdRewards));
  EXPECT_EQ(Message(), "Congrats You Get 500 Coins");
  // A further second would expose a repeated grant, which would bring the total to 1000.
  engine.RunSeconds(1);
  EXPECT_EQ(engine.store().GetInt(keys::Coins), 500);
}

TEST(RewardAcrossRunsTest, ARewardEarnedBeforeTheProcessDiesIsGrantedOnceAtTheNextStart) {
  // The folder is declared outside the runs so that it outlives them all, and with memoryStore off
  // the store's contents pass through it from one run to the next.
  test_support::TempFolder folder;
  engine::EngineOptions options;
  options.appFolder = folder.path();
  options.memoryStore = false;
  {
    GameRun run(options);
    run.Open("FreeMode");
    run.Watch("Coins");
    // The reward must be in the store as soon as it is earned, because a killed process gets no
    // later chance to save it.
    EXPECT_EQ(run.engine.store().GetString(keys::EarnedAdRewards), "Coins");
  }  // killed: nothing more happens in this run
  // The first start pays the 500 coins and removes the key. The second must still find 500, where
  // a second payment would show 1000.
  for (int start = 0; start < 2; ++start) {
    GameRun run(options);
    run.Open("");
    run.engine.RunSeconds(0.5);
    EXPECT_EQ(run.engine.store().GetInt(keys::Coins), 500) << "start " << start;
    EXPECT_FALSE(run.engine.store().HasKey(keys::EarnedAdRewards));
  }
}

}  // namespace
}  // namespace ads_test
