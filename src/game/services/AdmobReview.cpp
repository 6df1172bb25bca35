// The ad manager's in-game review panel with its five stars, and the store links: four or five stars start
// the store's in-app review flow and are remembered as "ReviewStars"; fewer just close the panel.
#include <algorithm>
#include <memory>

#include "engine/scene/Engine.h"
#include "game/core/StoredKeys.h"
#include "game/services/AdmobManager.h"
#include "platform/services/PlayerServices.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.Get()) o->SetActive(on);
}

/// One review flow's answers. The store answers on the main thread on a later frame; each flow has its
/// own, so a second flow started before the first ends cannot take the first one's answers.
struct ReviewFlow {
  bool requested = false, requestOk = false, launched = false;
  platform::ReviewInfo info;
};

}  // namespace

void AdmobManager::ShowTheReview() {
  if (++reviewCounter < 2) return;
  if (engine().store().GetInt(keys::ReviewStars, 0) > 3) return;
  reviewCounter = 0;
  const bool online = engine().application().internetReachability != engine::NetworkReachability::NotReachable;
  Show(reviewPanel, online);
  if (online)
    for (auto& star : starImage) Show(star, false);
}

void AdmobManager::Stars(int star) {
  startcOUNT = star;
  if (star > 5) {
    engine().store().SetInt(keys::ReviewStars, star);
    return;
  }
  if (star <= 0) return;
  Show(reviewPaneltext, true);
  for (int i = 0; i < std::min<int>(star, static_cast<int>(starImage.size())); ++i) Show(starImage[i], true);
  if (star <= 3) {
    StartCoroutine(CancelRate());
    return;
  }
  StartCoroutine(OkThanks());
  engine().store().SetInt(keys::ReviewStars, star);
}

engine::Routine AdmobManager::CancelRate() {
  co_await engine::WaitForSecondsRealtime(1);
  Show(reviewPanel, false);
}

engine::Routine AdmobManager::OkThanks() {
  co_await engine::WaitForSecondsRealtime(1);
  Show(reviewPanel, false);
  StartCoroutine(StartInAppReview());
}

engine::Routine AdmobManager::StartInAppReview() {
  _reviewManager = &platform::PlayerServices::Of(engine()).review();
  auto flow = std::make_shared<ReviewFlow>();
  ++reviewFlows_;
  _reviewManager->RequestReviewFlow([flow](platform::ReviewErrorCode code, platform::ReviewInfo info) {
    flow->requestOk = code == platform::ReviewErrorCode::NoError;
    flow->info = info;
    flow->requested = true;
  });
  engine::WaitUntil requested([flow] { return flow->requested; });
  co_await requested;
  if (flow->requestOk) {
    // The services may have been installed anew while the request was out: ask the live client.
    _reviewManager = &platform::PlayerServices::Of(engine()).review();
    _reviewManager->LaunchReviewFlow(flow->info, [flow] { flow->launched = true; });
    engine::WaitUntil launched([flow] { return flow->launched; });
    co_await launched;
  }
  --reviewFlows_;
}

void AdmobManager::RateUs() {
  engine().application().OpenURL(storeAddress + "/store/apps/details?id=" + engine().application().identifier);
}

void AdmobManager::MoreGames() {
  if (isVesperline)
    engine().application().OpenURL(storeAddress + "/store/apps/developer?id=" + secondDeveloperAccount);
  else if (isLumenfield)
    engine().application().OpenURL(storeAddress + "/store/apps/developer?id=" + firstDeveloperAccount);
  else
    engine().application().OpenURL(MoreGamesLink);
}

}  // namespace game
