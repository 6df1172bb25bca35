#include "game/services/ReviewPrompt.h"

#include <algorithm>
#include <memory>

#include "engine/scene/Engine.h"
#include "game/core/StoredKeys.h"
#include "platform/services/PlayerServices.h"

namespace game {

const engine::OpTable& ReviewPrompt::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<ReviewPrompt>({
      {"ShowTheReview", &ReviewPrompt::ShowTheReview},
      {"Stars", &ReviewPrompt::Stars},
      {"CancelRate", &ReviewPrompt::CancelRate},
      {"OkThanks", &ReviewPrompt::OkThanks},
      {"StartInAppReview", &ReviewPrompt::StartInAppReview},
      {"RateUs", &ReviewPrompt::RateUs},
      {"MoreGames", &ReviewPrompt::MoreGames},
  });
  return table;
}

const engine::FieldTable& ReviewPrompt::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<ReviewPrompt>({
      {"reviewCounter", &ReviewPrompt::reviewCounter},
      {"startcOUNT", &ReviewPrompt::startcOUNT},
  });
  return table;
}

void ReviewPrompt::ShowTheReview() {
  if (++reviewCounter < 2) return;
  if (engine().store().GetInt(keys::ReviewStars, 0) > 3) return;
  reviewCounter = 0;
  const bool online = engine().application().internetReachability != engine::NetworkReachability::NotReachable;
  if (reviewPanel) reviewPanel->SetActive(online);
  if (online)
    for (auto& star : starImage)
      if (star) star->SetActive(false);
}

void ReviewPrompt::Stars(int star) {
  startcOUNT = star;
  if (star > 5) {
    engine().store().SetInt(keys::ReviewStars, star);
    return;
  }
  if (star <= 0) return;
  if (reviewPaneltext) reviewPaneltext->SetActive(true);
  for (int i = 0; i < std::min<int>(star, static_cast<int>(starImage.size())); ++i)
    if (starImage[i]) starImage[i]->SetActive(true);
  if (star <= 3) {
    StartCoroutine(CancelRate());
    return;
  }
  StartCoroutine(OkThanks());
  engine().store().SetInt(keys::ReviewStars, star);
}

engine::Routine ReviewPrompt::CancelRate() {
  co_await engine::WaitForSecondsRealtime(1);
  if (reviewPanel) reviewPanel->SetActive(false);
}

engine::Routine ReviewPrompt::OkThanks() {
  co_await engine::WaitForSecondsRealtime(1);
  if (reviewPanel) reviewPanel->SetActive(false);
  StartCoroutine(StartInAppReview());
}

engine::Routine ReviewPrompt::StartInAppReview() {
  _reviewManager = &platform::PlayerServices::Of(engine()).review();
  flowRunning_ = true;
  // The completions come back on the main thread; the routine waits for each in turn.
  auto requested = std::make_shared<bool>(false), launched = std::make_shared<bool>(false);
  auto ok = std::make_shared<bool>(false);
  auto info = std::make_shared<platform::ReviewInfo>();
  _reviewManager->RequestReviewFlow([requested, ok, info](platform::ReviewErrorCode code, platform::ReviewInfo got) {
    *ok = code == platform::ReviewErrorCode::NoError;
    *info = got;
    *requested = true;
  });
  co_await engine::WaitUntil([requested] { return *requested; });
  if (!*ok) {
    flowRunning_ = false;
    co_return;
  }
  _reviewManager->LaunchReviewFlow(*info, [launched] { *launched = true; });
  co_await engine::WaitUntil([launched] { return *launched; });
  flowRunning_ = false;
}

void ReviewPrompt::RateUs() {
  engine().application().OpenURL(storeAddress + "/store/apps/details?id=" + engine().application().identifier);
}

void ReviewPrompt::MoreGames() {
  if (isVesperline)
    engine().application().OpenURL(storeAddress + "/store/apps/developer?id=" + secondDeveloperAccount);
  else if (isLumenfield)
    engine().application().OpenURL(storeAddress + "/store/apps/developer?id=" + firstDeveloperAccount);
  else
    engine().application().OpenURL(MoreGamesLink);
}

}  // namespace game
