/*
 * Lowers an image's opacity from startAlpha to zero, starting again each time it is enabled.
 */
#include "game/hud/ScreenFade.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/ui/Image.h"

namespace game {

const engine::OpTable& ScreenFade::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<ScreenFade>({});
  return table;
}

void ScreenFade::OnEnable() {
  alpha_ = startAlpha;
  Apply();
}

void ScreenFade::Update() {
  if (alpha_ <= 0) return;
  // At 0.85 over 0.6 seconds, a 0.06-second frame takes off 0.085; a duration of zero clears it in
  // one step.
  const float step =
      seconds > 0 ? static_cast<float>(engine().time().unscaledDeltaTime) * startAlpha / seconds : alpha_;
  alpha_ = std::max(0.0f, alpha_ - step);
  Apply();
}

void ScreenFade::Apply() {
  if (auto* image = GetComponent<engine::Image>()) {
    image->color.a = alpha_;
    image->raycastTarget = false;
  }
}

}  // namespace game
