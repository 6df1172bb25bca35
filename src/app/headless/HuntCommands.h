#pragma once
// The hunt's automation commands: moving and turning the player, aiming and firing, grenades, kills
// by path, the car, the animals alive, and the bot.
#include <vector>

#include "app/headless/Script.h"

namespace headless {

const std::vector<CommandEntry>& HuntCommands();

}  // namespace headless
