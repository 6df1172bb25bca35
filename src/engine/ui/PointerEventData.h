#pragma once
// What a pointer handler learns about the event it gets.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

/// One pointer event as the event system hands it to handlers. Positions are screen pixels, origin
/// bottom-left.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position;
  /// Movement since the pointer's previous event.
  Vec2 delta;
  /// Where the pointer went down.
  Vec2 pressPosition;
  /// The topmost raycast target under the pointer when it went down.
  Ref<GameObject> pressTarget;
  /// The object whose handler took the pointer down (empty when none did).
  Ref<GameObject> pressedObject;
  /// True from the begin-drag event until the pointer is released.
  bool dragging = false;
};

}  // namespace engine
