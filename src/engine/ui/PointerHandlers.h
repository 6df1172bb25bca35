#pragma once
// Interfaces a component implements (next to Component) to get pointer events from the event system.
// The event system looks for them from the object under the pointer up through its parents; the
// first object with an active, enabled handler gets the event.
#include "engine/ui/PointerEventData.h"

namespace engine {

/// The pointer went down on this object (or a child without its own handler).
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& event) = 0;
};

/// The pointer that went down here was released (wherever it is now).
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& event) = 0;
};

/// Down and up on this object without a drag in between.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& event) = 0;
};

/// The pointer moved past the drag threshold while down.
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& event) = 0;
};

/// Every move of a dragging pointer, the first one included.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(const PointerEventData& event) = 0;
};

/// A dragging pointer was released.
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& event) = 0;
};

}  // namespace engine
