#pragma once
// The canvas: a flat overlay over the whole screen that UI objects are laid out in.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Graphic;

/// A screen overlay. Its object (which has a RectTransform too) is the root rectangle of the UI below
/// it and covers the whole screen; layout units are scaled so that the reference resolution fits.
/// A canvas is meant to be a root object.
class Canvas : public Component {
  HG_COMPONENT(Canvas)

 public:
  /// The screen size the layout was made for.
  Vec2 referenceResolution{1280, 720};
  /// 0 scales with the width, 1 with the height, in between a blend (in log space).
  float matchWidthOrHeight = 0.5f;
  /// Canvases with a higher order are drawn (and hit) over lower ones.
  int sortingOrder = 0;

  /// Screen pixels per layout unit: (screenW/refW)^(1-m) x (screenH/refH)^m. 1 when a size is not
  /// positive.
  float ScaleFactor() const;
  /// The canvas rectangle in layout units: the screen size / ScaleFactor().
  Vec2 size() const;

  /// Every active, enabled Graphic under an active, enabled canvas, back to front: by the sorting
  /// order of its nearest canvas, then in depth-first hierarchy order (the active scene, then the
  /// objects that survive scene loads). The event system and the renderer share this order.
  static std::vector<Graphic*> GraphicsInDrawOrder(Engine& engine);

  void Start() override;
};

}  // namespace engine
