#pragma once
// The house ad network: serves our own ads, offline. Each unit answers by its rule in the configuration,
// after its latency; answers and ad events are delivered on the network's own worker thread, as a real
// network's are, so whoever listens must hand their effects to the main-thread executor.
//
// Every call is made from the main thread; the worker only runs the listeners' callbacks.
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdsConfig.h"

namespace platform::ads {

/// The full-screen ad the player is looking at.
struct OnScreenAd {
  AdHandle ad = 0;
  AdFormat format = AdFormat::Interstitial;
  std::string unitId;
  double shownAt = 0;
  /// Rewarded formats: the video has run to its end and the reward was paid.
  bool finished = false;
};

/// A banner view as the desktop draws it.
struct BannerOnScreen {
  AdHandle banner = 0;
  std::string unitId;
  BannerSize size = BannerSize::Standard320x50;
  BannerPosition position = BannerPosition::Bottom;
};

/// One line of the network's record of what it showed.
struct ShownRecord {
  AdFormat format;
  std::string unitId;
  bool rewarded = false;  // the reward was paid
};

class SimulatedAdNetwork final : public AdNetwork {
 public:
  SimulatedAdNetwork(engine::MainThreadQueue& executor, engine::Log& log, AdsConfig config = {});
  ~SimulatedAdNetwork() override;
  SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
  SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

  // AdNetwork.
  void Initialize(std::function<void()> done) override;
  void SetPauseOnBackground(bool pause) override { pauseOnBackground_ = pause; }
  void SubscribeAppState(std::function<void(AppState)> handler) override;
  void NotifyAppState(AppState state) override;
  void Load(AdFormat format, const std::string& unitId, const AdRequest& request, LoadDone done) override;
  bool CanShow(AdHandle ad) const override;
  void Show(AdHandle ad, EarnedReward earned = {}) override;
  void Release(AdHandle ad) override;
  void SetEvents(AdHandle ad, AdEvents events) override;
  AdHandle CreateBanner(const std::string& unitId, BannerSize size, BannerPosition position) override;
  void SetBannerEvents(AdHandle banner, BannerEvents events) override;
  void LoadBanner(AdHandle banner, const AdRequest& request) override;
  void ShowBanner(AdHandle banner) override;
  void HideBanner(AdHandle banner) override;
  void ReleaseBanner(AdHandle banner) override;
  void Tick(double realSeconds) override;
  engine::MainThreadQueue& executor() override { return executor_; }

  // The player and the scripts.
  /// The close button of the ad on screen; a video closed before its end earns nothing.
  bool CloseOnScreen();
  /// Runs the video on screen to its end (the reward is paid; the ad stays until closed).
  bool FinishOnScreen();
  /// A click on the ad on screen.
  bool ClickOnScreen();
  const std::optional<OnScreenAd>& onScreen() const { return onScreen_; }
  std::vector<BannerOnScreen> VisibleBanners() const;
  const std::vector<ShownRecord>& shown() const { return shown_; }
  double now() const { return now_; }

  // The configuration, changeable while running.
  const AdsConfig& config() const { return config_; }
  void SetRule(const std::string& unitId, UnitRule rule);
  void SetEnabled(bool enabled) { config_.enabled = enabled; }
  /// Loads asked for and not answered yet (the "never" unit's stay here for good).
  std::size_t LoadsInFlight() const { return timed_.size() + silent_; }
  /// Blocks until the worker has delivered everything handed to it (tests, scripts).
  void WaitIdle();
  /// Every hand-over to the worker waits until the worker has delivered it, so answers land on the next
  /// frame every time (scripts that must repeat); the worker still delivers them on its own thread.
  void SetSettled(bool settled) { settled_ = settled; }
  /// The last request a unit was asked with (for the consent flag).
  std::optional<AdRequest> LastRequest(const std::string& unitId) const;

 private:
  struct AdState {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    bool loaded = false;
    bool released = false;
    bool used = false;  // a full-screen ad shows once
    bool visible = false;  // banners
    BannerSize size = BannerSize::Standard320x50;
    BannerPosition position = BannerPosition::Bottom;
    AdEvents events;
    BannerEvents bannerEvents;
    EarnedReward earned;
  };
  struct Timed {
    double due;
    std::function<void()> onMain;  // decides the answer on the main thread, then hands callbacks over
  };

  /// What the unit answers now: an error message, or none for a fill.
  std::optional<std::string> Answer(const std::string& unitId);
  double LatencyOf(const std::string& unitId) const;
  void Deliver(std::function<void()> job);
  void WorkerLoop();
  void Closed(bool byPlayer);

  engine::MainThreadQueue& executor_;
  engine::Log& log_;
  AdsConfig config_;
  bool pauseOnBackground_ = false;
  bool settled_ = false;
  double now_ = 0;
  AdHandle nextHandle_ = 1;
  std::map<AdHandle, AdState> ads_;
  std::vector<Timed> timed_;
  std::size_t silent_ = 0;
  std::vector<std::function<void(AppState)>> appStateHandlers_;
  std::optional<OnScreenAd> onScreen_;
  std::vector<ShownRecord> shown_;
  std::map<std::string, AdRequest, std::less<>> lastRequests_;
  std::map<std::string, bool, std::less<>> warnedUnits_;

  // Main thread -> worker.
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace platform::ads

namespace platform::ads {

/// The house network as the programs start it: the settings from `path` (a file that cannot be used is
/// one error line, and then nothing fills), or none at all with `noAds`.
std::unique_ptr<SimulatedAdNetwork> StartHouseNetwork(engine::MainThreadQueue& executor, engine::Log& log,
                                                      const std::string& path, bool noAds);

}  // namespace platform::ads
