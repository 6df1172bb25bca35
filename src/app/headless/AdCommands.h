#pragma once
// Commands for the house ad network and the ad manager: how a unit answers, the ad on screen, the slots
// that hold an ad, what was shown, and the app's focus.
#include <vector>

#include "app/headless/Script.h"

namespace headless {

const std::vector<CommandEntry>& AdCommands();

}  // namespace headless
