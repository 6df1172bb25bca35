/*
 * Each Update adds kStep to the bar's fill and switches its own object off once full; without a
 * bar nothing happens.
 */
#include "game/frontend/Loading.h"

#include "engine/ui/Image.h"

namespace game {

const engine::OpTable& Loading::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<Loading>({});
  return table;
}

void Loading::Update() {
  engine::Image* bar = fillerImage.Get();
  if (!bar) return;
  if (bar->fillAmount() < 1) bar->SetFillAmount(bar->fillAmount() + kStep);
  if (bar->fillAmount() >= 1) gameObject().SetActive(false);
}

}  // namespace game
