#include "game/services/AdGuards.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Engine.h"
#include "game/core/AdCalls.h"
#include "game/services/AdmobManager.h"

namespace game {

const engine::OpTable& Adload::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<Adload>({});
  return table;
}
const engine::FieldTable& Adload::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<Adload>({{"currtimescale", &Adload::currtimescale}});
  return table;
}

void Adload::OnEnable() {
  currtimescale = static_cast<float>(engine().time().timeScale);
  // Not 0: the game crawls rather than stops, and a paused game stays paused.
  if (currtimescale > 0) engine().time().timeScale = 0.01;
  engine().audio().listenerVolume = 0;
}

void Adload::OnDisable() {
  engine().time().timeScale = currtimescale;
  engine().audio().listenerVolume = 1;
}

void AdHandler::ShowAd() { engine_.log().Info("ANRSupervisor start (no watchdog in this build)"); }
void AdHandler::FinalizeAdSequence() { engine_.log().Info("ANRSupervisor stop (no watchdog in this build)"); }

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
template <class F>
void WithManager(F f) {
  if (AdmobManager* m = AdmobManager::instance.Get()) f(*m);
}
}  // namespace

void AdmobTestCall::RequestInterstitial() { WithManager([](AdmobManager& m) { m.RequestInterstitial(false); }); }
void AdmobTestCall::ShowInterstitial() { WithManager([](AdmobManager& m) { m.ShowInterstitial(); }); }
void AdmobTestCall::RequestBanner() { WithManager([](AdmobManager& m) { m.RequestBanner(); }); }
void AdmobTestCall::ShowBanner() { WithManager([](AdmobManager& m) { m.ShowBannerAd(); }); }
void AdmobTestCall::HideBanner() { WithManager([](AdmobManager& m) { m.HideBannerAd(); }); }
void AdmobTestCall::DestroyBanner() { WithManager([](AdmobManager& m) { m.DestroyBannerAd(); }); }
void AdmobTestCall::ShowRewardedVideo() { WithManager([](AdmobManager& m) { m.ShowRewardBasedVideo(); }); }
void AdmobTestCall::RequestRewardedVideo() { WithManager([](AdmobManager& m) { m.RequestRewardedVideo(); }); }
void AdmobTestCall::LoadScene() { engine().LoadScene(sceneToLoad); }

const engine::OpTable& WatchAdButton::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<WatchAdButton>({{"Watch", &WatchAdButton::Watch}});
  return table;
}

void WatchAdButton::Watch() { game::ShowRewardBasedVideo(engine(), rewardName); }

}  // namespace game
