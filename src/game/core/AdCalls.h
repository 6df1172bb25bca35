#pragma once
// The game's calls into the ad manager (interstitials, rewarded videos) and analytics (one-parameter
// events). They meet the ad manager here and nowhere else: each writes its log line, which tests and
// scripts read, then goes to the live ad manager, which installs itself as the sink (the manager lives in a
// layer above this one); the analytics calls log their event to the analytics client too.
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

/// Where the ad calls go once an ad manager is live.
class AdCallSink {
 public:
  virtual ~AdCallSink() = default;
  virtual void ShowInterstitial() = 0;
  virtual void ShowRewardBasedVideo(std::string_view rewardOption) = 0;
  virtual void BannerRequest_AppOpenShow() = 0;
  virtual void WatchAdPanelFunc(std::string_view textName) = 0;
};
/// Installs the sink (null: the calls only write their lines). Main thread.
void SetAdCallSink(AdCallSink* sink);

void ShowInterstitial(engine::Engine& engine);
/// Asks for a rewarded video that grants `rewardOption` ("Revive", "Time", ...) when watched.
void ShowRewardBasedVideo(engine::Engine& engine, std::string_view rewardOption);
void OneParamAnalyticsFunc(engine::Engine& engine, std::string_view eventName, std::string_view param,
                           std::string_view value);
/// One analytics event with two string parameters; logged as "analytics: EVENT P1=V1 P2=V2".
void TwoParamAnalyticsFunc(engine::Engine& engine, std::string_view eventName, std::string_view param1,
                           std::string_view value1, std::string_view param2, std::string_view value2);
/// The menu's first-frame request: the banner, and the app-open ad on the first call of a run.
void BannerRequest_AppOpenShow(engine::Engine& engine);
/// The ad manager's watch-ad panel was opened, with the named text on it (empty: whatever it holds).
void WatchAdPanelFunc(engine::Engine& engine, std::string_view textName);

/// Coins one watched rewarded video pays (the ad manager's rewardCoinsOnAd).
inline constexpr int kRewardCoinsOnAd = 500;
/// The ad manager's earn-coins text, put on the watch-ad panel for the "EarnCoinsText" request.
inline constexpr std::string_view kEarnCoinsText = "Watch ad to earn 500 coins";

}  // namespace game
