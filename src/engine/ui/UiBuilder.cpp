/*
 * Builds UI objects in layers for scene code. CreateUiObject makes a child object and places its
 * rectangle, CreateText and CreateImage each add a graphic to such an object, and CreateButton
 * puts a Button on an image with a text child over it. The text, image and button helpers return
 * the new component, and its object is reached through gameObject().
 */
#include "engine/ui/UiBuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

GameObject& CreateCanvas(Scene& scene, const std::string& name, Vec2 referenceResolution, int sortingOrder) {
  GameObject& object = scene.CreateObject(name);
  object.AddComponent<RectTransform>();
  Canvas& canvas = object.AddComponent<Canvas>();
  canvas.referenceResolution = referenceResolution;
  canvas.sortingOrder = sortingOrder;
  return object;
}

GameObject& CreateUiObject(GameObject& parent, const std::string& name, const UiPlace& place) {
  GameObject& object = parent.scene().CreateObject(name, &parent);
  RectTransform& rect = object.AddComponent<RectTransform>();
  rect.anchorMin = place.anchorMin;
  rect.anchorMax = place.anchorMax;
  rect.anchoredPosition = place.position;
  rect.sizeDelta = place.size;
  rect.pivot = place.pivot;
  // Writes the fields just set to the Transform, so the world position is right at once and not
  // only after the first LateUpdate.
  rect.SyncTransform();
  return object;
}

Text& CreateText(GameObject& parent, const std::string& name, const UiPlace& place, const std::string& text,
                 int fontSize) {
  Text& label = CreateUiObject(parent, name, place).AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  return label;
}

Image& CreateImage(GameObject& parent, const std::string& name, const UiPlace& place, Color color,
                   const std::string& sprite) {
  Image& image = CreateUiObject(parent, name, place).AddComponent<Image>();
  image.color = color;
  image.sprite = sprite;
  return image;
}

Button& CreateButton(GameObject& parent, const std::string& name, const UiPlace& place, const std::string& label) {
  GameObject& object = CreateImage(parent, name, place).gameObject();
  Button& button = object.AddComponent<Button>();
  // Stretch() without an inset leaves sizeDelta at 0, so the label follows the button's size. Text
  // switches raycastTarget off, which lets taps on the label reach the button.
  CreateText(object, "Label", UiPlace::Stretch(), label);
  return button;
}

}  // namespace engine
