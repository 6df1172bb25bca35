#include "app/headless/RewardCommands.h"

#include <ostream>
#include <string>

#include "app/headless/Automation.h"
#include "app/headless/CommandArgs.h"
#include "engine/scene/Engine.h"
#include "game/frontend/RewardSystem.h"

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
    out += state == "claimed" ? 'C' : state == "pulsing" ? 'P' : state == "plain" ? '-' : '?';
  }
  return out;
}

void TilesPrint(Automation& a, const Command&) { a.out() << "tiles: " << Tiles(a) << '\n'; }
void TilesExpect(Automation& a, const Command& c) {
  const std::string actual = Tiles(a);
  if (actual != c.Text(0)) throw ExpectationFailed{c.Text(0), actual};
}

}  // namespace

const std::vector<CommandEntry>& RewardCommands() {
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
  };
  return table;
}

}  // namespace headless
