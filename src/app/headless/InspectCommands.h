#pragma once
// Commands that look inside the game without changing it: whether an object exists, where it is and
// how it is turned, a component's public fields, the addresses the game opened; and the waits and
// switches that keep a script's timing predictable (game-time waits, slow motion off).
#include <vector>

#include "app/headless/Script.h"

namespace headless {

const std::vector<CommandEntry>& InspectCommands();

}  // namespace headless
