#pragma once
// The pointer event system: down, up, click and drag events to the topmost UI target under the pointer.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/services/Input.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Engine;
class GameObject;
class Graphic;

/// Turns the frame's pointer events into UI events. The target of a pointer is the topmost raycast
/// target under it (see RaycastAll); from the target's object the event goes to the nearest object,
/// itself or a parent, with an active, enabled handler for it (every such handler on that object).
///   Down: pointer down. Move while down, past dragThreshold from the press: begin drag and drag to
///   the nearest drag handler from the pressed target up, then drag on every move. Up: pointer up to
///   the object that took the down; then end drag when dragging, else a click when the click handler
///   found at the press is still the one under the pointer.
/// Pointers are tracked by id, so several fingers work at once.
class EventSystem {
 public:
  explicit EventSystem(Engine& engine) : engine_(engine) {}

  /// Sends this frame's pointer events to the UI, in order.
  void Process(const std::vector<PointerInput>& events);
  /// Sends one pointer event at once.
  void Send(const PointerInput& event);

  /// The raycast targets under the point, topmost first: active, enabled Graphics with raycastTarget
  /// whose rectangle holds the point, under an active canvas, ordered by canvas sortingOrder and then
  /// by draw order (later in depth-first hierarchy order is on top).
  std::vector<Graphic*> RaycastAll(Vec2 screenPoint);
  /// The object of the topmost raycast target under the point; null when there is none.
  GameObject* RaycastTop(Vec2 screenPoint);
  /// True when some raycast target lies under the point (the game leaves such touches to the UI).
  bool IsPointerOverUi(Vec2 screenPoint) { return RaycastTop(screenPoint) != nullptr; }

  /// Taps the centre of the target's screen rectangle: a down and an up through the normal path.
  /// False, with the reason in `why`, when the target is inactive or being destroyed, has no
  /// rectangle, is not interactable, lies off the screen, or something else is on top there.
  bool Tap(GameObject& target, std::string* why = nullptr);

  /// Releases every held pointer: pointer up and end drag, no clicks (focus lost, scene change).
  void CancelAll();
  bool IsPointerDown(int pointerId) const { return pointers_.contains(pointerId); }
  std::size_t pointersDown() const { return pointers_.size(); }

  /// How far (screen pixels) a held pointer moves before it starts a drag.
  float dragThreshold = 5;

 private:
  struct PointerState {
    Vec2 pressPosition;
    Vec2 lastPosition;
    Ref<GameObject> pressTarget;  // raycast hit at the press
    Ref<GameObject> pressObject;  // took the down; gets the up
    Ref<GameObject> clickObject;  // click handler found at the press
    Ref<GameObject> dragObject;   // drag handler found at the press
    bool dragging = false;
  };

  void Down(int id, Vec2 position);
  void Move(int id, Vec2 position);
  void Up(int id, Vec2 position, bool allowClick);
  static PointerEventData MakeEvent(int id, const PointerState& state, Vec2 position, Vec2 delta);
  int FreePointerId() const;

  Engine& engine_;
  std::map<int, PointerState> pointers_;
};

}  // namespace engine
