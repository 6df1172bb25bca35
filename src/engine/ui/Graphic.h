#pragma once
// Graphics: the drawable parts of the UI, which are also what pointer events hit.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

/// Base of everything the UI draws. Drawn over its RectTransform; hit by the pointer when
/// raycastTarget is set and it is active and enabled under an active canvas.
class Graphic : public Component {
  HG_COMPONENT(Graphic)

 public:
  Color color = Color::White();
  bool raycastTarget = true;

  /// The rectangle on the same object; null when it has none (then it is neither drawn nor hit).
  RectTransform* rectTransform() const;

  void Start() override;
};

}  // namespace engine
