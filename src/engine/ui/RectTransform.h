#pragma once
// UI rectangles: where a control sits inside its parent rectangle, and where that lands on the screen.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

/// The rectangle of a UI object. It is laid out in its parent rectangle: the nearest RectTransform
/// among the object's parents, and at the root a Canvas, which covers the whole screen. Scale and
/// rotation come from the object's Transform (local scale x, y and local rotation).
///
/// The HUD is a flat overlay: world positions are screen pixels with z = 0. The layout fields are the
/// truth; the object's Transform is kept in step with them (its world position is position()) when the
/// component is enabled, every LateUpdate, on SetPosition and on SyncTransform. A move made through
/// the Transform instead is taken over into anchoredPosition at the next sync, so both ways of moving
/// a control stick. Plain objects (without a RectTransform) between two UI objects take no part in
/// the layout.
class RectTransform : public Component {
  HG_COMPONENT(RectTransform)

 public:
  /// Corners of the anchor rectangle, as fractions of the parent rectangle.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  /// The pivot's offset from the anchor reference point, in the parent's layout units.
  Vec2 anchoredPosition{};
  /// Size beyond the anchor rectangle's size (the whole size when both anchors are one point).
  Vec2 sizeDelta{100, 100};
  /// The point the rectangle is placed, scaled and rotated about, as a fraction of its own size.
  Vec2 pivot{0.5f, 0.5f};

  /// The rectangle in its own layout units, relative to the pivot.
  engine::Rect Rect() const;
  Vec2 size() const { return Rect().size(); }
  /// Corners in screen pixels, z = 0: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec3 out[4]) const;
  /// The smallest screen rectangle (pixels) that holds the four world corners.
  engine::Rect ScreenRect() const;
  /// True when the screen point lies inside the (possibly rotated) rectangle.
  bool Contains(Vec2 screenPoint) const;
  /// The screen point in this rectangle's own layout units (pivot at 0); false when the rectangle
  /// is scaled to nothing.
  bool ScreenPointToLocal(Vec2 screenPoint, Vec2& local) const;
  /// The pivot's point on the screen, in pixels, z = 0.
  Vec3 position() const;
  /// Moves the pivot to that screen point by changing anchoredPosition (z is ignored).
  void SetPosition(Vec3 screenPoint);

  /// The rectangle this one is laid out in; null at the root.
  RectTransform* parentRect() const;
  /// The root of a canvas: covers the screen, whatever its own anchors and size say.
  bool isRootCanvas() const;
  /// The nearest Canvas on this object or its parents; null when the object is under none.
  Canvas* canvas() const;

  /// Takes over a move made through the Transform, then writes the layout to the Transform.
  void SyncTransform();

  void OnEnable() override { SyncTransform(); }
  void LateUpdate() override { SyncTransform(); }

 private:
  /// Position, rotation and scale of a rectangle's own layout space on the screen.
  struct Placement {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
  };
  struct Layout {
    Vec2 size;
    Vec2 pivot;        // fraction of size
    Vec2 localPivot;   // pivot point in the parent's layout units
    Placement screen;  // own layout units -> screen pixels
  };
  Layout ComputeLayout() const;
  /// The layout space this rectangle is placed in: the parent's, or the screen's at the root.
  Layout ParentLayout() const;
  static Vec3 ToScreen(const Placement& placement, Vec2 local);

  bool synced_ = false;
  Vec3 writtenLocal_{};
  const GameObject* writtenHolder_ = nullptr;  // only compared, never used to reach the object
};

}  // namespace engine
