#pragma once
// What the game asks of an ad network: loads of each full-screen format, banner views, the per-ad events
// and the app-state notifier. Completions and events may arrive on any thread; whoever handles them posts
// their effect on game state to `executor()`, which the engine drains on the main thread each frame.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"

namespace platform::ads {

enum class AdFormat { Interstitial, AppOpen, Rewarded, RewardedInterstitial, Banner };
const char* ToString(AdFormat format);

enum class AppState { Foreground, Background };
/// "Foreground" or "Background".
const char* ToString(AppState state);

/// The network's fixed banner sizes (none for a setting that selects no size).
enum class BannerSize { Standard320x50, MediumRectangle300x250, FullBanner468x60, Leaderboard728x90, Smart };
struct BannerPixels {
  int width = 0;
  int height = 0;  // a smart banner is as wide as the screen
};
BannerPixels PixelsOf(BannerSize size);

enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdRequest {
  std::vector<std::string> keywords;
  /// Non-personalised ads only (the player's consent choice).
  bool nonPersonalised = true;
};

struct AdError {
  std::string message;
};

struct AdValue {
  std::string currencyCode;
  std::int64_t value = 0;
};

struct Reward {
  std::string type;
  double amount = 0;
};

/// An ad the network handed out; 0 is none. A released handle stays a valid number that no longer shows.
using AdHandle = std::uint64_t;

/// The six events of a full-screen ad (unset members are not called).
struct AdEvents {
  std::function<void()> opened, closed, impression, clicked;
  std::function<void(const AdError&)> failedToShow;
  std::function<void(const AdValue&)> paid;
};

/// The events of a banner view.
struct BannerEvents {
  std::function<void()> loaded, opened, closed, impression, clicked;
  std::function<void(const AdError&)> failedToLoad;
  std::function<void(const AdValue&)> paid;
};

/// A load's answer: an ad, or an error, or (rarely) neither.
using LoadDone = std::function<void(AdHandle ad, std::optional<AdError> error)>;
using EarnedReward = std::function<void(const Reward&)>;

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  virtual void Initialize(std::function<void()> done) = 0;
  /// Whether the app pauses while a full-screen ad is up (matters on one phone system only).
  virtual void SetPauseOnBackground(bool pause) = 0;
  virtual void SubscribeAppState(std::function<void(AppState)> handler) = 0;
  /// The app went to the background or came back (the window's focus on the desktop).
  virtual void NotifyAppState(AppState state) = 0;

  /// Loads a full-screen ad of the format (not Banner).
  virtual void Load(AdFormat format, const std::string& unitId, const AdRequest& request, LoadDone done) = 0;
  virtual bool CanShow(AdHandle ad) const = 0;
  /// Shows the ad; `earned` is called when a rewarded format has been watched to the end.
  virtual void Show(AdHandle ad, EarnedReward earned = {}) = 0;
  virtual void Release(AdHandle ad) = 0;
  virtual void SetEvents(AdHandle ad, AdEvents events) = 0;

  virtual AdHandle CreateBanner(const std::string& unitId, BannerSize size, BannerPosition position) = 0;
  virtual void SetBannerEvents(AdHandle banner, BannerEvents events) = 0;
  virtual void LoadBanner(AdHandle banner, const AdRequest& request) = 0;
  virtual void ShowBanner(AdHandle banner) = 0;
  virtual void HideBanner(AdHandle banner) = 0;
  virtual void ReleaseBanner(AdHandle banner) = 0;

  /// Runs once per frame on the main thread with the real time since start (the network's clock).
  virtual void Tick(double realSeconds) = 0;

  /// The main-thread executor: what handlers post here runs on the main thread on a later frame.
  virtual engine::MainThreadQueue& executor() = 0;
};

/// The network the game's ad manager talks to; null when the app installed none.
AdNetwork* ActiveNetwork();
/// Installs (or with null, removes) the network; main thread, before or between frames.
void SetActiveNetwork(AdNetwork* network);

/// The house network's published sample units, asked for when the manager's test switch is set; they
/// always fill.
inline constexpr const char* kSampleBannerUnit = "house-sample/banner";
inline constexpr const char* kSampleRewardedUnit = "house-sample/rewarded";

}  // namespace platform::ads
