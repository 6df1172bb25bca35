#pragma once
// Raw images: a texture made at run time (a downloaded banner) drawn over a UI rectangle.
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Texture.h"

namespace engine {

/// Draws a part of a texture, tinted by `color`. Nothing is drawn while the texture is empty.
class RawImage : public Graphic {
  HG_COMPONENT(RawImage)

 public:
  std::shared_ptr<Texture> texture;
  /// The part of the texture shown, in 0..1 texture coordinates.
  Rect uvRect{0, 0, 1, 1};
};

}  // namespace engine
