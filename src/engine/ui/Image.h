#pragma once
// Images of the UI: a sprite, or a plain colour when it has none; optionally filled part way.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

/// A sprite (by name) drawn over its rectangle, tinted by `color`. A Filled image shows only
/// fillAmount() of itself, e.g. a health bar.
class Image : public Graphic {
  HG_COMPONENT(Image)

 public:
  enum class Type { Simple, Filled };
  /// The direction a Filled image grows in.
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  /// Sprite name; empty draws a plain rectangle of `color`.
  std::string sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Keep the sprite's proportions inside the rectangle.
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  /// Clamped to 0..1; a value that is not a number is refused with an error line.
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
