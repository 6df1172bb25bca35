#pragma once
// The HUD layout: on the editing screen each control is dragged (never off the screen) and saves its
// anchored position and scale under its object's name when the screen closes; the match's controls
// of the same names take that layout up.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class GameObject;
class RectTransform;
class SavedData;
class Text;
}  // namespace engine

namespace game {

/// The six keys of a control's saved layout, in the order they are written.
inline constexpr std::string_view kLayoutSuffixes[] = {"AnchoredPosX", "AnchoredPosY", "AnchoredPosZ",
                                                       "ScaleX",       "ScaleY",       "ScaleZ"};

/// Puts the saved layout of `name` on the control. A key that was never written keeps the control's own
/// value, so a control never saved stays where the scene put it instead of shrinking to nothing.
void ApplySavedLayout(const engine::SavedData& store, const std::string& name, engine::RectTransform& rect);
/// Shifts a control that lies partly off a screen of that size back onto it (a layout saved in a wider window,
/// say), so it can be pressed in the match and dragged in the editor; a control bigger than the screen is left.
void KeepOnScreen(engine::RectTransform& rect, int screenWidth, int screenHeight);
/// Writes the control's layout under `name`: position x, y, z = 0, then the scale's x, y, z.
void SaveLayout(engine::SavedData& store, const std::string& name, const engine::RectTransform& rect);

class MouseDragBehaviour : public engine::Component,
                           public engine::BeginDragHandler,
                           public engine::DragHandler,
                           public engine::EndDragHandler {
  HG_COMPONENT(MouseDragBehaviour)

 public:
  engine::Vec2 lastMousePosition{};
  engine::Ref<engine::RectTransform> rect;

  /// All four corners of the rectangle lie on the screen: 0 <= x < width, 0 <= y < height.
  bool IsRectTransformInsideSreen(const engine::RectTransform& rectTransform) const;

  void OnBeginDrag(const engine::PointerEventData& event) override;
  void OnDrag(const engine::PointerEventData& event) override;
  void OnEndDrag(const engine::PointerEventData& event) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

class GetButtonPositions : public engine::Component {
  HG_COMPONENT(GetButtonPositions)

 public:
  engine::Ref<engine::RectTransform> rectTransform;

  void Awake() override;
  void OnEnable() override;

 private:
  void Apply();
};

/// The editing screen's "reset to default": every control back to the place the match gives it, at full
/// size. The layout is written as usual when the screen closes. The car's controls take the place of the
/// fire control in the match, so the screen shows the controls on foot and those in the car one set at a
/// time; it opens on foot.
class LayoutEditor : public engine::Component {
  HG_COMPONENT(LayoutEditor)

 public:
  struct Default {
    engine::Ref<engine::RectTransform> control;
    engine::Vec2 anchoredPosition;
  };
  std::vector<Default> defaults;
  engine::Ref<engine::GameObject> footControls, carControls;
  /// The switch's caption: names the set it leads to.
  engine::Ref<engine::Text> switchLabel;

  /// Back to the match's places; a control of the hidden set is written at once, as its set was saved
  /// when it was hidden and will not close with the screen.
  void ResetToDefault();
  /// Shows the other set of controls (the shown set saves its layout as it hides).
  void SwitchControls();

  void OnEnable() override;

 private:
  void ShowCarControls(bool car);
};

}  // namespace game
