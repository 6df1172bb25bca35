/*
 * Requests, shows and replaces the game's ads through one network object, from a single manager
 * that outlives its scene. Awake claims the static instance, picks the network and installs the
 * sink the rest of the game calls through; Start then makes the first requests, and Update ticks
 * the network. Network callbacks only post work to the network's executor, where the manager is
 * looked up again and the work dropped if it has gone. The static slot numbers select what the
 * next request works on, so they must be set just before it.
 */
#include "game/services/AdmobManager.h"

#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"
#include "game/core/AdCalls.h"
#include "game/core/StoredKeys.h"
#include "game/services/PlayerServiceCalls.h"
#include "platform/ads/InertAdNetwork.h"

namespace game {

using platform::ads::AdError;
using platform::ads::AdFormat;
using platform::ads::AdValue;
using platform::ads::AppState;

// Read it through Get() and test the result: it is null before the first Awake and after
// ResetStatics.
engine::Ref<AdmobManager> AdmobManager::instance;
// The interstitial slot, 0 to 2, that the next RequestInterstitial fills; with another value that
// call returns at once.
int AdmobManager::intersNo = 0;
// The same for RequestBanner; it moves on by itself when a banner fails to load.
int AdmobManager::bannerNo = 0;
// 0 until BannerRequest_AppOpenShow has run, then 1, which is also what allows an app-open ad on
// each return to the foreground.
int AdmobManager::openAdCounter = 0;
int AdmobManager::rewardBasedVideoNo = 0;
// The reward name last asked for through the sink; unset until then.
std::optional<std::string> AdmobManager::rewardOption;

namespace {

/// The one keyword every request carries.
constexpr const char* kRequestKeyword = "hunting-game";

// An object that is not set, or no longer exists, is skipped, so the panels are optional.
void Show(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.Get()) o->SetActive(on);
}

// Gives nothing for the large banner and for a number outside the enumeration, which a stored
// setting could hold; RequestBanner then stops with a warning.
std::optional<platform::ads::BannerSize> SizeOf(BannerAdSizes size) {
  using platform::ads::BannerSize;
  switch (size) {
    case BannerAdSizes::StandardBanner_320x50: return BannerSize::Standard320x50;
    case BannerAdSizes::IABMediumRectangle_300x250: return BannerSize::MediumRectangle300x250;
    case BannerAdSizes::IABBanner_468x60: return BannerSize::FullBanner468x60;
    case BannerAdSizes::Leaderboard_728x90: return BannerSize::Leaderboard728x90;
    case BannerAdSizes::SmartBanner: return BannerSize::Smart;
    case BannerAdSizes::LargeBanner_320x100: break;
  }
  return std::nullopt;
}

/// The calls of the rest of the game, handed to the live manager.
class ManagerSink final : public AdCallSink {
 public:
  // The manager is looked up on each call and not stored in the sink, so a call without a live
  // manager does nothing.
  void ShowInterstitial() override {
    if (auto* m = AdmobManager::instance.Get()) m->ShowInterstitial();
  }
  void ShowRewardBasedVideo(std::string_view reward) override {
    if (auto* m = AdmobManager::instance.Get()) {
      // Set before the show, so the name is in place when the manager's code runs. The text is
      // copied because the view need not outlive the caller.
      AdmobManager::rewardOption = std::string(reward);
      m->ShowRewardBasedVideo();
    }
  }
  void BannerRequest_AppOpenShow() override {
    if (auto* m = AdmobManager::instance.Get()) m->BannerRequest_AppOpenShow();
  }
  void WatchAdPanelFunc(std::string_view text) override {
    if (auto* m = AdmobManager::instance.Get()) m->WatchAdPanelFunc(std::string(text));
  }
};
// The sink is registered by address, so it is a static object; it has no state of its own.
ManagerSink gSink;

}  // namespace

// Pairs each operation name with its method, so renaming a method here leaves the name that
// callers use unchanged.
const engine::OpTable& AdmobManager::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<AdmobManager>({
      {"ShowInterstitial", &AdmobManager::ShowInterstitial},
      {"RequestAndLoadAppOpenAd", &AdmobManager::RequestAndLoadAppOpenAd},
      {"ShowAppOpenAd", &AdmobManager::ShowAppOpenAd},
      {"DestroyAppOpenAd", &AdmobManager::DestroyAppOpenAd},
      {"BannerRequest_AppOpenShow", &AdmobManager::BannerRequest_AppOpenShow},
      {"RequestBanner", &AdmobManager::RequestBanner},
      {"ShowBannerAd", &AdmobManager::ShowBannerAd},
      {"HideBannerAd", &AdmobManager::HideBannerAd},
      {"DestroyBannerAd", &AdmobManager::DestroyBannerAd},
      {"PrintStatus", &AdmobManager::PrintStatus},
      {"WatchAdBtnFunc", &AdmobManager::WatchAdBtnFunc},
      {"ShowRewardBasedVideo", &AdmobManager::ShowRewardBasedVideo},
      {"RequestRewardedVideo", &AdmobManager::RequestRewardedVideo},
      {"RequestRewardedInterstitialVideo", &AdmobManager::RequestRewardedInterstitialVideo},
      {"AllRewardsOnWatchingRewardedAds", &AdmobManager::AllRewardsOnWatchingRewardedAds},
      {"CongratesPanel", &AdmobManager::CongratesPanel},
      {"WatchAdPanelFunc", &AdmobManager::WatchAdPanelFunc},
      {"AdNotAvailableFunc", &AdmobManager::AdNotAvailableFunc},
      {"MusicOnOff", &AdmobManager::MusicOnOff},
      {"CloseNoAdsAvailable", &AdmobManager::CloseNoAdsAvailable},
      {"Wait_advert0", &AdmobManager::Wait_advert0},
      {"Wait_advert1", &AdmobManager::Wait_advert1},
      {"Wait_advert2", &AdmobManager::Wait_advert2},
      {"ShowTheReview", &AdmobManager::ShowTheReview},
      {"Stars", &AdmobManager::Stars},
      {"CancelRate", &AdmobManager::CancelRate},
      {"OkThanks", &AdmobManager::OkThanks},
      {"StartInAppReview", &AdmobManager::StartInAppReview},
      {"RateUs", &AdmobManager::RateUs},
      {"MoreGames", &AdmobManager::MoreGames},
      {"OneParamAnalyticsFunc", &AdmobManager::OneParamAnalyticsFunc},
      {"TwoParamAnalyticsFunc", &AdmobManager::TwoParamAnalyticsFunc},
      {"ThreeParamAnalyticsFunc", &AdmobManager::ThreeParamAnalyticsFunc},
  });
  return table;
}

const engine::FieldTable& AdmobManager::StaticFields() {
  // Statics and computed values go in as lambdas, since a pointer to member can name only a
  // non-static member. They return copies, so these entries are read-only.
  static const engine::FieldTable table = engine::MakeFields<AdmobManager>({
      {"intersNo", [](const AdmobManager&) -> engine::FieldValue { return AdmobManager::intersNo; }},
      {"bannerNo", [](const AdmobManager&) -> engine::FieldValue { return AdmobManager::bannerNo; }},
      {"openAdCounter", [](const AdmobManager&) -> engine::FieldValue { return AdmobManager::openAdCounter; }},
      {"rewardBasedVideoNo",
       [](const AdmobManager&) -> engine::FieldValue { return AdmobManager::rewardBasedVideoNo; }},
      {"rewardOption",
       [](const AdmobManager&) -> engine::FieldValue {
         // Tells an option that was never set from one set to an empty name.
         return AdmobManager::rewardOption ? *AdmobManager::rewardOption : std::string("(none)");
       }},
      {"NpaValue", &AdmobManager::NpaValue},
      {"reviewCounter", &AdmobManager::reviewCounter},
      {"startcOUNT", &AdmobManager::startcOUNT},
      {"MoreGamesLink", &AdmobManager::MoreGamesLink},
      {"isVesperline", &AdmobManager::isVesperline},
      {"isLumenfield", &AdmobManager::isLumenfield},
      {"adUnitId", [](const AdmobManager& m) -> engine::FieldValue { return m.adUnitId; }},
      {"earnedRewards", [](const AdmobManager& m) -> engine::FieldValue {
         std::string all;
         // The comma goes before every entry but the first: two rewards read "Revive,Time".
         for (const auto& r : m.earnedRewards()) all += (all.empty() ? "" : ",") + r;
         return all;
       }},
  });
  return table;
}

// Puts the run's shared values back to their start, so that a later manager begins with slot 0 and
// may claim the instance.
void AdmobManager::ResetStatics() {
  instance.Reset();
  intersNo = bannerNo = openAdCounter = rewardBasedVideoNo = 0;
  rewardOption.reset();
}

// ---------------------------------------------------------------------------------------------------
// Creation and start-up

void AdmobManager::Awake() {
  // A second manager, such as one from a scene loaded again, removes itself. It never gets a
  // network, so the flag must stop its other callbacks before they use network_.
  if (instance && instance.Get() != this) {
    duplicate_ = true;
    engine().Destroy(gameObject());
    return;
  }
  instance = this;
  engine().DontDestroyOnLoad(gameObject());
  network_ = platform::ads::ActiveNetwork();
  if (!network_) {
    engine().log().Info("ads: no ad network installed; no ads will be served");
    inert_ = std::make_unique<platform::ads::InertAdNetwork>(engine().mainThread());
    network_ = inert_.get();
  }
  SetAdCallSink(&gSink);
}

void AdmobManager::OnDestroy() {
  // Without this return, a duplicate going away would take the live manager's sink with it.
  if (duplicate_) return;
  // The live manager goes only when the app closes: the run's values go with it.
  if (instance.Get() == this) ResetStatics();
  SetAdCallSink(nullptr);
}

void AdmobManager::Start() {
  if (duplicate_) return;
  engine().device().screen.sleepTimeout = engine::Screen::kNeverSleep;
  network_->SetPauseOnBackground(true);
  // Must be read before the first request below, because CreateAdRequest copies it into each one.
  // With nothing stored the value is 1, so requests are non-personalised.
  NpaValue = engine().store().GetInt(keys::Npa, 1);
  network_->Initialize([] {});
  // The handler holds a Ref and the executor, not `this`, so a state change that arrives after the
  // manager has gone finds nothing to call.
  network_->SubscribeAppState([self = engine::Ref<AdmobManager>(this), q = &network_->executor()](AppState state) {
    q->Post([self, state] {
      if (auto* m = self.Get()) m->OnAppStateChanged(state);
    });
  });
  // Each request copies the slot number, so moving intersNo on does not disturb loads under way.
  // It ends at 2, the slot a later request fills until something sets it again.
  for (int k = 0; k < 3; ++k) {
    intersNo = k;
    RequestInterstitial(false);
  }
  RequestAndLoadAppOpenAd();
  CancelReminders(engine());  // what an earlier run left pending goes
  if (loadBannerInStart) RequestBanner();
  // The same walk over the rewarded slots, leaving the number at 2.
  for (int k = 0; k < 3; ++k) {
    rewardBasedVideoNo = k;
    RequestRewardedVideo();
  }
  RequestRewardedInterstitialVideo();
  StartAnalytics(engine());  // already under way when the executable started it: ignored
  LoadEarned();
}

void AdmobManager::Update() {
  if (duplicate_) return;
  // Unscaled time, so the network's clock keeps going while Adload holds the game almost still.
  network_->Tick(engine().time().unscaledTime);
  // A kept reward waits for its screen; looking for it a few times a second is soon enough.
  if (!earned_.empty() && engine().time().unscaledTime >= nextKeptCheck_) {
    // The next look is at least a quarter of a second away, so at most four a second.
    nextKeptCheck_ = engine().time().unscaledTime + 0.25;
    GrantKeptRewards();
  }
}

void AdmobManager::OnApplicationFocus(bool focused) {
  if (duplicate_) return;
  // Losing the focus counts as going to the background. Duplicates returned above, so each change
  // is reported once.
  network_->NotifyAppState(focused ? AppState::Foreground : AppState::Background);
  RemindersOnFocus(focused);
}

// Queues work for the executor and returns at once. The work gets the manager as an argument, so
// it should not capture `this`; it is dropped if the manager has gone by then.
void AdmobManager::Post(std::function<void(AdmobManager&)> work) {
  network_->executor().Post([self = engine::Ref<AdmobManager>(this), work = std::move(work)] {
    if (auto* m = self.Get()) work(*m);
  });
}

// Calls the listeners in their order in the hook and skips empty ones.
void AdmobManager::Raise(const EventHook& hook) {
  for (const auto& listener : hook)
    if (listener) listener();
}

platform::ads::AdRequest AdmobManager::CreateAdRequest() const {
  platform::ads::AdRequest request;
  request.keywords.push_back(kRequestKeyword);
  // Any value other than 0 asks for non-personalised ads.
  request.nonPersonalised = NpaValue != 0;
  return request;
}

void AdmobManager::PrintStatus(const std::string& message) {
  engine().log().Info(message);
  // The log line is written at once, but the label belongs to the scene, so it is changed in
  // posted work. The message is copied because the caller's string may be gone by then.
  Post([message](AdmobManager& m) {
    if (auto* label = m.statusText.Get()) label->text = message;
  });
}

void AdmobManager::PaidLine(const std::string& what, const AdValue& value) {
  // The paid line is kept as it has always been written, without the closing parenthesis.
  PrintStatus(what + " (currency: " + value.currencyCode + ", value: " + std::to_string(value.value));
}

void AdmobManager::RememberShown(std::string what) {
  shownLog_.push_back(std::move(what));
  // Keeps the log bounded: the 201st entry removes the oldest 100 and leaves 101.
  if (shownLog_.size() > 200) shownLog_.erase(shownLog_.begin(), shownLog_.begin() + 100);
}

// ---------------------------------------------------------------------------------------------------
// Interstitials

AdmobManager::AdHandle& AdmobManager::InterstitialSlot(int k) { return k == 0 ? interstitial0 : k == 1 ? interstitial1 : interstitial2; }
// Any number other than 0 and 1 selects the third id, as with the slots, so the range has to be
// checked before the call.
const std::string& AdmobManager::InterstitialId(int k) const {
  return k == 0 ? ANDROID_InterstitialId0 : k == 1 ? ANDROID_InterstitialId1 : ANDROID_InterstitialId2;
}

// Fills the slot that intersNo selects; the argument is not used. The load finishes later, in the
// posted work below.
void AdmobManager::RequestInterstitial(bool) {
  // Copied once, so the callback stores its ad in the slot it was requested for even if intersNo
  // has moved since.
  const int k = intersNo;
  if (k < 0 || k > 2) return;
  engine().log().Info("<color=red>Request: </color> " + std::to_string(k));
  if (AdHandle ad = InterstitialSlot(k)) network_->Release(ad);  // the slot keeps the released handle
  network_->Load(AdFormat::Interstitial, InterstitialId(k), CreateAdRequest(),
                 [self = engine::Ref<AdmobManager>(this), q = &network_->executor(), k](AdHandle ad,
                                                                                        std::optional<AdError> error) {
                   // The result is carried to the executor before anything of the manager is
                   // touched; error and handle are copied into the work.
                   q->Post([self, k, ad, error] {
                     AdmobManager* m = self.Get();
                     if (!m) return;
                     if (error) return m->PrintStatus("Interstitial ad failed to load with error: " + error->message);
                     // A load can also end with neither an error nor an ad; handle 0 means no ad.
                     if (!ad) return m->PrintStatus("Interstitial ad failed to load.");
                     m->PrintStatus("Interstitial ad loaded.");
                     m->InterstitialSlot(k) = ad;
                     // No reload on closing: WaitAdvert requests the replacement itself, and a
                     // reload here would request the slot twice.
                     m->WireFullScreen(ad, "Interstitial ad", "Interstitial ad opening.", nullptr);
                   });
                 });
}

// Connects an ad's events to the status lines and listeners. `name` starts the lines, `openedLine`
// is the full text for opening, and `reload` is run after closing, or null for none. Call it on a
// loaded ad before it is shown, or its events are missed.
void AdmobManager::WireFullScreen(AdHandle ad, const std::string& name, const std::string& openedLine,
                                  void (AdmobManager::*reload)()) {
  // The network calls these on its worker thread: they only carry the work to the main thread, and find the
  // manager there only if it is still alive.
  auto post = [self = engine::Ref<AdmobManager>(this), q = &network_->executor()](std::function<void(AdmobManager&)> f) {
    q->Post([self, f = std::move(f)] {
      if (auto* m = self.Get()) f(*m);
    });
  };
  platform::ads::AdEvents events;
  // The lambdas keep their own copies of the poster and the texts, because they run long after
  // this call has returned.
  events.opened = [post, openedLine] {
    post([openedLine](AdmobManager& m) {
      m.PrintStatus(openedLine);
      Raise(m.OnAdOpeningEvent);
    });
  };
  events.closed = [post, name, reload] {
    post([name, reload](AdmobManager& m) {
      m.PrintStatus(name + " closed.");
      Raise(m.OnAdClosedEvent);
      // Runs after the listeners, so they hear of the closing before the next request starts.
      if (reload) (m.*reload)();
    });
  };
  events.impression = [post, name] { post([name](AdmobManager& m) { m.PrintStatus(name + " recorded an impression."); }); };
  events.clicked = [post, name] { post([name](AdmobManager& m) { m.PrintStatus(name + " recorded a click."); }); };
  // The error is copied into the work; the reference is only good during the callback.
  events.failedToShow = [post, name](const AdError& e) {
    post([name, e](AdmobManager& m) { m.PrintStatus(name + " failed to show with error: " + e.message); });
  };
  events.paid = [post, name](const AdValue& v) {
    post([name, v](AdmobManager& m) { m.PaidLine(name + " received a paid event.", v); });
  };
  network_->SetEvents(ad, std::move(events));
}

// Takes the first slot, in the order 0, 1, 2, whose ad can be shown now, and leaves the showing to
// WaitAdvert. With none ready it shows nothing and requests one for the slot intersNo selects.
void AdmobManager::ShowInterstitial() {
  for (int k = 0; k < 3; ++k) {
    const AdHandle ad = InterstitialSlot(k);
    if (ad && network_->CanShow(ad)) {
      StartCoroutine(WaitAdvert(k));
      engine().log().Info("<color=red>Show: </color> " + std::to_string(k));
      return;
    }
  }
  RequestInterstitial(false);
}

// The timeline in real seconds: the loading panel appears at 0, the ad is shown at 2, the panel
// goes at 3 and the slot is requested again at 5. The waits use real time, so a slowed or paused
// game does not stretch them.
engine::Routine AdmobManager::WaitAdvert(int k) {
  Show(loadingAdvertPanel, true);
  co_await engine::WaitForSecondsRealtime(2);
  // The slot is read again after the wait, since its ad may have been replaced in the meantime.
  if (AdHandle ad = InterstitialSlot(k)) {
    network_->Show(ad);
    RememberShown("interstitial " + std::to_string(k));
  }
  co_await engine::WaitForSecondsRealtime(1);
  Show(loadingAdvertPanel, false);
  co_await engine::WaitForSecondsRealtime(2);
  // Set right before the request and not at the start, because other code can move intersNo during
  // the waits.
  intersNo = k;
  RequestInterstitial(false);
}

// ---------------------------------------------------------------------------------------------------
// The app-open ad

void AdmobManager::RequestAndLoadAppOpenAd() {
  PrintStatus("Requesting App Open ad.");
  // One app-open ad is held at a time, so the previous one is released before the new load starts.
  if (appOpenAd) DestroyAppOpenAd();
  network_->Load(AdFormat::AppOpen, ANDROID_AppOpenId, CreateAdRequest(),
                 [self = engine::Ref<AdmobManager>(this), q = &network_->executor()](AdHandle ad,
                                                                                     std::optional<AdError> error) {
                   q->Post([self, ad, error] {
                     AdmobManager* m = self.Get();
                     if (!m) return;
                     if (error) return m->PrintStatus("App open ad failed to load with error: " + error->message);
                     if (!ad) return m->PrintStatus("App open ad failed to load.");
                     m->PrintStatus("AppOpenadloadedPleasebackgroundtheappandreturn");
                     m->appOpenAd = ad;
                     // The lifetime counts from the moment the ad arrived, not from the request.
                     m->appOpenExpireTime = m->engine().clock().NowSeconds() + m->APPOPEN_TIMEOUT;
                     // Unlike the interstitials, this ad replaces itself: closing it runs the
                     // whole request again, which also releases the used one.
                     m->WireFullScreen(ad, "App open ad", "App open ad opened.", &AdmobManager::RequestAndLoadAppOpenAd);
                   });
                 });
}

bool AdmobManager::IsAppOpenAdAvailable() const {
  // The handle is tested first, so the network is never asked about handle 0. Expiry uses the same
  // clock that set it, and an ad is already too old at the exact second.
  return appOpenAd && network_->CanShow(appOpenAd) && engine().clock().NowSeconds() < appOpenExpireTime;
}

void AdmobManager::ShowAppOpenAd() {
  // An absent or expired ad is passed over silently; no new one is requested here.
  if (!IsAppOpenAdAvailable()) return;
  network_->Show(appOpenAd);
  RememberShown("app-open");
}

void AdmobManager::DestroyAppOpenAd() {
  if (appOpenAd) network_->Release(appOpenAd);
  // Cleared so that a second call does not release the same handle again.
  appOpenAd = 0;
}

void AdmobManager::OnAppStateChanged(AppState state) {
  // Reached on the main thread: the network's handler posts here.
  engine().log().Info(std::string("App State is ") + platform::ads::ToString(state));
  // Until BannerRequest_AppOpenShow has run, returning to the game shows no ad.
  if (state == AppState::Foreground && openAdCounter == 1) {
    ShowAppOpenAd();
    engine().log().Info("Stop background playing ad");
  }
}

void AdmobManager::BannerRequest_AppOpenShow() {
  // Works once per run: the counter stays at 1 until ResetStatics, so later calls return here.
  if (openAdCounter != 0) return;
  openAdCounter = 1;
  RequestBanner();
  ShowAppOpenAd();
}

// ---------------------------------------------------------------------------------------------------
// The banner

AdmobManager::AdHandle& AdmobManager::BannerSlot(int k) { return k == 0 ? bannerView0 : k == 1 ? bannerView1 : bannerView2; }
const std::string& AdmobManager::BannerId(int k) const {
  return k == 0 ? ANDROID_BannerId0 : k == 1 ? ANDROID_BannerId1 : ANDROID_BannerId2;
}

void AdmobManager::RequestBanner() {
  const int k = bannerNo;
  // Guards the slot helpers, which would take any other number for slot 2.
  if (k < 0 || k > 2) return;
  AdHandle& slot = BannerSlot(k);
  if (slot) network_->ReleaseBanner(slot);
  const auto size = SizeOf(bannerAdsize);
  if (!size) {
    // This setting selects no size the network has: no view is made, and the slot keeps what it held.
    engine().log().Warning("ads: bannerAdsize " + std::to_string(static_cast<int>(bannerAdsize)) +
                           " is no banner size; no banner requested");
    return;
  }
  // With test ads on, every slot uses the same sample unit and the configured ids are ignored.
  const std::string unit = testAds ? platform::ads::kSampleBannerUnit : BannerId(k);
  slot = network_->CreateBanner(unit, *size, bannerAdPosition);
  auto post = [this_ = engine::Ref<AdmobManager>(this), q = &network_->executor()](std::function<void(AdmobManager&)> f) {
    q->Post([this_, f = std::move(f)] {
      if (auto* m = this_.Get()) f(*m);
    });
  };
  platform::ads::BannerEvents events;
  events.loaded = [post] {
    post([](AdmobManager& m) {
      m.PrintStatus("Banner ad loaded.");
      Raise(m.OnAdLoadedEvent);
      Show(m.bannerBack, true);
    });
  };
  // A failed load moves on to the next unit instead of trying the same one again.
  events.failedToLoad = [post](const AdError& e) {
    post([e](AdmobManager& m) {
      m.PrintStatus("Banner ad failed to load with error: " + e.message);
      Raise(m.OnAdFailedToLoadEvent);
      Show(m.bannerBack, false);
      // Goes round the three slots: 0, 1, 2, then 0 again. It must change before the request
      // below, which reads it.
      bannerNo = (bannerNo + 1) % 3;
      m.RequestBanner();
    });
  };
  events.closed = [post] {
    post([](AdmobManager& m) {
      m.PrintStatus("Banner ad closed.");
      Raise(m.OnAdClosedEvent);
      Show(m.bannerBack, false);
    });
  };
  events.opened = [post] {
    post([](AdmobManager& m) {
      m.PrintStatus("Banner ad opening.");
      Raise(m.OnAdOpeningEvent);
    });
  };
  events.impression = [post] { post([](AdmobManager& m) { m.PrintStatus("Banner ad recorded an impression."); }); };
  events.clicked = [post] { post([](AdmobManager& m) { m.PrintStatus("Banner ad recorded a click."); }); };
  events.paid = [post](const AdValue& v) {
    post([v](AdmobManager& m) { m.PaidLine("Banner ad received a paid event.", v); });
  };
  // The events are connected before the load starts, so its result cannot arrive unheard.
  network_->SetBannerEvents(slot, std::move(events));
  network_->LoadBanner(slot, CreateAdRequest());
}

// Acts on the lowest slot that holds a handle and on no other; HideBannerAd and DestroyBannerAd
// choose theirs the same way.
void AdmobManager::ShowBannerAd() {
  for (int k = 0; k < 3; ++k)
    if (AdHandle view = BannerSlot(k)) {
      network_->ShowBanner(view);
      break;
    }
  Show(bannerBack, false);
}

void AdmobManager::HideBannerAd() {
  Show(bannerBack, false);
  // Hiding leaves the view in its slot, so ShowBannerAd can bring it back without a new request.
  for (int k = 0; k < 3; ++k)
    if (AdHandle view = BannerSlot(k)) {
      network_->HideBanner(view);
      break;
    }
}

void AdmobManager::DestroyBannerAd() {
  Show(bannerBack, false);
  for (int k = 0; k < 3; ++k)
    if (AdHandle view = BannerSlot(k)) {
      network_->ReleaseBanner(view);  // the field keeps the released handle
      break;
    }
}

}  // namespace game
