#pragma once
// The automation commands: one table of every command with its words, its arguments and what it
// does. New commands (ads, downloads, kills, driving) are added here and nowhere else.
#include <vector>

#include "app/headless/Script.h"

namespace headless {

/// Every command of the script language, in the order --help and the docs list them.
const std::vector<CommandEntry>& CommandTable();

}  // namespace headless
