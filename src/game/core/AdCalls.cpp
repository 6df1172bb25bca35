/*
 * Turns each ad or analytics request from the game into a log line and then a forwarded call. Ad
 * requests go to the one installed sink and end at the log line while none is set; analytics
 * requests skip the sink and go to the analytics client reached through the engine. The log line
 * comes first in each function, so a request leaves its trace whether or not a sink takes it.
 */
#include "game/core/AdCalls.h"

#include <string>

#include "engine/scene/Engine.h"
#include "platform/services/PlayerServices.h"

namespace game {

namespace {
// Not owned: nothing here deletes it, so whoever installs a sink must pass null to SetAdCallSink
// before destroying it.
AdCallSink* gSink = nullptr;
}

void SetAdCallSink(AdCallSink* sink) { gSink = sink; }

void ShowInterstitial(engine::Engine& engine) {
  engine.log().Info("ad: interstitial requested");
  if (gSink) gSink->ShowInterstitial();
}

void ShowRewardBasedVideo(engine::Engine& engine, std::string_view rewardOption) {
  engine.log().Info("ad: rewarded video requested for " + std::string(rewardOption));
  if (gSink) gSink->ShowRewardBasedVideo(rewardOption);
}

void OneParamAnalyticsFunc(engine::Engine& engine, std::string_view eventName, std::string_view param,
                           std::string_view value) {
  engine.log().Info("analytics: " + std::string(eventName) + " " + std::string(param) + "=" + std::string(value));
  platform::PlayerServices::Of(engine).analytics().LogEvent(std::string(eventName),
                                                            {{std::string(param), std::string(value)}});
}

void TwoParamAnalyticsFunc(engine::Engine& engine, std::string_view eventName, std::string_view param1,
                           std::string_view value1, std::string_view param2, std::string_view value2) {
  engine.log().Info("analytics: " + std::string(eventName) + " " + std::string(param1) + "=" + std::string(value1) +
                    " " + std::string(param2) + "=" + std::string(value2));
  platform::PlayerServices::Of(engine).analytics().LogEvent(
      std::string(eventName), {{std::string(param1), std::string(value1)}, {std::string(param2), std::string(value2)}});
}

void BannerRequest_AppOpenShow(engine::Engine& engine) {
  engine.log().Info("ad: banner and app-open requested");
  if (gSink) gSink->BannerRequest_AppOpenShow();
}

void WatchAdPanelFunc(engine::Engine& engine, std::string_view textName) {
  // An empty name drops the whole suffix and the line ends at "shown"; "EarnCoinsText" makes it
  // end in "shown with EarnCoinsText".
  engine.log().Info("ad: watch-ad panel shown" + (textName.empty() ? std::string() : " with " + std::string(textName)));
  if (gSink) gSink->WatchAdPanelFunc(textName);
}

}  // namespace game
