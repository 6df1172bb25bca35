#pragma once
// Small helpers for scene builders: a canvas, UI rectangles, labels, images and buttons.
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Button;
class GameObject;
class Image;
class Scene;
class Text;

/// Where a UI rectangle sits in its parent; the fields of the same names on RectTransform.
struct UiPlace {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 position{};
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};

  /// Both anchors at one point of the parent: `position` from it, a fixed size.
  static UiPlace At(Vec2 anchor, Vec2 position, Vec2 size) { return {anchor, anchor, position, size, {0.5f, 0.5f}}; }
  /// Stretched over the parent, `inset` layout units in from every edge.
  static UiPlace Stretch(float inset = 0) { return {{0, 0}, {1, 1}, {}, {-2 * inset, -2 * inset}, {0.5f, 0.5f}}; }
};

/// A root object with a RectTransform and a Canvas.
GameObject& CreateCanvas(Scene& scene, const std::string& name, Vec2 referenceResolution = {1280, 720},
                         int sortingOrder = 0);
/// An object with a RectTransform placed in `parent`.
GameObject& CreateUiObject(GameObject& parent, const std::string& name, const UiPlace& place);
/// A text label on a new UI object.
Text& CreateText(GameObject& parent, const std::string& name, const UiPlace& place, const std::string& text,
                 int fontSize = 28);
/// An image on a new UI object (a plain rectangle of `color` while `sprite` is empty).
Image& CreateImage(GameObject& parent, const std::string& name, const UiPlace& place, Color color = Color::White(),
                   const std::string& sprite = {});
/// A button: an image, the Button, and a child "Label" stretched over it.
Button& CreateButton(GameObject& parent, const std::string& name, const UiPlace& place, const std::string& label);

}  // namespace engine
