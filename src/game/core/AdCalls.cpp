#include "game/core/AdCalls.h"

#include <string>

#include "engine/scene/Engine.h"

namespace game {

void ShowInterstitial(engine::Engine& engine) { engine.log().Info("ad: interstitial requested"); }

void ShowRewardBasedVideo(engine::Engine& engine, std::string_view rewardOption) {
  engine.log().Info("ad: rewarded video requested for " + std::string(rewardOption));
}

void OneParamAnalyticsFunc(engine::Engine& engine, std::string_view eventName, std::string_view param,
                           std::string_view value) {
  engine.log().Info("analytics: " + std::string(eventName) + " " + std::string(param) + "=" + std::string(value));
}

}  // namespace game
