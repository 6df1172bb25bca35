#pragma once
// Commands for the HUD layout: drag a control through the pointer path, read a control's anchored
// position and scale.
#include <vector>

#include "app/headless/Script.h"

namespace headless {

const std::vector<CommandEntry>& LayoutCommands();

}  // namespace headless
