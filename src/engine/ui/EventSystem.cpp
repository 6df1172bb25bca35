/*
 * Turns pointer input into handler calls on UI objects. Down raycasts once and records in
 * pointers_ which objects get the later events; Move and Up work from that record, and Up raycasts
 * again only to decide on a click. Each step changes pointers_ before it calls handlers, since
 * those may send events or destroy objects. Tap checks its target, then runs the same Down and Up.
 */
#include "engine/ui/EventSystem.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

// Handler interfaces do not derive from Component, so dynamic_cast crosses over to them through
// the component's real class.
template <class Handler>
bool HasHandler(const GameObject& object) {
  for (const auto& c : object.components())
    if (dynamic_cast<Handler*>(c.get()) && c->IsActiveAndEnabled()) return true;
  return false;
}

/// The nearest object, `from` or a parent, with an active, enabled handler of one of the kinds.
template <class... Handlers>
GameObject* FindHandlerObject(GameObject* from) {
  // With several kinds, an object having any one of them ends the search: a DragHandler without a
  // BeginDragHandler is still found.
  for (GameObject* o = from; o; o = o->parent())
    if ((HasHandler<Handlers>(*o) || ...)) return o;
  return nullptr;
}

/// Calls every active, enabled handler of the kind on the object. Handlers are collected first, so
/// one that adds or destroys components does not disturb the walk.
template <class Handler, class Call>
void SendTo(const Ref<GameObject>& target, Call call) {
  GameObject* object = target.Get();
  if (!object) return;
  std::vector<Ref<Component>> handlers;
  for (const auto& c : object->components())
    if (dynamic_cast<Handler*>(c.get())) handlers.emplace_back(c.get());
  // The state is checked just before each call, so a handler that an earlier one disabled is
  // skipped.
  for (const auto& ref : handlers) {
    Component* c = ref.Get();
    if (c && c->IsActiveAndEnabled()) call(*dynamic_cast<Handler*>(c));
  }
}

float PixelDistance(Vec2 a, Vec2 b) {
  Vec2 d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y);
}

std::string PointText(Vec2 p) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y));
  return buffer;
}

}  // namespace

void EventSystem::Process(const std::vector<PointerInput>& events) {
  for (const PointerInput& event : events) Send(event);
}

void EventSystem::Send(const PointerInput& event) {
  switch (event.action) {
    case PointerAction::Down: Down(event.pointerId, event.position); break;
    case PointerAction::Move: Move(event.pointerId, event.position); break;
    case PointerAction::Up: Up(event.pointerId, event.position, true); break;
  }
}

std::vector<Graphic*> EventSystem::RaycastAll(Vec2 screenPoint) {
  std::vector<Graphic*> hits;
  std::vector<Graphic*> drawn = Canvas::GraphicsInDrawOrder(engine_);
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    Graphic* g = *it;
    if (!g->raycastTarget) continue;
    const RectTransform* rect = g->rectTransform();
    if (rect && rect->Contains(screenPoint)) hits.push_back(g);
  }
  return hits;
}

GameObject* EventSystem::RaycastTop(Vec2 screenPoint) {
  std::vector<Graphic*> hits = RaycastAll(screenPoint);
  return hits.empty() ? nullptr : &hits.front()->gameObject();
}

PointerEventData EventSystem::MakeEvent(int id, const PointerState& state, Vec2 position, Vec2 delta) {
  PointerEventData event;
  event.pointerId = id;
  event.position = position;
  event.delta = delta;
  event.pressPosition = state.pressPosition;
  event.pressTarget = state.pressTarget;
  event.pressedObject = state.pressObject;
  event.dragging = state.dragging;
  return event;
}

void EventSystem::Down(int id, Vec2 position) {
  // A second down without an up (a lost event): let the old press go first, without a click.
  if (pointers_.contains(id)) Up(id, pointers_[id].lastPosition, false);

  PointerState state;
  state.pressPosition = state.lastPosition = position;
  if (GameObject* hit = RaycastTop(position)) {
    state.pressTarget = hit;
    state.pressObject = FindHandlerObject<PointerDownHandler>(hit);
    state.clickObject = FindHandlerObject<PointerClickHandler>(hit);
    state.dragObject = FindHandlerObject<BeginDragHandler, DragHandler>(hit);
  }
  // Stored before the handlers run, so one that calls CancelAll or IsPointerDown finds this press;
  // the event uses the local copy.
  pointers_[id] = state;
  PointerEventData event = MakeEvent(id, state, position, {});
  SendTo<PointerDownHandler>(state.pressObject, [&](PointerDownHandler& h) { h.OnPointerDown(event); });
}

void EventSystem::Move(int id, Vec2 position) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;  // no hover events: only held pointers matter on a touch screen
  PointerState& held = it->second;
  Vec2 delta = position - held.lastPosition;
  held.lastPosition = position;
  bool begin = false;
  Ref<GameObject> releasedEarly;
  // Distance counts from the press, not from the last move. With a threshold of 5, a press at x =
  // 100 moved to 103 and then 106 starts the drag on the second move, with a delta of 3.
  if (!held.dragging && held.dragObject && PixelDistance(position, held.pressPosition) >= dragThreshold) {
    held.dragging = begin = true;
    // A drag taken by another object (a panel under a button) releases the press: no click after it.
    if (held.pressObject && held.pressObject != held.dragObject) {
      releasedEarly = held.pressObject;
      held.pressObject = nullptr;
    }
  }
  // A copy: handlers may press or release pointers, which changes the map.
  PointerState state = held;
  if (!state.dragging) return;
  PointerEventData event = MakeEvent(id, state, position, delta);
  if (releasedEarly) {
    // The event was built after pressObject was cleared, so the up gets the old object back in its
    // own copy.
    PointerEventData up = event;
    up.pressedObject = releasedEarly;
    SendTo<PointerUpHandler>(releasedEarly, [&](PointerUpHandler& h) { h.OnPointerUp(up); });
  }
  // The order is fixed: the early up, begin drag, then a drag for the same move.
  if (begin) SendTo<BeginDragHandler>(state.dragObject, [&](BeginDragHandler& h) { h.OnBeginDrag(event); });
  SendTo<DragHandler>(state.dragObject, [&](DragHandler& h) { h.OnDrag(event); });
}

void EventSystem::Up(int id, Vec2 position, bool allowClick) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  PointerState state = it->second;
  // Erased before the handlers run, so a nested Up or CancelAll cannot release this pointer twice.
  pointers_.erase(it);
  PointerEventData event = MakeEvent(id, state, position, position - state.lastPosition);
  SendTo<PointerUpHandler>(state.pressObject, [&](PointerUpHandler& h) { h.OnPointerUp(event); });
  // A drag never clicks, even when it comes back over the object it started on.
  if (state.dragging) {
    SendTo<EndDragHandler>(state.dragObject, [&](EndDragHandler& h) { h.OnEndDrag(event); });
    return;
  }
  if (!allowClick || !state.clickObject) return;
  // Raycast after the up handlers, so what they hid or moved counts. Comparing handler objects,
  // not hits, lets a press on a button's label and a release on its background still click.
  GameObject* now = RaycastTop(position);
  if (now && FindHandlerObject<PointerClickHandler>(now) == state.clickObject.Get())
    SendTo<PointerClickHandler>(state.clickObject, [&](PointerClickHandler& h) { h.OnPointerClick(event); });
}

void EventSystem::CancelAll() {
  // Up erases the entry and its handlers may change the map, so the loop takes begin() afresh each
  // time. Passing lastPosition makes the delta zero.
  while (!pointers_.empty()) {
    auto it = pointers_.begin();
    Up(it->first, it->second.lastPosition, false);
  }
}

int EventSystem::FreePointerId() const {
  int id = 1000;  // above the ids platforms give fingers and mouse buttons
  while (pointers_.contains(id)) ++id;
  return id;
}

// Checks run from the target's own state to what covers it, and no event is sent unless all pass.
// True means the down and up were sent, not that a handler reacted.
bool EventSystem::Tap(GameObject& target, std::string* why) {
  std::string path = target.Path();
  auto refuse = [&](const std::string& reason) {
    engine_.log().Warning("Tap on '" + path + "' refused: " + reason);
    if (why) *why = reason;
    return false;
  };
  if (target.destroying()) return refuse("'" + path + "' is being destroyed");
  if (!target.activeInHierarchy()) return refuse("'" + path + "' is inactive");
  const RectTransform* rect = target.GetComponent<RectTransform>();
  if (!rect) return refuse("'" + path + "' has no RectTransform");
  if (const Selectable* control = target.GetComponent<Selectable>(); control && !control->IsInteractable())
    return refuse("'" + path + "' is not interactable");

  Vec2 centre = rect->ScreenRect().center();
  const Screen& screen = engine_.device().screen;
  engine::Rect onScreen{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
  // Contains is half-open: on a screen 1280 wide, a centre at x = 1280 is off.
  if (!onScreen.Contains(centre))
    return refuse("the centre of '" + path + "' " + PointText(centre) + " is off the screen");

  GameObject* hit = RaycastTop(centre);
  if (!hit) return refuse("nothing takes the pointer at " + PointText(centre) + " (no raycast target there)");
  bool ours = false;
  // A hit on a child counts, such as a label over its button; one on a parent does not.
  for (const GameObject* o = hit; o && !ours; o = o->parent()) ours = o == &target;
  if (!ours) return refuse("'" + hit->Path() + "' is on top at " + PointText(centre));

  int id = FreePointerId();
  // An unused id keeps the tap from ending the press of a finger already held.
  Down(id, centre);
  Up(id, centre, true);
  if (why) why->clear();
  return true;
}

}  // namespace engine
