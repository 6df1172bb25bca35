/*
 * ShowTheReview counts its calls and offers the panel on the second one, and Stars then takes the
 * tap and starts a coroutine that closes it. For four or five stars that coroutine goes on to
 * StartInAppReview, which requests a review and then launches it. The store's callbacks only set
 * flags and data on the component, and the coroutine waits on those flags. A stored count above
 * three ends further offers.
 */
#include "game/services/ReviewPrompt.h"

#include <algorithm>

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
  // The first call raises the counter to 1 and returns; the second reaches 2 and goes on.
  if (++reviewCounter < 2) return;
  if (engine().store().GetInt(keys::ReviewStars, 0) > 3) return;
  // The counter is reset before the network test, so an offline attempt uses up the turn and the
  // next offer is two calls away.
  reviewCounter = 0;
  const bool online = engine().application().internetReachability != engine::NetworkReachability::NotReachable;
  if (reviewPanel) reviewPanel->SetActive(online);
  // Stars lit by an earlier rating are put out before the panel is used again.
  if (online)
    for (auto& star : starImage)
      if (star) star->SetActive(false);
}

void ReviewPrompt::Stars(int star) {
  startcOUNT = star;
  // A value above 5 is stored without any panel change or review flow; 6, for instance, is enough
  // to stop later offers.
  if (star > 5) {
    engine().store().SetInt(keys::ReviewStars, star);
    return;
  }
  if (star <= 0) return;
  if (reviewPaneltext) reviewPaneltext->SetActive(true);
  // The smaller of the two counts bounds the loop, so a short image list is never overrun.
  for (int i = 0; i < std::min<int>(star, static_cast<int>(starImage.size())); ++i)
    if (starImage[i]) starImage[i]->SetActive(true);
  // Low ratings return before the store is written, so the panel can be offered again later.
  if (star <= 3) {
    StartCoroutine(CancelRate());
    return;
  }
  StartCoroutine(OkThanks());
  // The count is kept whatever becomes of the review flow, which has no say in it.
  engine().store().SetInt(keys::ReviewStars, star);
}

engine::Routine ReviewPrompt::CancelRate() {
  // The wait runs in real time, so a slowed or paused game does not hold the panel open.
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
  // Cleared before the request goes out; a flag left over from an earlier flow would end the waits
  // below at once.
  requested_ = launched_ = requestOk_ = false;
  // The completions come back on the main thread, later; a prompt gone by then is left alone.
  engine::Ref<ReviewPrompt> self(*this);
  _reviewManager->RequestReviewFlow([self](platform::ReviewErrorCode code, platform::ReviewInfo info) {
    if (ReviewPrompt* prompt = self.Get()) {
      prompt->requestOk_ = code == platform::ReviewErrorCode::NoError;
      prompt->reviewInfo_ = info;
      // Set after the result and the info, so both are in place when the waiting coroutine moves
      // on.
      prompt->requested_ = true;
    }
  });
  co_await engine::WaitUntil([this] { return requested_; });
  // A failed request skips the launch and falls through to clearing flowRunning_, so the flow does
  // not stay marked as running.
  if (requestOk_) {
    _reviewManager->LaunchReviewFlow(reviewInfo_, [self] {
      if (ReviewPrompt* prompt = self.Get()) prompt->launched_ = true;
    });
    co_await engine::WaitUntil([this] { return launched_; });
  }
  flowRunning_ = false;
}

void ReviewPrompt::RateUs() {
  engine().application().OpenURL(storeAddress + "/store/apps/details?id=" + engine().application().identifier);
}

void ReviewPrompt::MoreGames() {
  // If both flags are set, this first one decides.
  if (isVesperline)
    engine().application().OpenURL(storeAddress + "/store/apps/developer?id=" + secondDeveloperAccount);
  else if (isLumenfield)
    engine().application().OpenURL(storeAddress + "/store/apps/developer?id=" + firstDeveloperAccount);
  else
    engine().application().OpenURL(MoreGamesLink);
}

}  // namespace game
