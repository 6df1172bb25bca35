#pragma once
// The one long-lived owner of every ad the game shows: three interstitial slots shown at the break points,
// the app-open ad on the first arrival at the menu and on every return to the foreground, a banner that
// falls over between three units, three rewarded slots and a rewarded interstitial, and the dispatch that
// turns a watched video into its reward. It also carries the player services around the ads: the in-game
// review panel and the store links, the analytics wrappers and the come-back reminder. Survives scene
// loads; others reach it through `instance`.
//
// The network answers on its own thread. Every handler here only posts its work to the network's
// main-thread executor, so the slots, the statics and the game are touched on the main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "platform/ads/AdNetwork.h"
#include "platform/services/StoreReview.h"

namespace engine {
class Text;
}

namespace game {

enum class BannerAdSizes {
  StandardBanner_320x50 = 0,
  LargeBanner_320x100 = 1,
  IABMediumRectangle_300x250 = 2,
  IABBanner_468x60 = 3,
  Leaderboard_728x90 = 4,
  SmartBanner = 5,
};

class AdmobManager : public engine::Component {
  HG_COMPONENT(AdmobManager)
  HG_FIELDS

  using Object = engine::Ref<engine::GameObject>;
  using Label = engine::Ref<engine::Text>;
  using AdHandle = platform::ads::AdHandle;
  using EventHook = std::vector<std::function<void()>>;

  // ---- Interstitials, app-open ad and banner ----------------------------------------------------
  std::string ANDROID_InterstitialId0, ANDROID_InterstitialId1, ANDROID_InterstitialId2;
  std::string ANDROID_AppOpenId;
  std::string ANDROID_BannerId0, ANDROID_BannerId1, ANDROID_BannerId2;
  bool testAds = false;
  BannerAdSizes bannerAdsize = BannerAdSizes::StandardBanner_320x50;
  platform::ads::BannerPosition bannerAdPosition = platform::ads::BannerPosition::Bottom;
  bool loadBannerInStart = false;
  Object loadingAdvertPanel;
  Object bannerBack;
  Label statusText;
  EventHook OnAdLoadedEvent, OnAdFailedToLoadEvent, OnAdOpeningEvent, OnAdClosedEvent;

  AdHandle interstitial0 = 0, interstitial1 = 0, interstitial2 = 0;
  AdHandle appOpenAd = 0;
  /// Seconds: an app-open ad older than this is never shown.
  double APPOPEN_TIMEOUT = 4 * 3600.0;
  /// Local clock seconds (LocalClock::NowSeconds) after which appOpenAd has expired.
  double appOpenExpireTime = 0;
  AdHandle bannerView0 = 0, bannerView1 = 0, bannerView2 = 0;
  int NpaValue = 1;

  static engine::Ref<AdmobManager> instance;
  static int intersNo;
  static int bannerNo;
  static int openAdCounter;

  // ---- Rewarded ads --------------------------------------------------------------------------------
  std::string ANDROID_RewardedIdMy0, ANDROID_RewardedIdMy1, ANDROID_RewardedIdMy2;
  std::string ANDROID_RewardedInterstitialId0;
  std::string adUnitId;
  AdHandle rewardedAd0 = 0, rewardedAd1 = 0, rewardedAd2 = 0;
  AdHandle rewardedInterstitialAd0 = 0;
  int rewardInterBasedVideoNo = 0;
  Object noAdsAvailable;
  Object congratesPanel;
  Label congrateText;
  Object watchAdPanel;
  Label watchAdPanelText;
  int rewardCoinsOnAd = 500;

  static int rewardBasedVideoNo;
  /// The pending reward type; none when nothing is pending.
  static std::optional<std::string> rewardOption;

  // ---- The in-game review panel and the store links (AdmobReview.cpp) ---------------------------------
  Object reviewPanel;
  Object reviewPaneltext;
  /// Lit-star images 1 to 5.
  std::vector<Object> starImage;
  /// Calls of ShowTheReview since the panel was last offered.
  int reviewCounter = 0;
  /// The last star count tapped.
  int startcOUNT = 0;
  /// The store review client of the latest review flow (the player services own it); none before one.
  platform::StoreReview* _reviewManager = nullptr;
  std::string MoreGamesLink = "https://velmora.example/games";
  bool isVesperline = false, isLumenfield = false;
  /// Scheme and host of the app store; its app and developer pages hang below.
  std::string storeAddress = "https://apps.store.example";
  std::string firstDeveloperAccount = "Velmora+Games", secondDeveloperAccount = "Velmora+Studio";

  // ---- The come-back reminder (AdmobServices.cpp) ------------------------------------------------------
  /// Candidate reminder texts (at least one).
  std::vector<std::string> notificationText = {
      "The herd is back at the ridge. Your rifle is waiting!",
      "New trophies roam the valley. Time to hunt!",
      "Your daily reward is ready to claim.",
  };

  // ---- Operations ----------------------------------------------------------------------------------
  void ShowInterstitial();
  void RequestInterstitial(bool showInstantly);
  void RequestAndLoadAppOpenAd();
  bool IsAppOpenAdAvailable() const;
  void ShowAppOpenAd();
  void DestroyAppOpenAd();
  void BannerRequest_AppOpenShow();
  void RequestBanner();
  void ShowBannerAd();
  void HideBannerAd();
  void DestroyBannerAd();
  platform::ads::AdRequest CreateAdRequest() const;
  void PrintStatus(const std::string& message);
  void OnAppStateChanged(platform::ads::AppState state);

  void WatchAdBtnFunc(const std::string& rewardName);
  void ShowRewardBasedVideo();
  void RequestRewardedVideo();
  void RequestRewardedInterstitialVideo();
  void AllRewardsOnWatchingRewardedAds();
  engine::Routine CongratesPanel();
  void WatchAdPanelFunc(const std::string& textContenet);
  void AdNotAvailableFunc() {}
  void MusicOnOff(int) {}

  void ShowTheReview();
  void Stars(int star);
  engine::Routine CancelRate();
  engine::Routine OkThanks();
  engine::Routine StartInAppReview();
  void RateUs();
  void MoreGames();
  /// True while a review flow is under way (requested, not yet finished).
  bool reviewFlowRunning() const { return reviewFlows_ > 0; }

  /// The analytics wrappers: one event with one, two or three string parameters, in argument order.
  void OneParamAnalyticsFunc(const std::string& EventName, const std::string& param1, const std::string& param1Value);
  void TwoParamAnalyticsFunc(const std::string& EventName, const std::string& param1, const std::string& param1Value,
                             const std::string& param2, const std::string& param2Value);
  void ThreeParamAnalyticsFunc(const std::string& EventName, const std::string& param1,
                               const std::string& param1Value, const std::string& param2,
                               const std::string& param2Value, const std::string& param3,
                               const std::string& param3Value);
  /// The close button of the no-ads panel.
  void CloseNoAdsAvailable();

  engine::Routine Wait_advert0() { return WaitAdvert(0); }
  engine::Routine Wait_advert1() { return WaitAdvert(1); }
  engine::Routine Wait_advert2() { return WaitAdvert(2); }

  // ---- Earned rewards kept until granted -------------------------------------------------------------
  /// Rewards watched to the end whose component was not live yet; kept in the store, granted in order.
  const std::vector<std::string>& earnedRewards() const { return earned_; }

  /// The network this manager talks to (the installed one, or an inert one that never answers).
  platform::ads::AdNetwork& network() { return *network_; }
  /// Ads shown by this manager, "interstitial 0", "rewarded 1", "app-open", for scripts.
  const std::vector<std::string>& shownLog() const { return shownLog_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;

  /// Puts the statics back to their start values (a new run in tests).
  static void ResetStatics();

 private:
  AdHandle& InterstitialSlot(int k);
  const std::string& InterstitialId(int k) const;
  AdHandle& BannerSlot(int k);
  const std::string& BannerId(int k) const;
  AdHandle& RewardedSlot(int k);
  const std::string& RewardedId(int k) const;
  engine::Routine WaitAdvert(int k);
  /// The events of a full-screen ad (interstitial, app-open, rewarded, rewarded interstitial): status lines
  /// under its `name`, the manager's opening and closing events, and `reload` after a close (none: null).
  void WireFullScreen(AdHandle ad, const std::string& name, const std::string& openedLine,
                      void (AdmobManager::*reload)());
  void ShowRewarded(AdHandle ad);
  /// The reminder's side of a focus change: withdrawn on a regain, scheduled on a loss.
  void RemindersOnFocus(bool focused);
  /// Runs `work` on the main thread on a later frame, if this manager is still alive then.
  void Post(std::function<void(AdmobManager&)> work);
  static void Raise(const EventHook& hook);
  void PaidLine(const std::string& what, const platform::ads::AdValue& value);
  void RememberShown(std::string what);

  // The reward ledger (AdmobRewards.cpp).
  enum class Grant { Done, NotLive, Unknown };
  Grant TryGrant(const std::string& type);
  void KeepEarned(const std::string& type);
  void SaveEarned();
  void LoadEarned();
  void GrantKeptRewards();

  int reviewFlows_ = 0;  // review flows started and not finished

  platform::ads::AdNetwork* network_ = nullptr;
  std::unique_ptr<platform::ads::AdNetwork> inert_;
  std::vector<std::string> earned_;
  std::vector<std::string> shownLog_;
  bool duplicate_ = false;
  double nextKeptCheck_ = 0;  // real time of the next look for a kept reward's component
};

}  // namespace game
