#pragma once
// Script commands for the cross-promotion banners: where the feeds come from, what is installed, the
// chosen banners, the image cache and its clock.
#include <vector>

#include "app/headless/Script.h"

namespace headless {

const std::vector<CommandEntry>& PromoCommands();

}  // namespace headless
