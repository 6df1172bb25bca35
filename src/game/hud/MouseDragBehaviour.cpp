/*
 * Moves HUD controls' positions and scales between the scene and the store. Three free functions
 * load, correct and save one rectangle, and the components call them as they are enabled and
 * disabled: MouseDragBehaviour loads, follows the pointer and saves at the end, while
 * GetButtonPositions only loads. LayoutEditor switches whole sets of controls on and off, which
 * sets off the loads and saves of the controls in them. The store keys are built from the object's
 * name, so an edited control and the one that reads its layout must share that name.
 */
#include "game/hud/MouseDragBehaviour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/store/SavedData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/StoredKeys.h"

namespace game {

namespace {

std::string Key(const std::string& name, std::string_view suffix) { return keys::ControlKey(name, suffix); }

/// A stored number, or `current` when the key is missing or holds no usable number.
float Read(const engine::SavedData& store, const std::string& key, float current) {
  if (!store.HasKey(key)) return current;
  const float value = store.GetFloat(key, current);
  // A NaN or infinity let through here would end up in the position or scale, and KeepOnScreen
  // does not move a rectangle whose bounds are not finite.
  return std::isfinite(value) ? value : current;
}

}  // namespace

void ApplySavedLayout(const engine::SavedData& store, const std::string& name, engine::RectTransform& rect) {
  // Each axis falls back on its own: with only AnchoredPosX stored as 120, a control at (40, 60)
  // goes to (120, 60).
  rect.anchoredPosition = {Read(store, Key(name, "AnchoredPosX"), rect.anchoredPosition.x),
                           Read(store, Key(name, "AnchoredPosY"), rect.anchoredPosition.y)};
  engine::Transform& t = rect.transform();
  const engine::Vec3 scale = t.localScale();
  t.SetLocalScale({Read(store, Key(name, "ScaleX"), scale.x), Read(store, Key(name, "ScaleY"), scale.y),
                   Read(store, Key(name, "ScaleZ"), scale.z)});
  // Comes after both position and scale are set, because the callers go on to KeepOnScreen, which
  // measures world corners.
  rect.SyncTransform();
}

void KeepOnScreen(engine::RectTransform& rect, int screenWidth, int screenHeight) {
  engine::Vec3 corners[4];
  rect.GetWorldCorners(corners);
  // The bounds are taken over all four corners rather than two opposite ones, so a rotated or
  // mirrored control is measured correctly too.
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const engine::Vec3& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  // The right and top edges are off the screen (x < width), so a control ends a pixel short of them.
  const float right = static_cast<float>(screenWidth) - 1, top = static_cast<float>(screenHeight) - 1;
  // One sum tests four bounds: a NaN or infinite bound makes the sum NaN or infinite. A control
  // larger than the screen is left because a shift would only trade one overhanging edge for the
  // other.
  if (!std::isfinite(minX + maxX + minY + maxY) || maxX - minX > right || maxY - minY > top) return;
  // After the size test at most one side per axis can be over. On a screen 1280 wide, right is
  // 1279: a maxX of 1300 gives -21, and a minX of -15 gives 15.
  const float dx = minX < 0 ? -minX : (maxX > right ? right - maxX : 0);
  const float dy = minY < 0 ? -minY : (maxY > top ? top - maxY : 0);
  if (dx == 0 && dy == 0) return;
  const engine::Vec3 at = rect.position();
  rect.SetPosition({at.x + dx, at.y + dy, at.z});
}

void SaveLayout(engine::SavedData& store, const std::string& name, const engine::RectTransform& rect) {
  const engine::Vec3 scale = rect.transform().localScale();
  // OnDrag and KeepOnScreen move the control through SetPosition, yet anchoredPosition is what
  // gets saved, so saving relies on RectTransform keeping the two in step.
  store.SetFloat(Key(name, "AnchoredPosX"), rect.anchoredPosition.x);
  store.SetFloat(Key(name, "AnchoredPosY"), rect.anchoredPosition.y);
  // Written to complete the six keys of kLayoutSuffixes; ApplySavedLayout does not read it back.
  store.SetFloat(Key(name, "AnchoredPosZ"), 0.0f);
  store.SetFloat(Key(name, "ScaleX"), scale.x);
  store.SetFloat(Key(name, "ScaleY"), scale.y);
  store.SetFloat(Key(name, "ScaleZ"), scale.z);
}

// ---- MouseDragBehaviour ----

const engine::OpTable& MouseDragBehaviour::StaticOperations() {
  static const engine::OpTable table;
  return table;
}

// Has to run before OnEnable, which skips loading the layout while rect is empty.
void MouseDragBehaviour::Awake() { rect.Reset(GetComponent<engine::RectTransform>()); }

bool MouseDragBehaviour::IsRectTransformInsideSreen(const engine::RectTransform& rectTransform) const {
  const engine::Screen& screen = engine().device().screen;
  engine::Vec3 corners[4];
  rectTransform.GetWorldCorners(corners);
  // The test negates "inside", so a NaN coordinate, which fails every comparison, counts as
  // outside.
  for (const engine::Vec3& c : corners)
    if (!(c.x >= 0 && c.x < static_cast<float>(screen.width) && c.y >= 0 && c.y < static_cast<float>(screen.height)))
      return false;
  return true;
}

void MouseDragBehaviour::OnBeginDrag(const engine::PointerEventData& event) {
  engine().log().Info("Begin Drag");
  // From where the finger went down, not where the drag was recognised: the control stays under the finger
  // instead of lagging it by the few pixels the event system waits before it calls the motion a drag.
  lastMousePosition = event.pressPosition;
}

void MouseDragBehaviour::OnDrag(const engine::PointerEventData& event) {
  engine::RectTransform* r = rect.Get();
  if (!r) return;
  // Pointer movement is added unscaled to the world position, and the inside test compares world
  // corners with the screen size; both count on a canvas whose world units are pixels.
  const engine::Vec2 delta = event.position - lastMousePosition;
  char line[64];
  std::snprintf(line, sizeof line, "(%.1f, %.1f)", static_cast<double>(delta.x), static_cast<double>(delta.y));
  engine().log().Info(line);
  const engine::Vec3 was = r->position();
  r->SetPosition({was.x + delta.x, was.y + delta.y, was.z});
  // The control is moved first because the test needs its corners at the new place. A refused step
  // is undone on both axes: if (10, 5) crosses the right edge, the 5 upwards is lost as well.
  if (!IsRectTransformInsideSreen(*r)) {
    r->SetPosition(was);
    engine().log().Info("On Drag");
  }
  // The refused part of the motion is not made up later.
  lastMousePosition = event.position;
}

void MouseDragBehaviour::OnEndDrag(const engine::PointerEventData&) { engine().log().Info("End Drag"); }

void MouseDragBehaviour::OnEnable() {
  engine().log().Info(gameObject().name());
  if (engine::RectTransform* r = rect.Get()) {
    ApplySavedLayout(engine().store(), gameObject().name(), *r);
    // Off the screen every drag would be refused, and the control could never come back.
    KeepOnScreen(*r, engine().device().screen.width, engine().device().screen.height);
  }
}

void MouseDragBehaviour::OnDisable() {
  engine().log().Info(gameObject().name());
  // The drag handlers do not touch the store, so a dragged position is written only when the
  // component is disabled.
  if (const engine::RectTransform* r = rect.Get()) SaveLayout(engine().store(), gameObject().name(), *r);
}

// ---- GetButtonPositions ----

const engine::OpTable& GetButtonPositions::StaticOperations() {
  static const engine::OpTable table;
  return table;
}

void GetButtonPositions::Awake() {
  rectTransform.Reset(GetComponent<engine::RectTransform>());
  // Applied here and again in OnEnable, so a control switched off and on later picks up a layout
  // saved in between.
  Apply();
}

void GetButtonPositions::OnEnable() {
  engine().log().Info(gameObject().name());
  Apply();
}

// Only reads the store: a shift made by KeepOnScreen stays on this control and leaves the saved
// layout as it was.
void GetButtonPositions::Apply() {
  if (engine::RectTransform* r = rectTransform.Get()) {
    ApplySavedLayout(engine().store(), gameObject().name(), *r);
    KeepOnScreen(*r, engine().device().screen.width, engine().device().screen.height);
  }
}

// ---- LayoutEditor ----

const engine::OpTable& LayoutEditor::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<LayoutEditor>(
      {{"ResetToDefault", &LayoutEditor::ResetToDefault}, {"SwitchControls", &LayoutEditor::SwitchControls}});
  return table;
}

void LayoutEditor::ResetToDefault() {
  for (const Default& d : defaults) {
    engine::RectTransform* r = d.control.Get();
    if (!r) continue;
    // Visible controls are only moved here; they reach the store through their own OnDisable.
    r->anchoredPosition = d.anchoredPosition;
    r->transform().SetLocalScale(engine::Vec3::One());
    r->SyncTransform();
    if (!r->gameObject().activeInHierarchy()) SaveLayout(engine().store(), r->gameObject().name(), *r);
  }
}

void LayoutEditor::SwitchControls() {
  // The current set is read from the object itself, not from a separate flag. With no carControls
  // assigned, the car set counts as hidden and is the one asked for.
  const engine::GameObject* car = carControls.Get();
  ShowCarControls(!(car && car->activeSelf()));
}

void LayoutEditor::OnEnable() { ShowCarControls(false); }

void LayoutEditor::ShowCarControls(bool car) {
  // The shown set goes first, so its layout is written before the other set reads its own.
  engine::GameObject* hide = car ? footControls.Get() : carControls.Get();
  engine::GameObject* show = car ? carControls.Get() : footControls.Get();
  // The activeSelf tests leave a set alone when it is already in the right state, which avoids a
  // needless round of saving and loading its controls.
  if (hide && hide->activeSelf()) hide->SetActive(false);
  if (show && !show->activeSelf()) show->SetActive(true);
  if (engine::Text* label = switchLabel.Get()) label->text = car ? "On Foot" : "Car Controls";
}

}  // namespace game
