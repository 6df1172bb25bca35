// The rewarded slots, the rewarded interstitial and the reward dispatch of the ad manager.
#include <cstdio>

#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/frontend/MainMenuScript.h"
#include "game/modes/FreeModeManager.h"
#include "game/services/AdmobManager.h"

namespace game {

using platform::ads::AdError;
using platform::ads::AdFormat;
using platform::ads::AdValue;

namespace {

// An object that is unset or already gone is skipped, so a scene without one of these panels can
// still use every path below.
void Show(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.Get()) o->SetActive(on);
}

/// The first live component of the named class in the loaded scenes (classes this file does not know,
/// like the spin wheel and the daily reward, are found by name and called through their operations).
engine::Component* FindLiveByName(engine::Engine& engine, std::string_view typeName) {
  // Stays null when nothing matches. Objects that are inactive, switched off by a parent or being
  // destroyed are passed over, and so are disabled components, so a reward is not handed to a
  // screen the player cannot see.
  engine::Component* found = nullptr;
  engine.ForEachObject([&](engine::GameObject& o) {
    // The walk cannot be stopped from inside, so once a match is found the remaining objects just
    // return here and the first match stands.
    if (found || !o.activeInHierarchy() || o.destroying()) return;
    for (const auto& c : o.components())
      if (c->TypeName() == typeName && c->enabled()) {
        found = c.get();
        return;
      }
  });
  return found;
}

/// At most this many earned rewards wait for their screen.
constexpr std::size_t kMaxKeptRewards = 16;

/// One reward type of the registry: whether its component is live, the grant, the message, and whether
/// the message is written before the grant.
struct RewardType {
  // Doubles as the stored form of a kept reward, so it must not contain a comma, and renaming it
  // makes LoadEarned drop rewards saved under the old name.
  const char* name;
  const char* message;
  bool messageFirst;
  std::function<bool(engine::Engine&)> grant;  // false: the component is not live, nothing done
};

// False means the component was missing or the operation call itself returned false. TryGrant
// reads either one as "not live" and the reward stays in the ledger for another try.
bool CallOnNamed(engine::Engine& engine, std::string_view type, std::string_view op) {
  engine::Component* c = FindLiveByName(engine, type);
  if (!c) return false;
  return engine.CallOperation(*c, op);
}

// Built on the first call and never changed afterwards, so the pointers FindType hands out stay
// valid for the rest of the run. A new reward type is added here; if its message goes first,
// TryGrant's live check must cover it too.
const std::vector<RewardType>& Registry() {
  static const std::vector<RewardType> types = {
      {"SkipLevel", "Congrats Level Skiped", false,
       [](engine::Engine&) {
         auto* gm = GameManager::instance.Get();
         if (!gm) return false;
         gm->SkipLevel();
         return true;
       }},
      {"DoubleCoinsSpin", "Congrats Double Coins", false,
       [](engine::Engine& e) { return CallOnNamed(e, "SpinWheel", "RewardCoins"); }},
      {"FreeSpin", "Congrats Get Free Spin", false,
       [](engine::Engine& e) { return CallOnNamed(e, "SpinWheel", "RewardSpin"); }},
      {"Coins", "Congrats You Get 500 Coins", false,
       [](engine::Engine&) {
         auto* menu = MainMenuScript::instance.Get();
         if (!menu) return false;
         // RewardCoins decides the sum. The 500 in the message is fixed text, so the two have to
         // be changed together.
         menu->RewardCoins();
         return true;
       }},
      {"DoubleCoinsReward", "Congrats Double Coins", false,
       [](engine::Engine& e) { return CallOnNamed(e, "RewardSystem", "RewardDoubleCoins"); }},
      {"UnlockLevel", "Congrats Level Unlocked", false,
       [](engine::Engine&) {
         auto* menu = MainMenuScript::instance.Get();
         if (!menu) return false;
         menu->RewardUnlockLevel();
         return true;
       }},
      {"Time", "Congrats You Get 60 Second", true,
       [](engine::Engine&) {
         auto* free = FreeModeManager::instance.Get();
         auto* gm = GameManager::instance.Get();
         // Both must be present before either is touched. Otherwise the time could be added
         // without the revive, and the kept reward would add it again on the next try.
         if (!free || !gm) return false;
         free->RewardTime();
         gm->Revive();
         // The offer sits on the time-up panel, which the revive alone would leave over play.
         if (gm->timeUpPanel) gm->timeUpPanel->SetActive(false);
         return true;
       }},
      {"Revive", "Congrats You have revived", true,
       [](engine::Engine&) {
         auto* gm = GameManager::instance.Get();
         if (!gm) return false;
         gm->Revive();
         return true;
       }},
  };
  return types;
}

// The match is exact, including case; null means the name is no reward type.
const RewardType* FindType(std::string_view name) {
  for (const auto& t : Registry())
    if (name == t.name) return &t;
  return nullptr;
}

}  // namespace

// Returns a reference so callers can fill or clear the slot through it. Any index other than 0 or
// 1 lands on slot 2, so callers must keep k within 0 to 2.
AdmobManager::AdHandle& AdmobManager::RewardedSlot(int k) { return k == 0 ? rewardedAd0 : k == 1 ? rewardedAd1 : rewardedAd2; }
const std::string& AdmobManager::RewardedId(int k) const {
  return k == 0 ? ANDROID_RewardedIdMy0 : k == 1 ? ANDROID_RewardedIdMy1 : ANDROID_RewardedIdMy2;
}

// ---------------------------------------------------------------------------------------------------
// Loading

void AdmobManager::RequestRewardedVideo() {
  engine().log().Info("Request Reward");
  // Copied now and captured by the callback, so the finished ad goes into the slot it was
  // requested for even if rewardBasedVideoNo has moved on by then.
  const int k = rewardBasedVideoNo;
  if (k < 0 || k > 2) return;
  engine().log().Info("<color=red>Rewarded Video Request: </color> " + std::to_string(k));
  adUnitId = testAds ? platform::ads::kSampleRewardedUnit : RewardedId(k);
  if (AdHandle& slot = RewardedSlot(k)) {
    network_->Release(slot);
    slot = 0;
  }
  network_->Load(AdFormat::Rewarded, adUnitId, CreateAdRequest(),
                 [self = engine::Ref<AdmobManager>(this), q = &network_->executor(), k](AdHandle ad,
                                                                                        std::optional<AdError> error) {
                   // The network's thread only posts. The manager's reference is resolved inside
                   // the posted work, on the main thread, where a manager destroyed in the
                   // meantime shows up as null.
                   q->Post([self, k, ad, error] {
                     AdmobManager* m = self.Get();
                     if (!m) return;
                     // On a failure the slot is left as it is and no retry is made here.
                     if (error) return m->PrintStatus("Rewarded ad failed to load with error: " + error->message);
                     if (!ad) return m->PrintStatus("Rewarded ad failed to load.");
                     m->PrintStatus("Rewarded ad loaded.");
                     m->RewardedSlot(k) = ad;
                     // The reload handed over takes no slot number: when it runs, it loads
                     // whichever slot rewardBasedVideoNo names at that moment.
                     m->WireFullScreen(ad, "Rewarded ad", "Rewarded ad opening.", &AdmobManager::RequestRewardedVideo);
                   });
                 });
}

void AdmobManager::RequestRewardedInterstitialVideo() {
  adUnitId = ANDROID_RewardedInterstitialId0;
  if (rewardedInterstitialAd0) {
    network_->Release(rewardedInterstitialAd0);
    rewardedInterstitialAd0 = 0;
  }
  engine().log().Info("Loading the rewarded ad.");
  network_->Load(AdFormat::RewardedInterstitial, adUnitId, CreateAdRequest(),
                 [self = engine::Ref<AdmobManager>(this), q = &network_->executor()](AdHandle ad,
                                                                                     std::optional<AdError> error) {
                   q->Post([self, ad, error] {
                     AdmobManager* m = self.Get();
                     if (!m) return;
                     if (error)
                       return m->PrintStatus("Rewarded intersitial ad failed to load with error: " + error->message);
                     if (!ad) return m->PrintStatus("Rewarded intersitial ad failed to load.");
                     m->PrintStatus("Rewarded interstitial ad loaded.");
                     m->rewardedInterstitialAd0 = ad;
                     m->WireFullScreen(ad, "Rewarded intersitial ad", "Rewarded intersitial ad opening.",
                                       &AdmobManager::RequestRewardedInterstitialVideo);
                   });
                 });
}

// ---------------------------------------------------------------------------------------------------
// Showing

void AdmobManager::ShowRewarded(AdHandle ad) {
  // Serves both the rewarded slots and the rewarded interstitial. The type and amount the network
  // reports are only logged; what the player gets is decided by rewardOption when the posted work
  // runs.
  network_->Show(ad, [self = engine::Ref<AdmobManager>(this), q = &network_->executor(),
                      log = &engine().log()](const platform::ads::Reward& reward) {
    // The line may be written at once; the grant waits for the main thread.
    char amount[32];
    // %g drops trailing zeros, so 10.0 is logged as "10" and 0.5 as "0.5".
    std::snprintf(amount, sizeof amount, "%g", reward.amount);
    log->Info("Rewarded ad rewarded the user. Type: " + reward.type + ", amount: " + amount + ".");
    q->Post([self] {
      if (auto* m = self.Get()) m->AllRewardsOnWatchingRewardedAds();
    });
  });
}

void AdmobManager::ShowRewardBasedVideo() {
  if (engine().application().internetReachability == engine::NetworkReachability::NotReachable) {
    Show(noAdsAvailable, true);
    return;
  }
  // Slots are tried in the order 0, 1, 2 and the first one ready wins. With slot 0 empty and slot
  // 1 ready, rewardBasedVideoNo becomes 1 and unit 1 is the one shown.
  for (int k = 0; k < 3; ++k) {
    const AdHandle ad = RewardedSlot(k);
    if (ad && network_->CanShow(ad)) {
      // Must be set before RequestRewardedVideo below, which reads it to choose the slot to load.
      rewardBasedVideoNo = k;
      ShowRewarded(ad);
      RememberShown("rewarded " + std::to_string(k));
      RequestRewardedVideo();
      engine().log().Info("<color=red>Rewarded Video Show: </color> " + std::to_string(k));
      return;
    }
  }
  // Fallback once none of the three slots can show. No load is started here, because the reload
  // wired in when this ad was loaded follows its close.
  if (rewardedInterstitialAd0 && network_->CanShow(rewardedInterstitialAd0)) {
    ShowRewarded(rewardedInterstitialAd0);
    RememberShown("rewarded-interstitial 0");
    return;
  }
  // Nothing was ready, so both kinds are requested for a later press; this press shows no ad. Of
  // the three rewarded slots, only the one named by rewardBasedVideoNo is requested.
  RequestRewardedInterstitialVideo();
  RequestRewardedVideo();
  rewardOption = std::string();
  Show(noAdsAvailable, true);
}

void AdmobManager::WatchAdBtnFunc(const std::string& rewardName) {
  // Has to be set before the ad is shown, since the network's callback carries no reward name of
  // ours. There is one pending value, so a later press replaces an earlier one.
  rewardOption = rewardName;
  ShowRewardBasedVideo();
}

void AdmobManager::WatchAdPanelFunc(const std::string& textContenet) {
  // For any other text the panel still opens, with the label as it was.
  if (textContenet == "EarnCoinsText")
    if (auto* label = watchAdPanelText.Get()) label->text = "Watch ad to earn 500 coins";
  Show(watchAdPanel, true);
}

void AdmobManager::CloseNoAdsAvailable() { Show(noAdsAvailable, false); }

// ---------------------------------------------------------------------------------------------------
// The dispatch. An earned reward is written to the store before anything is granted and leaves it right
// after its grant, so a reward whose screen is gone (or whose run was killed) is granted when its
// component is next live, once.

void AdmobManager::AllRewardsOnWatchingRewardedAds() {
  // A reward callback with nothing pending grants nothing.
  if (!rewardOption) return;
  // Copied and cleared before any granting, so a second callback for the same press finds nothing
  // pending and cannot pay twice.
  const std::string type = *rewardOption;
  rewardOption.reset();
  if (!FindType(type)) {
    // Outside the registry: nothing to grant, the panel shows with whatever it said last.
    StartCoroutine(CongratesPanel());
    return;
  }
  KeepEarned(type);
  // Goes through the whole ledger rather than granting this type directly, so rewards kept earlier
  // are tried first.
  GrantKeptRewards();
}

AdmobManager::Grant AdmobManager::TryGrant(const std::string& type) {
  // NotLive tells GrantKeptRewards to keep the entry; Done and Unknown both let it be removed.
  const RewardType* t = FindType(type);
  if (!t) return Grant::Unknown;
  if (t->messageFirst) {
    // The message goes up first only once the grant is sure to run.
    const bool live = type == "Time" ? (FreeModeManager::instance && GameManager::instance)
                                     : static_cast<bool>(GameManager::instance);
    // This check mirrors the condition inside the grant, whose result is ignored below. A
    // message-first type that needs more than GameManager must be added to the test above, or it
    // would count as granted without having run.
    if (!live) return Grant::NotLive;
    if (auto* label = congrateText.Get()) label->text = t->message;
    t->grant(engine());
    return Grant::Done;
  }
  // Here the grant reports for itself whether it ran, and the label is changed only after it did.
  if (!t->grant(engine())) return Grant::NotLive;
  if (auto* label = congrateText.Get()) label->text = t->message;
  return Grant::Done;
}

void AdmobManager::KeepEarned(const std::string& type) {
  // With 16 already waiting, a seventeenth pushes out the oldest, so the list and its stored copy
  // stay bounded.
  if (earned_.size() >= kMaxKeptRewards) {
    engine().log().Warning("ads: too many rewards waiting; " + earned_.front() + " dropped");
    earned_.erase(earned_.begin());
  }
  earned_.push_back(type);
  SaveEarned();
}

// Joins the names with commas: Coins and then FreeSpin are stored as "Coins,FreeSpin". Order and
// duplicates are kept, since two equal entries are two separate rewards. An empty list deletes the
// key.
void AdmobManager::SaveEarned() {
  std::string all;
  for (const auto& r : earned_) all += (all.empty() ? "" : ",") + r;
  if (all.empty())
    engine().store().DeleteKey(keys::EarnedAdRewards);
  else
    engine().store().SetString(keys::EarnedAdRewards, all);
}

void AdmobManager::LoadEarned() {
  const std::string all = engine().store().GetString(keys::EarnedAdRewards);
  std::size_t start = 0;
  // A trailing comma is harmless: for "Coins," start becomes 6, equal to the length, where substr
  // still gives an empty piece and the loop then ends. Entries beyond the limit of 16 are not
  // read.
  while (start <= all.size() && !all.empty() && earned_.size() < kMaxKeptRewards) {
    const std::size_t comma = all.find(',', start);
    const std::string one = all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (FindType(one))
      earned_.push_back(one);
    else if (!one.empty())
      engine().log().Warning("ads: kept reward \"" + one + "\" is no reward type; dropped");
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (!earned_.empty()) engine().log().Info("ads: " + std::to_string(earned_.size()) + " earned reward(s) to grant");
}

void AdmobManager::GrantKeptRewards() {
  bool any = false;
  for (auto it = earned_.begin(); it != earned_.end();) {
    // The grant's own writes and the record's clearing reach the disk together.
    engine::SavedData::Batch batch(engine().store());
    // An entry that cannot be granted yet is stepped over and does not block those behind it. With
    // FreeSpin and Coins kept and only the main menu live, Coins is granted and FreeSpin stays.
    if (TryGrant(*it) == Grant::NotLive) {
      ++it;
      continue;
    }
    // Erase returns the entry after the removed one, so the loop moves on without an increment.
    // Saving after each grant keeps the stored list in step with what has been paid.
    it = earned_.erase(it);
    SaveEarned();
    any = true;
  }
  // Several grants in one pass share one panel, which shows the message of the last one granted.
  if (any) StartCoroutine(CongratesPanel());
}

engine::Routine AdmobManager::CongratesPanel() {
  Show(congratesPanel, true);
  // Waits in real time, so the panel still closes while game time is paused or slowed.
  co_await engine::WaitForSecondsRealtime(3);
  Show(congratesPanel, false);
}

}  // namespace game
