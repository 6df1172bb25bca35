/*
 * Offers ad calls as named operations on scene components. The test component goes straight to the
 * live manager, while the watch button goes through the game-wide call that carries a reward name.
 * Neither keeps any ad state; each operation table is built on first use and shared from then on.
 */
#include "game/services/AdGuards.h"

#include "engine/scene/Engine.h"
#include "game/core/AdCalls.h"
#include "game/services/AdmobManager.h"

namespace game {

const engine::OpTable& AdmobTestCall::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<AdmobTestCall>({
      {"RequestInterstitial", &AdmobTestCall::RequestInterstitial},
      {"ShowInterstitial", &AdmobTestCall::ShowInterstitial},
      {"RequestBanner", &AdmobTestCall::RequestBanner},
      {"ShowBanner", &AdmobTestCall::ShowBanner},
      {"HideBanner", &AdmobTestCall::HideBanner},
      {"DestroyBanner", &AdmobTestCall::DestroyBanner},
      {"ShowRewardedVideo", &AdmobTestCall::ShowRewardedVideo},
      {"RequestRewardedVideo", &AdmobTestCall::RequestRewardedVideo},
      {"LoadScene", &AdmobTestCall::LoadScene},
  });
  return table;
}

namespace {
// Runs the call on the live manager and does nothing when there is none, so the test buttons can
// be pressed in a scene without one.
template <class F>
void WithManager(F f) {
  if (AdmobManager* m = AdmobManager::instance.Get()) f(*m);
}
}  // namespace

// Works on the slot that AdmobManager::intersNo currently selects; the manager ignores the
// argument.
void AdmobTestCall::RequestInterstitial() { WithManager([](AdmobManager& m) { m.RequestInterstitial(false); }); }
void AdmobTestCall::ShowInterstitial() { WithManager([](AdmobManager& m) { m.ShowInterstitial(); }); }
void AdmobTestCall::RequestBanner() { WithManager([](AdmobManager& m) { m.RequestBanner(); }); }
void AdmobTestCall::ShowBanner() { WithManager([](AdmobManager& m) { m.ShowBannerAd(); }); }
void AdmobTestCall::HideBanner() { WithManager([](AdmobManager& m) { m.HideBannerAd(); }); }
void AdmobTestCall::DestroyBanner() { WithManager([](AdmobManager& m) { m.DestroyBannerAd(); }); }
// Does not set rewardOption first, unlike the way through the manager's sink, so the option stays
// as an earlier call left it.
void AdmobTestCall::ShowRewardedVideo() { WithManager([](AdmobManager& m) { m.ShowRewardBasedVideo(); }); }
void AdmobTestCall::RequestRewardedVideo() { WithManager([](AdmobManager& m) { m.RequestRewardedVideo(); }); }
// Uses the engine and not the manager, so it works without one.
void AdmobTestCall::LoadScene() { engine().LoadScene(sceneToLoad); }

const engine::OpTable& WatchAdButton::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<WatchAdButton>({{"Watch", &WatchAdButton::Watch}});
  return table;
}

void WatchAdButton::Watch() { game::ShowRewardBasedVideo(engine(), rewardName); }

}  // namespace game
