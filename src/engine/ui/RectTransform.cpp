/*
 * Turns anchors, pivot and size into a place on the screen and keeps the scene Transform in step.
 * ComputeLayout climbs to the root canvas or the bare screen and builds the result on the way
 * down; the rectangle, corner, hit and position queries call it afresh, with no cache.
 * SyncTransform writes the result to the Transform and remembers it, so a later difference there
 * is read as an outside move and carried into anchoredPosition.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

constexpr float kTinyScale = 1e-12f;

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

Vec2 ScreenSize(Engine& engine) {
  const Screen& screen = engine.device().screen;
  return {static_cast<float>(std::max(screen.width, 0)), static_cast<float>(std::max(screen.height, 0))};
}

}  // namespace

const OpTable& RectTransform::StaticOperations() {
  static const OpTable table = MakeOps<RectTransform>({});
  return table;
}

RectTransform* RectTransform::parentRect() const {
  GameObject* parent = gameObject().parent();
  return parent ? parent->GetComponentInParent<RectTransform>() : nullptr;
}

bool RectTransform::isRootCanvas() const { return !parentRect() && GetComponent<Canvas>(); }

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

// Local points are measured from the pivot: scaled, then rotated, then shifted. Depth is dropped.
Vec3 RectTransform::ToScreen(const Placement& placement, Vec2 local) {
  Vec3 p = placement.position + placement.rotation * Scale(placement.scale, Vec3{local.x, local.y, 0});
  return {p.x, p.y, 0};
}

RectTransform::Layout RectTransform::ParentLayout() const {
  if (const RectTransform* parent = parentRect()) return parent->ComputeLayout();
  // Outside any canvas the screen itself, in pixels, is the parent rectangle.
  Layout screen;
  screen.size = ScreenSize(engine());
  // With this pivot, anchors count from the bottom-left corner of the screen.
  screen.pivot = {0, 0};
  return screen;
}

RectTransform::Layout RectTransform::ComputeLayout() const {
  Layout layout;
  layout.pivot = pivot;
  // A root canvas ignores its anchors and sizeDelta. Its size is in layout units but its pivot
  // point is in pixels: (640, 360) for a 1280x720 screen and a pivot of 0.5.
  if (const Canvas* root = parentRect() ? nullptr : GetComponent<Canvas>()) {
    Vec2 screen = ScreenSize(engine());
    float factor = root->ScaleFactor();
    layout.size = screen * (1.0f / factor);
    layout.localPivot = Mul(pivot, screen);
    layout.screen = {{layout.localPivot.x, layout.localPivot.y, 0}, Quat::Identity(), {factor, factor, 1}};
    return layout;
  }
  Layout parent = ParentLayout();
  // Along x, take a parent 400 wide with pivot 0.5, so its left edge is at -200. Anchors 0 and 1
  // with sizeDelta -20 give width 380 and, at pivot 0.5, reference 0. Both anchors at 1 give
  // reference 200, and anchoredPosition -30 then puts the pivot at 170.
  Vec2 span = anchorMax - anchorMin;
  layout.size = sizeDelta + Mul(span, parent.size);
  Vec2 parentMin = Mul(parent.pivot, parent.size) * -1.0f;
  Vec2 reference = parentMin + Mul(anchorMin + Mul(span, pivot), parent.size);
  layout.localPivot = reference + anchoredPosition;
  const Transform& t = transform();
  Vec3 scale = t.localScale();
  layout.screen.position = ToScreen(parent.screen, layout.localPivot);
  layout.screen.rotation = parent.screen.rotation * t.localRotation();
  layout.screen.scale = Scale(parent.screen.scale, {scale.x, scale.y, 1});
  return layout;
}

engine::Rect RectTransform::Rect() const {
  Layout layout = ComputeLayout();
  return {-layout.pivot.x * layout.size.x, -layout.pivot.y * layout.size.y, layout.size.x, layout.size.y};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  Layout layout = ComputeLayout();
  Vec2 min{-layout.pivot.x * layout.size.x, -layout.pivot.y * layout.size.y};
  Vec2 max = min + layout.size;
  out[0] = ToScreen(layout.screen, {min.x, min.y});
  out[1] = ToScreen(layout.screen, {min.x, max.y});
  out[2] = ToScreen(layout.screen, {max.x, max.y});
  out[3] = ToScreen(layout.screen, {max.x, min.y});
}

// The upright box around the corners: a 100x100 square turned by 45 degrees gives about 141x141.
engine::Rect RectTransform::ScreenRect() const {
  Vec3 corners[4];
  GetWorldCorners(corners);
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const Vec3& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ScreenPointToLocal(Vec2 screenPoint, Vec2& local) const {
  Layout layout = ComputeLayout();
  const Placement& p = layout.screen;
  // A scale near zero on either axis cannot be undone; negative scales pass.
  if (std::abs(p.scale.x) < kTinyScale || std::abs(p.scale.y) < kTinyScale) return false;
  Vec3 v = p.rotation.Inverse() * (Vec3{screenPoint.x, screenPoint.y, 0} - p.position);
  local = {v.x / p.scale.x, v.y / p.scale.y};
  return true;
}

bool RectTransform::Contains(Vec2 screenPoint) const {
  Vec2 local;
  // Tested in local space, so a rotated rectangle is hit by its true shape, not by its ScreenRect.
  return ScreenPointToLocal(screenPoint, local) && Rect().Contains(local);
}

Vec3 RectTransform::position() const { return ComputeLayout().screen.position; }

void RectTransform::SetPosition(Vec3 screenPoint) {
  if (isRootCanvas()) {
    engine().log().Error("RectTransform.SetPosition: '" + gameObject().Path() +
                         "' is a canvas root, which covers the screen and does not move");
    return;
  }
  Layout parent = ParentLayout();
  const Placement& p = parent.screen;
  if (std::abs(p.scale.x) < kTinyScale || std::abs(p.scale.y) < kTinyScale) {
    engine().log().Error("RectTransform.SetPosition: the parent of '" + gameObject().Path() + "' is scaled to nothing");
    return;
  }
  // The pixel difference becomes parent units: with a parent scale of 2 and no rotation, 10 pixels
  // to the right add 5 to anchoredPosition.
  Vec3 now = position();
  Vec3 delta = p.rotation.Inverse() * Vec3{screenPoint.x - now.x, screenPoint.y - now.y, 0};
  anchoredPosition = anchoredPosition + Vec2{delta.x / p.scale.x, delta.y / p.scale.y};
  SyncTransform();
}

void RectTransform::SyncTransform() {
  Transform& t = transform();
  const GameObject* holder = gameObject().parent();
  RectTransform* parent = parentRect();
  bool rootCanvas = !parent && GetComponent<Canvas>();
  // True when the Transform's parent is the layout parent, so local positions mean the same thing.
  bool direct = parent ? holder == &parent->gameObject() : holder == nullptr;

  if (synced_ && !rootCanvas && !(t.localPosition() == writtenLocal_)) {
    if (direct && holder == writtenHolder_) {
      // If the last sync wrote x = 170 and the Transform now has 180, anchoredPosition.x grows by
      // 10.
      Vec3 moved = t.localPosition() - writtenLocal_;
      anchoredPosition = anchoredPosition + Vec2{moved.x, moved.y};
    } else {
      // Re-parented or moved under a plain object: keep the screen point the Transform now has.
      Vec3 target = t.position();
      // SetPosition calls SyncTransform again; with synced_ still true, the unchanged mismatch
      // would lead back here without end.
      synced_ = false;
      SetPosition(target);
      return;
    }
  }

  Layout layout = ComputeLayout();
  if (rootCanvas) {
    t.SetLocalScale({layout.screen.scale.x, layout.screen.scale.y, 1});
    t.SetPosition(layout.screen.position);
  } else if (direct) {
    t.SetLocalPosition({layout.localPivot.x, layout.localPivot.y, 0});
  } else {
    t.SetPosition(layout.screen.position);
  }
  // Read back rather than computed, so the exact comparison above matches until something else
  // moves the Transform.
  writtenLocal_ = t.localPosition();
  writtenHolder_ = holder;
  synced_ = true;
}

}  // namespace engine
