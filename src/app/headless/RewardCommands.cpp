/*
 * Lets a script read the daily calendar and steer the spin wheel. The handlers look their object
 * up in the engine at the start of each run and keep nothing between commands. Print handlers
 * write to the automation's output, expect handlers throw ExpectationFailed with the expected text
 * first, and a missing object ends in a ScriptError. For a predictable prize, set the start value
 * before the spin, wait for the wheel, then read the prize.
 */
#include "app/headless/RewardCommands.h"

#include <ostream>
#include <string>

#include "app/headless/Automation.h"
#include "app/headless/CommandArgs.h"
#include "engine/scene/Engine.h"
#include "game/frontend/RewardSystem.h"
#include "game/frontend/SpinWheel.h"

namespace headless {

namespace {

game::RewardSystem& Calendar(Automation& a) {
  auto* calendar = a.engine().FindObjectOfType<game::RewardSystem>(true);
  if (!calendar) throw ScriptError("no daily reward calendar in this scene");
  return *calendar;
}

/// One letter per tile, day 0 first: C claimed, P pulsing, - as the scene made it.
std::string Tiles(Automation& a) {
  game::RewardSystem& calendar = Calendar(a);
  std::string out;
  for (int i = 0; i < game::RewardSystem::kDays; ++i) {
    const std::string state = calendar.TileState(i);
    // A state outside the three known ones becomes '?', so the string keeps one letter per day and
    // later tiles don't shift.
    out += state == "claimed" ? 'C' : state == "pulsing" ? 'P' : state == "plain" ? '-' : '?';
  }
  return out;
}

void TilesPrint(Automation& a, const Command&) { a.out() << "tiles: " << Tiles(a) << '\n'; }
void TilesExpect(Automation& a, const Command& c) {
  const std::string actual = Tiles(a);
  if (actual != c.Text(0)) throw ExpectationFailed{c.Text(0), actual};
}

game::SpinWheel& Wheel(Automation& a) {
  auto* wheel = a.engine().FindObjectOfType<game::SpinWheel>();
  if (!wheel) throw ScriptError("no spin wheel shown in this scene");
  return *wheel;
}

// The narrowing cast loses nothing, because the table limits VALUE to 15 to 29 and the parser
// checks that range.
void WheelStart(Automation& a, const Command& c) { Wheel(a).SetStartValue(static_cast<int>(c.Int(0))); }

/// Frames of the script's step until the prize is paid; a wheel still busy after a minute is an error.
void WheelWait(Automation& a, const Command&) {
  game::SpinWheel& wheel = Wheel(a);
  // Counts frames, not clock time: a step of 0.5 seconds gives 60 / 0.5 + 1 = 121 frames.
  const int limit = static_cast<int>(60 / a.step()) + 1;
  int frames = 0;
  // An idle wheel returns at once without running a frame, so the spin must already be under way.
  while (wheel.busy()) {
    if (frames++ >= limit) throw ScriptError("the wheel has not stopped after a minute");
    a.engine().RunFrames(1, a.step());
  }
}

void PrizePrint(Automation& a, const Command&) {
  a.out() << "wheel prize: " << Wheel(a).spinReward << '\n';
}
void PrizeExpect(Automation& a, const Command& c) {
  const int actual = Wheel(a).spinReward;
  if (actual != c.Int(0)) throw ExpectationFailed{std::to_string(c.Int(0)), std::to_string(actual)};
}

}  // namespace

const std::vector<CommandEntry>& RewardCommands() {
  // Built on the first call and kept until the program exits, so the returned reference stays
  // valid.
  static const std::vector<CommandEntry> table = {
      {"daily tiles print",
       {},
       "print the calendar's tiles, day 0 first: C claimed, P pulsing, - untouched",
       true,
       TilesPrint},
      {"daily tiles expect",
       {TextArg("TILES")},
       "expect the calendar's tiles (seven letters of C, P and -)",
       true,
       TilesExpect},
      {"wheel start",
       {IntArg("VALUE", 15, 29)},
       "start the next spin of the wheel at VALUE degrees per step instead of a drawn value",
       true,
       WheelStart},
      {"wheel wait", {}, "run frames until the wheel has stopped and paid its prize", true, WheelWait},
      {"wheel prize print", {}, "print the coins the last spin paid", true, PrizePrint},
      {"wheel prize expect", {IntArg("COINS", 0, 1e9)}, "expect the coins the last spin paid", true, PrizeExpect},
  };
  return table;
}

}  // namespace headless
