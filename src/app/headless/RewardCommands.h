#pragma once
// Commands for the menu's reward panels: the calendar's tiles, and the spin wheel's start value, its stop
// and its prize.
#include <vector>

#include "app/headless/Script.h"

namespace headless {

const std::vector<CommandEntry>& RewardCommands();

}  // namespace headless
