#pragma once
// The game's calls into the ad manager (interstitials, rewarded videos) and analytics (one-parameter
// events). They meet the ad manager here and nowhere else; until it is built they write a log line
// each, which tests and scripts can read.
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

void ShowInterstitial(engine::Engine& engine);
/// Asks for a rewarded video that grants `rewardOption` ("Revive", "Time", ...) when watched.
void ShowRewardBasedVideo(engine::Engine& engine, std::string_view rewardOption);
void OneParamAnalyticsFunc(engine::Engine& engine, std::string_view eventName, std::string_view param,
                           std::string_view value);

}  // namespace game
