#pragma once
// Commands that read the player services: the analytics events logged, the pending reminders, the review
// flows asked for; and the app's focus, which the reminders follow.
#include <vector>

#include "app/headless/Script.h"

namespace headless {

const std::vector<CommandEntry>& ServiceCommands();

}  // namespace headless
