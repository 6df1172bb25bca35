#pragma once
// The match controller's calls into the ad manager (interstitials) and analytics (one-parameter
// events). They meet the ad manager here and nowhere else; until it is built they write a log line
// each, which tests and scripts can read.
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

void ShowInterstitial(engine::Engine& engine);
void OneParamAnalyticsFunc(engine::Engine& engine, std::string_view eventName, std::string_view param,
                           std::string_view value);

}  // namespace game
