#include "game/core/AdCalls.h"

#include <string>

#include "engine/scene/Engine.h"

namespace game {

void ShowInterstitial(engine::Engine& engine) { engine.log().Info("ad: interstitial requested"); }

void OneParamAnalyticsFunc(engine::Engine& engine, std::string_view eventName, std::string_view param,
                           std::string_view value) {
  engine.log().Info("analytics: " + std::string(eventName) + " " + std::string(param) + "=" + std::string(value));
}

}  // namespace game
