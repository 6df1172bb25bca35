// The daily reward calendar on the menu: the tiles drawn from "Day" and "Claim", the claim and its double,
// and the spin-availability line at the clock's readings.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "engine/core/LocalClock.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/StoredKeys.h"
#include "game/frontend/RewardSystem.h"
#include "scenes/GameScenes.h"

namespace {

namespace keys = game::keys;

// Scene loads rebuild the menu's objects, so the helpers look up the calendar and the spin line on
// each call instead of keeping pointers. The engine's store and clock outlive the loads and carry
// state from one visit to the next.
class DailyRewardTest : public ::testing::Test {
 protected:
  // Start is set to 1 so that the menu takes its first run as done and goes on to the weekday
  // check; the fixed Wednesday makes the stamped names predictable.
  DailyRewardTest() {
    std::string error;
    EXPECT_TRUE(scenes::RegisterGameScenes(engine, &error)) << error;
    engine.log().SetRecording(true);
    SetClock("2026-03-04 12:00");  // a Wednesday
    engine.store().SetInt(keys::Start, 1);
  }

  // The reading is tied to the engine's present unscaled time and then moved on by `fraction`,
  // which gives readings between whole seconds: "10:58:55" with 0.7 reads 10:58:55.7.
  void SetClock(const std::string& text, double fraction = 0) {
    engine::LocalDateTime when;
    ASSERT_TRUE(engine::LocalClock::Parse(text, when)) << text;
    const double now = engine.time().unscaledTime;
    engine.clock().Set(when, now);
    engine.clock().Advance(now + fraction);
  }
  std::string Today() { return engine.clock().Now().WeekdayName(); }

  void OpenMenu() {
    ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
    engine.RunFrames(2);
  }
  // The argument `true` takes in hidden objects; the calendar is hidden when the weekday has not
  // changed, and must still be found.
  game::RewardSystem& rewards() {
    auto* found = engine.FindObjectOfType<game::RewardSystem>(true);
    EXPECT_TRUE(found);
    return *found;
  }
  game::MainMenu1& line() {
    auto* found = engine.FindObjectOfType<game::MainMenu1>(true);
    EXPECT_TRUE(found);
    return *found;
  }
  /// One letter per tile: C claimed, P pulsing, - as the scene made it.
  std::string Tiles() {
    // A state that is none of the three known ones becomes '?', which matches no expected string
    // and so fails the comparison.
    std::string out;
    for (int i = 0; i < game::RewardSystem::kDays; ++i) {
      const std::string state = rewards().TileState(i);
      out += state == "claimed" ? 'C' : state == "pulsing" ? 'P' : state == "plain" ? '-' : '?';
    }
    return out;
  }
  int Coins() { return engine.store().GetInt(keys::Coins); }

  engine::Engine engine;
};

// Day is the index of today's tile and Claim tells whether it is taken. Day 3 marks tiles 0 to 2
// as claimed; tile 3 pulses with claim 0 and turns claimed with claim 1, which also disables the
// button.
TEST_F(DailyRewardTest, TheCalendarMarksThePastDaysAndPulsesTodayUntilClaimed) {
  struct Case {
    int day, claim;
    const char* tiles;
    bool claimable;
  };
  for (const Case& c : {Case{0, 0, "P------", true}, Case{3, 0, "CCCP---", true}, Case{3, 1, "CCCC---", false},
                        Case{0, 1, "C------", false}}) {
    SCOPED_TRACE("day " + std::to_string(c.day) + " claim " + std::to_string(c.claim));
    engine.store().SetInt(keys::Day, c.day);
    engine.store().SetInt(keys::Claim, c.claim);
    engine.store().SetString(keys::RewardDay, Today());  // no new weekday: the calendar stays put
    OpenMenu();
    EXPECT_FALSE(rewards().gameObject().activeSelf()) << "shown only on a new weekday";
    // The calendar is opened by hand because the stamp equals today and the menu left it closed.
    game::MainMenuScript::instance->OpenScreen("DailyReward");
    EXPECT_EQ(Tiles(), c.tiles);
    EXPECT_EQ(rewards().claimButton->interactable, c.claimable);
    EXPECT_EQ(engine.store().GetInt(keys::Day), c.day);
  }
}

// Day 5 stamped Tuesday moves to 6 when the menu opens on Wednesday, the last of the seven tiles.
// Its 1000 coins bring 50 to 1050, the doubling brings that to 2050, and the next weekday wraps
// the index to 0.
TEST_F(DailyRewardTest, AClaimOnTheLastDayPaysItsEntryAndTheNextWeekdayStartsTheWeekAgain) {
  engine.store().SetInt(keys::Day, 5);
  engine.store().SetString(keys::RewardDay, "Tuesday");
  engine.store().SetInt(keys::Coins, 50);
  OpenMenu();
  ASSERT_TRUE(rewards().gameObject().activeSelf()) << "a new weekday shows the calendar";
  ASSERT_EQ(engine.store().GetInt(keys::Day), 6);
  EXPECT_EQ(Tiles(), "CCCCCCP");
  rewards().claimButton->Click();
  EXPECT_EQ(Coins(), 1050);
  EXPECT_EQ(rewards().congratesText->text, "1000");
  EXPECT_TRUE(rewards().congratesPanel->activeSelf());
  // The weekday is stamped and Claim set, so opening the menu again on the same day neither moves
  // the index nor pays.
  EXPECT_EQ(engine.store().GetString(keys::RewardDay), "Wednesday");
  EXPECT_EQ(engine.store().GetInt(keys::Claim), 1);
  rewards().Claim();  // the button is still live under the card: the day pays once
  EXPECT_EQ(Coins(), 1050);

  // The doubled claim pays the day's amount again and the card then shows the balance.
  rewards().WatchAdToDoubleCoins();
  {
    // The seam's line; the ad manager may add its own lines after it.
    const auto& lines = engine.log().Recorded();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& line) {
      return line.text == "ad: rewarded video requested for DoubleCoinsReward";
    }));
  }
  // The reward is called directly in place of a watched video. It adds the day's 1000 once more,
  // and the card's text changes from the amount won to the whole balance.
  rewards().RewardDoubleCoins();
  EXPECT_EQ(Coins(), 2050);
  EXPECT_EQ(rewards().congratesText->text, "2050");
  EXPECT_EQ(rewards().coinsText->text, "2050");
  rewards().CloseCongrates();
  // The last tile is checked as claimed after the card is closed.
  EXPECT_EQ(Tiles(), "CCCCCCC");
  EXPECT_FALSE(rewards().claimButton->interactable);

  // Same weekday again: nothing moves. The next weekday: day 0, no tile marked.
  OpenMenu();
  EXPECT_EQ(engine.store().GetInt(keys::Day), 6);
  EXPECT_FALSE(rewards().gameObject().activeSelf());
  // Five minutes past midnight is enough: the check goes by the weekday's name, not by hours
  // elapsed.
  SetClock("2026-03-05 00:05");
  OpenMenu();
  EXPECT_EQ(engine.store().GetInt(keys::Day), 0);
  EXPECT_EQ(engine.store().GetInt(keys::Claim), 0);
  ASSERT_TRUE(rewards().gameObject().activeSelf());
  EXPECT_EQ(Tiles(), "P------");
  EXPECT_TRUE(rewards().claimButton->interactable);
}

// A separate engine is needed because the fixture's store already has Start set, which would skip
// the first-run set-up under test.
TEST_F(DailyRewardTest, AFreshStoreLeavesTheFirstRunToTheMenuAndShowsDayZero) {
  engine::Engine fresh;
  std::string error;
  ASSERT_TRUE(scenes::RegisterGameScenes(fresh, &error)) << error;
  ASSERT_TRUE(fresh.LoadSceneNow("MainMenu"));
  fresh.RunFrames(2);
  EXPECT_EQ(fresh.store().GetString(keys::Car(0)), "Unlocked") << "the menu's first-run set-up ran";
  EXPECT_FALSE(fresh.store().HasKey(keys::Day));
  // Searching without the flag that takes in hidden objects also shows that the calendar is on
  // display.
  auto* calendar = fresh.FindObjectOfType<game::RewardSystem>();
  ASSERT_TRUE(calendar);
  EXPECT_EQ(calendar->TileState(0), "pulsing");
}

// TimeSpin is in seconds since midnight, so 36000 is 10:00 and the next spin is due at 39600. At
// 10:20 the clock stands at 37200, which leaves 2400 seconds, written "0:40:0" without padding. A
// spin in hand shows "Available" whatever the time.
TEST_F(DailyRewardTest, TheSpinLineCountsDownTheHourAfterTheLastSpin) {
  OpenMenu();
  struct Case {
    int spins;
    float timeSpin;
    const char* clock;
    double fraction;
    const char* line;
  };
  for (const Case& c : {
           Case{1, 36000, "2026-03-04 10:20:00", 0, "Available"},
           Case{0, 36000, "2026-03-04 10:20:00", 0, "0:40:0"},
           Case{0, 36000, "2026-03-04 10:58:55", 0, "0:1:5"},
           Case{0, 36000, "2026-03-04 10:58:55", 0.7, "0:1:4"},
           Case{0, 36000, "2026-03-04 10:59:00", 0.4, "0:1:0"},    // r = 59.6 carries into the minute
           Case{0, 36000, "2026-03-04 10:00:00", 0.3, "0:59:59"},  // r = 3599.7 never reads 0:59:60
           Case{0, 36000, "2026-03-04 11:00:30", 0, "Available"},
           Case{0, 36000, "2026-03-05 09:00:00", 0, "Available"},  // a later day, before the recorded time
           Case{0, 0, "2026-03-04 00:30:00", 0, "0:30:0"},         // a fresh store before 01:00
           Case{0, 0, "2026-03-04 01:00:00", 0, "Available"},
           Case{0, 0, "2026-03-04 14:00:00", 0, "Available"},
       }) {
    SCOPED_TRACE(std::string(c.clock) + " +" + std::to_string(c.fraction));
    engine.store().SetInt(keys::Spin, c.spins);
    engine.store().SetFloat(keys::TimeSpin, c.timeSpin);
    SetClock(c.clock, c.fraction);
    // Calling Tick directly evaluates the line at exactly the clock set above; running frames
    // would move the time on and spoil the fractional cases.
    line().Tick();
    EXPECT_EQ(line().timeLeft->text, c.line);
    EXPECT_EQ(line().spinText->text, std::to_string(c.spins));
  }
}

// Sixty-one frames reach just past one second of game time, enough for one tick and too few for a
// second one.
TEST_F(DailyRewardTest, TheSpinLineTicksOncePerSecondOfGameTime) {
  engine.store().SetFloat(keys::TimeSpin, 36000);
  SetClock("2026-03-04 10:20:00");
  OpenMenu();
  EXPECT_EQ(line().timeLeft->text, "0:40:0");
  engine.RunFrames(61);
  EXPECT_EQ(line().timeLeft->text, "0:39:59");
}

// The scene holds just the line and a hidden panel, with no menu script to do the first-run work.
// The first load sets Start and leaves Day unwritten; the second finds Start set, moves Day from
// its default 0 to 1 and stamps the weekday.
TEST(MainMenu1Test, StandingAloneItMarksTheFirstRunAndRunsTheDailyCheck) {
  engine::Engine engine;
  engine.AddScene({"Menu", [](engine::Scene& scene) {
                     engine::GameObject& panel = scene.CreateObject("Calendar");
                     panel.SetActive(false);
                     scene.CreateObject("Line").AddComponent<game::MainMenu1>().dailyReward = panel;
                   }});
  engine::LocalDateTime when;
  ASSERT_TRUE(engine::LocalClock::Parse("2026-03-04 12:00", when));
  engine.clock().Set(when, 0);
  ASSERT_TRUE(engine.LoadSceneNow("Menu"));
  engine.RunFrames(1);
  EXPECT_EQ(engine.store().GetInt(keys::Start), 1);
  EXPECT_FALSE(engine.store().HasKey(keys::Day));
  // Find sees shown objects only, so a result here means the panel created hidden has been opened.
  EXPECT_TRUE(engine.Find("Calendar"));
  ASSERT_TRUE(engine.LoadSceneNow("Menu"));
  engine.RunFrames(1);
  EXPECT_EQ(engine.store().GetInt(keys::Day), 1);
  EXPECT_EQ(engine.store().GetString(keys::RewardDay), "Wednesday");
  EXPECT_TRUE(engine.Find("Calendar"));
}

}  // namespace
