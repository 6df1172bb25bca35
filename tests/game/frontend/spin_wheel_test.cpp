// The menu's spin wheel: the free-spin countdown on the time of day, the spins granted when the hour is
// over or the day has rolled past the recorded time, and the turn that lands a start value on the same
// prize at any frame rate, read by the pointer's trigger.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "engine/core/LocalClock.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/StoredKeys.h"
#include "game/frontend/MainMenuScript.h"
#include "game/frontend/SpinWheel.h"
#include "scenes/GameScenes.h"

namespace {

namespace keys = game::keys;

class SpinWheelTest : public ::testing::Test {
 protected:
  SpinWheelTest() {
    game::SpinWheel::isGetSpin = false;  // a fresh app run
    std::string error;
    EXPECT_TRUE(scenes::RegisterGameScenes(engine, &error)) << error;
    engine.log().SetRecording(true);
    engine.store().SetInt(keys::Start, 1);
  }

  void SetClock(const std::string& text) {
    engine::LocalDateTime when;
    ASSERT_TRUE(engine::LocalClock::Parse(text, when)) << text;
    engine.clock().Set(when, engine.time().unscaledTime);
    engine.store().SetString(keys::RewardDay, when.WeekdayName());  // no calendar in the way
  }
  /// The menu entered afresh and the wheel's panel opened.
  void OpenWheel() {
    ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
    engine.RunFrames(2);
    game::MainMenuScript::instance->OpenScreen("SpinWheel");
    engine.RunFrames(1);
  }
  void ClosePanel() {
    game::MainMenuScript::instance->Back();
    engine.RunFrames(1);
  }
  game::SpinWheel& wheel() {
    auto* found = engine.FindObjectOfType<game::SpinWheel>(true);
    EXPECT_TRUE(found);
    return *found;
  }
  int Spins() { return engine.store().GetInt(keys::Spin); }
  bool CountdownShown() { return wheel().timeMainText->activeSelf(); }
  std::string Countdown() { return wheel().timeLeft->text; }
  bool SpinButtonShown() { return wheel().spinButton->activeSelf(); }
  /// Runs frames until the prize is paid (at most 20 s of them).
  void RunUntilPaid(double step = 1.0 / 60) {
    for (int i = 0; i < 20 / step && wheel().busy(); ++i) engine.RunFrames(1, step);
    ASSERT_FALSE(wheel().busy());
  }

  engine::Engine engine;
};

TEST_F(SpinWheelTest, AFreshStoreGetsItsSpinAtOnceInTheAfternoonAndCountsDownToOneJustAfterMidnight) {
  SetClock("2026-03-04 14:00");
  OpenWheel();
  EXPECT_EQ(Spins(), 1);
  EXPECT_TRUE(SpinButtonShown());
  EXPECT_FALSE(wheel().otherPanel->activeSelf());
  EXPECT_FALSE(CountdownShown());
  engine.RunFrames(130);
  EXPECT_EQ(Spins(), 1) << "the countdown stopped with a spin held";

  engine::Engine& e = engine;
  e.store().SetInt(keys::Spin, 0);
  game::SpinWheel::isGetSpin = false;
  SetClock("2026-03-05 00:30");
  OpenWheel();
  EXPECT_EQ(Spins(), 0);
  EXPECT_EQ(Countdown(), "0:30:0");
  EXPECT_TRUE(CountdownShown());
  EXPECT_FALSE(SpinButtonShown());
  EXPECT_TRUE(wheel().otherPanel->activeSelf());
}

TEST_F(SpinWheelTest, TheCountdownFromTenOClockGrantsTheSpinAtEleven) {
  engine.store().SetFloat(keys::TimeSpin, 36000);
  SetClock("2026-03-04 10:00:01");
  OpenWheel();
  EXPECT_EQ(Countdown(), "0:59:59");
  SetClock("2026-03-04 10:59:58");
  engine.RunFrames(61);
  EXPECT_EQ(Countdown(), "0:0:1");
  EXPECT_EQ(Spins(), 0);
  engine.RunFrames(125);  // the ticks reach 11:00:00
  EXPECT_EQ(Spins(), 1);
  EXPECT_TRUE(SpinButtonShown());
  EXPECT_FALSE(CountdownShown());
}

TEST_F(SpinWheelTest, ASpinRecordsTheCountdownsLastTickNotTheClockAtTheTap) {
  engine.store().SetInt(keys::Spin, 1);
  engine.store().SetFloat(keys::TimeSpin, 30000);
  SetClock("2026-03-04 10:00");
  OpenWheel();  // a spin is held: the routine ticks once at 10:00 and ends
  SetClock("2026-03-04 10:20");
  engine.RunFrames(5);
  wheel().spinButton->GetComponent<engine::Button>()->Click();
  EXPECT_NEAR(engine.store().GetFloat(keys::TimeSpin), 36000, 0.1);  // 10:00, not 10:20
  EXPECT_EQ(Spins(), 0);
  EXPECT_FALSE(wheel().spinButton->GetComponent<engine::Button>()->interactable);
  EXPECT_FALSE(wheel().backButton->activeSelf());
  wheel().SpinWheelClick();  // a second tap while it turns spends nothing
  EXPECT_EQ(Spins(), 0);

  // After the prize with no spin left: the offer, and the countdown to 11:00 at once.
  RunUntilPaid();
  EXPECT_TRUE(wheel().congratePanel->activeSelf());
  EXPECT_TRUE(wheel().backButton->activeSelf());
  EXPECT_TRUE(wheel().otherPanel->activeSelf());
  EXPECT_TRUE(CountdownShown());
  EXPECT_EQ(Countdown().rfind("0:39:", 0), 0u) << Countdown();
}

TEST_F(SpinWheelTest, ADayRollGrantsOneSpinPerRunAndTheSameHourNextDayCountsDownToMidnight) {
  engine.store().SetFloat(keys::TimeSpin, 84600);  // a spin at 23:30
  SetClock("2026-03-05 00:10");
  OpenWheel();
  EXPECT_EQ(Spins(), 1);
  EXPECT_FALSE(CountdownShown());
  ClosePanel();
  game::MainMenuScript::instance->OpenScreen("SpinWheel");
  engine.RunFrames(1);
  EXPECT_EQ(Spins(), 1) << "once per app run";
  game::SpinWheel::isGetSpin = false;  // the next run: one more, though a spin is held
  OpenWheel();
  EXPECT_EQ(Spins(), 2);

  engine.store().SetInt(keys::Spin, 0);
  game::SpinWheel::isGetSpin = false;
  SetClock("2026-03-05 23:40");
  OpenWheel();
  EXPECT_EQ(Countdown(), "0:50:0");
  SetClock("2026-03-05 23:59:59");
  engine.RunFrames(61);
  EXPECT_EQ(Spins(), 0);
  engine.RunFrames(60);  // past midnight: the time of day is below the recorded one
  EXPECT_EQ(Spins(), 1);
}

TEST_F(SpinWheelTest, AStartValueLandsOnTheSamePrizeAtAnyFrameRate) {
  struct Case {
    int start;
    int steps;      // about ten steps per unit of the start value
    float degrees;  // about 5 A^2 + A / 2
  };
  for (const Case& c : {Case{15, 150, 1132.5f}, Case{29, 290, 4219.5f}}) {
    int prize = -1;
    float angle = -1;
    for (double step : {1.0 / 60, 1.0 / 30, 1.0 / 144}) {
      SCOPED_TRACE("start " + std::to_string(c.start) + " at " + std::to_string(1 / step) + " Hz");
      engine.store().SetInt(keys::Spin, 1);
      engine.store().SetInt(keys::Coins, 0);
      SetClock("2026-03-04 12:00");
      OpenWheel();
      wheel().SetStartValue(c.start);
      wheel().SpinWheelClick();
      RunUntilPaid(step);
      EXPECT_NEAR(wheel().turnSteps, c.steps, 1);
      EXPECT_NEAR(wheel().wheelAngle, std::fmod(c.degrees, 360.0f), 0.5f);
      if (angle < 0) angle = wheel().wheelAngle;
      EXPECT_EQ(wheel().wheelAngle, angle);

      // The prize is the segment under the pointer's trigger, paid once.
      auto* pointer = wheel().arrow->GetComponent<engine::PolygonCollider2D>();
      engine::Vec2 tip{};
      for (engine::Vec2 p : pointer->WorldPoints()) tip = {tip.x + p.x / 4, tip.y + p.y / 4};
      std::string under;
      for (const auto& child : wheel().spin->children())
        if (auto* segment = child->GetComponent<engine::PolygonCollider2D>(); segment && segment->OverlapPoint(tip))
          under = child->name();
      ASSERT_FALSE(under.empty());
      EXPECT_EQ(std::to_string(wheel().spinReward), under);
      if (prize < 0) prize = wheel().spinReward;
      EXPECT_EQ(wheel().spinReward, prize);
      engine.RunFrames(30);
      EXPECT_EQ(engine.store().GetInt(keys::Coins), prize);
      EXPECT_EQ(wheel().congrateMsg->text, std::to_string(prize));
    }
  }
}

TEST_F(SpinWheelTest, TheWatchedVideosGrantASpinAndPayThePrizeAgain) {
  SetClock("2026-03-04 12:00");
  engine.store().SetFloat(keys::TimeSpin, 42000);
  OpenWheel();
  ASSERT_TRUE(wheel().otherPanel->activeSelf());
  wheel().WatchAdsSpin();
  {
    // The seam's line; the ad manager may add its own lines after it.
    const auto& lines = engine.log().Recorded();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& line) {
      return line.text == "ad: rewarded video requested for FreeSpin";
    }));
  }
  wheel().RewardSpin();
  EXPECT_EQ(Spins(), 1);
  EXPECT_FALSE(wheel().otherPanel->activeSelf());
  EXPECT_TRUE(SpinButtonShown());
  wheel().SpinWheelClick();
  RunUntilPaid();
  const int prize = wheel().spinReward;
  wheel().RewardCoins();
  EXPECT_EQ(engine.store().GetInt(keys::Coins), 2 * prize);
  EXPECT_EQ(wheel().congrateMsg->text, std::to_string(2 * prize));
  EXPECT_FALSE(wheel().getCoinsButton->activeSelf());
}

TEST_F(SpinWheelTest, TheWheelCannotBeLeftWhileItTurnsAndAPointerOverANameThatIsNoPrizeStaysArmed) {
  engine.store().SetInt(keys::Spin, 1);
  SetClock("2026-03-04 12:00");
  OpenWheel();
  wheel().SetStartValue(15);
  wheel().SpinWheelClick();
  engine.RunFrames(10);
  game::MainMenuScript::instance->Back();  // Esc on the desktop
  EXPECT_TRUE(wheel().gameObject().activeSelf());
  while (wheel().isSpinWheel) engine.RunFrames(1);

  // The segment under the pointer renamed to something that is not a number of coins: nothing is paid.
  engine::GameObject* under = nullptr;
  for (const auto& child : wheel().spin->children())
    if (child->name() == "500") under = child.get();  // where 15 lands from the start
  ASSERT_TRUE(under);
  under->SetName("lots");
  engine.RunFrames(10);
  EXPECT_TRUE(wheel().arrow->isSpin);
  EXPECT_EQ(engine.store().GetInt(keys::Coins), 0);
  under->SetName("500");
  engine.RunFrames(10);
  EXPECT_FALSE(wheel().busy());
  EXPECT_EQ(engine.store().GetInt(keys::Coins), 500);
  game::MainMenuScript::instance->Back();
  EXPECT_FALSE(wheel().gameObject().activeSelf());
}

}  // namespace
