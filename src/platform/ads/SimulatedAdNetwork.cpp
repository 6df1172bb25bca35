/*
 * Plays an ad network inside the process: loads wait in timed_ until the clock given to Tick
 * reaches their due time, then Answer picks fill or failure from the unit's rule. Full-screen ads
 * and banners have records in ads_, keyed by handle, and at most one full-screen ad is held in
 * onScreen_. Listeners are not called directly; Deliver queues them for one worker thread, which
 * runs them in order. The mutex guards only the job queue with its busy and stopping flags, so the
 * ad records and timers are for the main thread alone.
 */
#include "platform/ads/SimulatedAdNetwork.h"

#include <algorithm>

namespace platform::ads {

namespace {
AdNetwork* gActive = nullptr;
}

AdNetwork* ActiveNetwork() { return gActive; }
void SetActiveNetwork(AdNetwork* network) { gActive = network; }

const char* ToString(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::AppOpen: return "app-open";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::RewardedInterstitial: return "rewarded-interstitial";
    case AdFormat::Banner: return "banner";
  }
  return "interstitial";
}

const char* ToString(AppState state) { return state == AppState::Foreground ? "Foreground" : "Background"; }

BannerPixels PixelsOf(BannerSize size) {
  switch (size) {
    case BannerSize::Standard320x50: return {320, 50};
    case BannerSize::MediumRectangle300x250: return {300, 250};
    case BannerSize::FullBanner468x60: return {468, 60};
    case BannerSize::Leaderboard728x90: return {728, 90};
    case BannerSize::Smart: return {0, 50};
  }
  return {320, 50};
}

SimulatedAdNetwork::SimulatedAdNetwork(engine::MainThreadQueue& executor, engine::Log& log, AdsConfig config)
    : executor_(executor), log_(log), config_(std::move(config)) {
  worker_ = std::thread([this] { WorkerLoop(); });
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
  {
    // The flag is set under the lock so the worker cannot miss it between testing its condition
    // and going to sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // The worker leaves only when the queue is empty, so jobs still waiting run before the members
  // are destroyed.
  worker_.join();
  if (gActive == this) gActive = nullptr;
}

void SimulatedAdNetwork::WorkerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and nothing left to say
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    job();
    job = nullptr;  // the listeners' captures go on this thread, before the idle signal
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

// Jobs own their callbacks, so they stay valid if the ad's record is erased meanwhile. With
// settled_ set the call returns only after the queue has drained, so the listeners have finished
// before the caller goes on.
void SimulatedAdNetwork::Deliver(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
  if (settled_) WaitIdle();
}

void SimulatedAdNetwork::WaitIdle() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough: the last job may still be running, which busy_ shows. A job must
  // not wait here, as busy_ stays true until it returns.
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void SimulatedAdNetwork::Initialize(std::function<void()> done) {
  if (done) Deliver(std::move(done));
}

void SimulatedAdNetwork::SubscribeAppState(std::function<void(AppState)> handler) {
  if (handler) appStateHandlers_.push_back(std::move(handler));
}

void SimulatedAdNetwork::NotifyAppState(AppState state) {
  for (const auto& handler : appStateHandlers_) Deliver([handler, state] { handler(state); });
}

void SimulatedAdNetwork::SetRule(const std::string& unitId, UnitRule rule) {
  // A full table still lets an existing unit's rule be replaced.
  if (config_.units.size() >= AdsConfig::kMaxUnits && !config_.units.count(unitId)) {
    log_.Warning("ads: no room for another unit rule (" + unitId + ")");
    return;
  }
  config_.units[unitId] = std::move(rule);
}

double SimulatedAdNetwork::LatencyOf(const std::string& unitId) const {
  auto it = config_.units.find(unitId);
  // Zero counts as a set latency, so such a unit answers on the next Tick; only a negative value
  // falls back to the shared one.
  if (it != config_.units.end() && it->second.latencySeconds >= 0) return it->second.latencySeconds;
  return config_.latencySeconds;
}

// Gives the error text, or nullopt for a fill. Call it once per load, since FailsThenFills counts
// down here: with failCount 2, two loads fail and the third fills.
std::optional<std::string> SimulatedAdNetwork::Answer(const std::string& unitId) {
  // The switch comes first, so it stops the sample units too.
  if (!config_.enabled) return std::string("Ads are switched off.");
  if (unitId == kSampleBannerUnit || unitId == kSampleRewardedUnit) return std::nullopt;
  auto it = config_.units.find(unitId);
  if (it == config_.units.end()) {
    if (config_.fillUnlisted) return std::nullopt;
    if (!warnedUnits_[unitId]) {
      warnedUnits_[unitId] = true;
      log_.Warning("ads: unit \"" + unitId + "\" is not in the ads configuration; it will not fill");
    }
    return std::string("Unknown ad unit.");
  }
  UnitRule& rule = it->second;
  switch (rule.fill) {
    case FillRule::Fills: return std::nullopt;
    case FillRule::Fails: return rule.message;
    case FillRule::FailsThenFills:
      if (rule.failCount > 0) {
        --rule.failCount;
        return rule.message;
      }
      return std::nullopt;
    case FillRule::Never: return std::nullopt;  // not reached: never answers
  }
  return std::nullopt;
}

void SimulatedAdNetwork::Load(AdFormat format, const std::string& unitId, const AdRequest& request, LoadDone done) {
  if (format == AdFormat::Banner) {
    log_.Warning("ads: a banner is loaded through its view, not Load");
    return;
  }
  lastRequests_[unitId] = request;
  auto rule = config_.units.find(unitId);
  // With ads switched off this is skipped, so even a Never unit gets its error answer.
  if (config_.enabled && rule != config_.units.end() && rule->second.fill == FillRule::Never) {
    ++silent_;  // no record kept: the answer never comes
    return;
  }
  const AdHandle handle = nextHandle_++;
  AdState& state = ads_[handle];
  state.format = format;
  state.unitId = unitId;
  // The outcome is decided when the timer falls due, so a countdown used up meanwhile counts. The
  // handle is looked up again because Release may have erased the record; on a fill the listener
  // then still gets the number, but CanShow refuses it.
  timed_.push_back({now_ + LatencyOf(unitId), [this, handle, unitId, done = std::move(done)]() mutable {
                      auto error = Answer(unitId);
                      auto it = ads_.find(handle);
                      if (!error && it != ads_.end()) it->second.loaded = true;
                      if (error && it != ads_.end()) ads_.erase(it);
                      const AdHandle given = error ? 0 : handle;
                      std::optional<AdError> failure;
                      if (error) failure = AdError{*error};
                      if (done) Deliver([done = std::move(done), given, failure] { done(given, failure); });
                    }});
}

bool SimulatedAdNetwork::CanShow(AdHandle ad) const {
  auto it = ads_.find(ad);
  return it != ads_.end() && it->second.loaded && !it->second.released && !it->second.used &&
         it->second.format != AdFormat::Banner;
}

void SimulatedAdNetwork::SetEvents(AdHandle ad, AdEvents events) {
  if (auto it = ads_.find(ad); it != ads_.end()) it->second.events = std::move(events);
}

void SimulatedAdNetwork::Show(AdHandle ad, EarnedReward earned) {
  auto it = ads_.find(ad);
  if (it == ads_.end()) return;
  AdState& state = it->second;
  auto failed = [&](const char* why) {
    if (state.events.failedToShow)
      Deliver([f = state.events.failedToShow, why] { f(AdError{why}); });
  };
  // Catches ads still loading, released or already shown; an ad can be shown once.
  if (!CanShow(ad)) return failed("The ad is not ready.");
  if (onScreen_) return failed("Another ad is on screen.");
  state.used = true;
  state.earned = std::move(earned);
  onScreen_ = OnScreenAd{ad, state.format, state.unitId, now_, false};
  shown_.push_back({state.format, state.unitId, false});
  // Past 1000 records the oldest 500 go at once, so 1001 shrink to 501 and the trimming is rare.
  if (shown_.size() > 1000) shown_.erase(shown_.begin(), shown_.begin() + 500);
  const AdValue value{config_.paidCurrency, config_.paidValue};
  // One job for all three, so they reach the listener in this order with no other event between.
  Deliver([events = state.events, value] {
    if (events.opened) events.opened();
    if (events.impression) events.impression();
    if (events.paid) events.paid(value);
  });
}

void SimulatedAdNetwork::Release(AdHandle ad) {
  if (auto it = ads_.find(ad); it != ads_.end()) {
    it->second.released = true;
    // An ad on screen stays up until it is closed; its record goes then.
    if (!(onScreen_ && onScreen_->ad == ad)) ads_.erase(it);
  }
}

bool SimulatedAdNetwork::FinishOnScreen() {
  // The finished flag keeps a second call, by hand or from Tick, from paying the reward twice.
  if (!onScreen_ || onScreen_->finished) return false;
  if (onScreen_->format != AdFormat::Rewarded && onScreen_->format != AdFormat::RewardedInterstitial) return false;
  onScreen_->finished = true;
  auto it = ads_.find(onScreen_->ad);
  if (it != ads_.end() && it->second.earned) {
    // Newest first, because the same unit may have been shown before; the ad on screen is the
    // latest record.
    for (auto record = shown_.rbegin(); record != shown_.rend(); ++record)
      if (record->unitId == onScreen_->unitId) {
        record->rewarded = true;
        break;
      }
    Deliver([earned = it->second.earned] { earned(Reward{"coins", 10}); });
  }
  return true;
}

bool SimulatedAdNetwork::ClickOnScreen() {
  if (!onScreen_) return false;
  auto it = ads_.find(onScreen_->ad);
  if (it != ads_.end() && it->second.events.clicked) Deliver([f = it->second.events.clicked] { f(); });
  return true;
}

bool SimulatedAdNetwork::CloseOnScreen() {
  if (!onScreen_) return false;
  Closed(true);
  return true;
}

void SimulatedAdNetwork::Closed(bool) {
  // Needs an ad on screen. The handle is copied out before reset, which destroys the object
  // holding it.
  const AdHandle ad = onScreen_->ad;
  onScreen_.reset();
  auto it = ads_.find(ad);
  if (it == ads_.end()) return;
  if (it->second.events.closed) Deliver([f = it->second.events.closed] { f(); });
  // Release left this record for the closing; an unreleased one stays until its owner releases it.
  if (it->second.released) ads_.erase(it);
}

AdHandle SimulatedAdNetwork::CreateBanner(const std::string& unitId, BannerSize size, BannerPosition position) {
  const AdHandle handle = nextHandle_++;
  AdState& state = ads_[handle];
  state.format = AdFormat::Banner;
  state.unitId = unitId;
  state.size = size;
  state.position = position;
  return handle;
}

void SimulatedAdNetwork::SetBannerEvents(AdHandle banner, BannerEvents events) {
  if (auto it = ads_.find(banner); it != ads_.end()) it->second.bannerEvents = std::move(events);
}

void SimulatedAdNetwork::LoadBanner(AdHandle banner, const AdRequest& request) {
  auto it = ads_.find(banner);
  if (it == ads_.end() || it->second.format != AdFormat::Banner) return;
  const std::string unitId = it->second.unitId;
  lastRequests_[unitId] = request;
  auto rule = config_.units.find(unitId);
  if (config_.enabled && rule != config_.units.end() && rule->second.fill == FillRule::Never) {
    ++silent_;
    return;
  }
  timed_.push_back({now_ + LatencyOf(unitId), [this, banner, unitId] {
                      auto found = ads_.find(banner);
                      // Tested before Answer, so a banner released while loading does not use up
                      // one of the unit's counted failures.
                      if (found == ads_.end() || found->second.released) return;
                      auto error = Answer(unitId);
                      const BannerEvents events = found->second.bannerEvents;
                      if (error) {
                        if (events.failedToLoad) Deliver([f = events.failedToLoad, e = *error] { f(AdError{e}); });
                        return;
                      }
                      // A banner view shows as soon as it has loaded.
                      found->second.loaded = true;
                      found->second.visible = true;
                      const AdValue value{config_.paidCurrency, config_.paidValue};
                      Deliver([events, value] {
                        if (events.loaded) events.loaded();
                        if (events.impression) events.impression();
                        if (events.paid) events.paid(value);
                      });
                    }});
}

void SimulatedAdNetwork::ShowBanner(AdHandle banner) {
  // Ignored until a load has filled; the fill itself makes the banner visible.
  if (auto it = ads_.find(banner); it != ads_.end() && it->second.loaded && !it->second.released)
    it->second.visible = true;
}

void SimulatedAdNetwork::HideBanner(AdHandle banner) {
  if (auto it = ads_.find(banner); it != ads_.end()) it->second.visible = false;
}

void SimulatedAdNetwork::ReleaseBanner(AdHandle banner) {
  if (auto it = ads_.find(banner); it != ads_.end()) ads_.erase(it);
}

std::vector<BannerOnScreen> SimulatedAdNetwork::VisibleBanners() const {
  std::vector<BannerOnScreen> out;
  for (const auto& [handle, state] : ads_)
    if (state.format == AdFormat::Banner && state.visible) out.push_back({handle, state.unitId, state.size, state.position});
  return out;
}

std::optional<AdRequest> SimulatedAdNetwork::LastRequest(const std::string& unitId) const {
  auto it = lastRequests_.find(unitId);
  if (it == lastRequests_.end()) return std::nullopt;
  return it->second;
}

void SimulatedAdNetwork::Tick(double realSeconds) {
  now_ = realSeconds;
  if (!timed_.empty()) {
    // Answers fall due in the order they were asked; each decides its outcome here, on the main thread.
    std::vector<Timed> due;
    // Entries not yet due move to the front and due ones to the back, each group in its old order:
    // at time 2, dues of 2, 2.5 and 1.5 become 2.5, 2, 1.5, and the entry due at 2 runs before the
    // one due at 1.5.
    auto split = std::stable_partition(timed_.begin(), timed_.end(), [&](const Timed& t) { return t.due > now_; });
    std::move(split, timed_.end(), std::back_inserter(due));
    timed_.erase(split, timed_.end());
    for (auto& t : due) t.onMain();
  }
  if (onScreen_) {
    const bool video = onScreen_->format == AdFormat::Rewarded || onScreen_->format == AdFormat::RewardedInterstitial;
    // The reward is settled before the closing test: with videoSeconds 5 and autoCloseSeconds 3, a
    // video stays up until 5, then pays and closes in the same Tick.
    if (video && !onScreen_->finished && now_ - onScreen_->shownAt >= config_.videoSeconds) FinishOnScreen();
    if (onScreen_ && config_.autoCloseSeconds > 0 && now_ - onScreen_->shownAt >= config_.autoCloseSeconds &&
        (!video || onScreen_->finished))
      Closed(false);
  }
}

}  // namespace platform::ads

namespace platform::ads {

std::unique_ptr<SimulatedAdNetwork> StartHouseNetwork(engine::MainThreadQueue& executor, engine::Log& log,
                                                      const std::string& path, bool noAds) {
  AdsConfig config;
  if (noAds) {
    config.enabled = false;
    log.Info("ads: switched off (--no-ads)");
  } else {
    std::string error;
    if (!LoadAdsConfig(path, config, error)) {
      log.Error("ads: " + error + "; no ads will fill");
      // A bad file still gives a running network, one that answers loads with an error after the
      // default latency instead of staying silent.
      config = AdsConfig{};
      config.enabled = false;
    }
  }
  return std::make_unique<SimulatedAdNetwork>(executor, log, std::move(config));
}

}  // namespace platform::ads
