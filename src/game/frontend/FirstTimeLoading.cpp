/*
 * Runs two coroutines side by side over the same `loadingTime`: one steps through the pictures and
 * captions, the other fills the bar. They do not wait for each other. The bar's routine alone
 * leads on to DisableLoading, so the screen moves on even with no pictures.
 */
#include "game/frontend/FirstTimeLoading.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

const engine::OpTable& FirstTimeLoading::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<FirstTimeLoading>({
      {"LoadObjects", &FirstTimeLoading::LoadObjects},
      {"LoadingBar", &FirstTimeLoading::LoadingBar},
      {"DisableLoading", &FirstTimeLoading::DisableLoading},
  });
  return table;
}

void FirstTimeLoading::Start() {
  if (loadingBar) loadingBar->SetFillAmount(0);
  StartCoroutine(LoadObjects());
  StartCoroutine(LoadingBar());
}

engine::Routine FirstTimeLoading::LoadObjects() {
  // Leaving here on an empty list also avoids dividing by zero below.
  if (screenshots.empty()) co_return;
  // Four pictures over 10 seconds get 2.5 seconds each.
  const double delay = loadingTime / static_cast<double>(screenshots.size());
  for (std::size_t i = 0; i < screenshots.size(); ++i) {
    if (screenshots[i]) screenshots[i]->SetActive(true);
    if (loadingText && i < loadingBarTexts.size()) loadingText->text = loadingBarTexts[i];
    co_await engine::WaitForSeconds(delay);
    // The last picture stays up while the bar finishes and the consent screen comes.
    if (screenshots[i] && screenshots[i].Get() != screenshots.back().Get()) screenshots[i]->SetActive(false);
  }
}

engine::Routine FirstTimeLoading::LoadingBar() {
  double elapsed = 0;
  while (elapsed < loadingTime) {
    elapsed += engine().time().deltaTime;
    // The last frame can overshoot the total, so the fill is capped at 1.
    if (loadingBar) loadingBar->SetFillAmount(static_cast<float>(std::min(1.0, elapsed / loadingTime)));
    co_await engine::NextFrame();
  }
  if (loadingBar) loadingBar->SetFillAmount(1);
  StartCoroutine(DisableLoading());
}

engine::Routine FirstTimeLoading::DisableLoading() {
  co_await engine::WaitForSeconds(2);
  if (privacyPolicyCanvas) privacyPolicyCanvas->SetActive(true);
  // Done last because the parent takes this component's own object down with it.
  if (engine::GameObject* screen = gameObject().parent()) screen->SetActive(false);
}

}  // namespace game
