#pragma once
// Commands that read the menu's screens where the general ones are not enough: whether a button can be
// pressed, which level buttons are open and which one is picked, the gun the weapon screen shows.
#include <vector>

#include "app/headless/Script.h"

namespace headless {

const std::vector<CommandEntry>& MenuCommands();

}  // namespace headless
