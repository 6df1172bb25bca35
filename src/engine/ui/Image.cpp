/*
 * Guards the fill amount, which the operation table also offers under a name.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

const OpTable& Image::StaticOperations() {
  static const OpTable table = MakeOps<Image>({{"SetFillAmount", &Image::SetFillAmount}}, &Graphic::StaticOperations());
  return table;
}

void Image::SetFillAmount(float amount) {
  // Tested first, since std::clamp would pass NaN through. Infinities are clamped: 1.7 and +inf
  // both give 1.
  if (std::isnan(amount)) {
    engine().log().Error("Image.SetFillAmount on '" + gameObject().Path() + "': not a number, kept " +
                         std::to_string(fillAmount_));
    return;
  }
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace engine
