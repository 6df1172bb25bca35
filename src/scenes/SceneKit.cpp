#include "scenes/SceneKit.h"

#include "engine/ui/Canvas.h"

namespace scenes {

using engine::GameObject;
using engine::Vec2;

engine::GameObject& MakeCanvas(engine::Scene& scene, const std::string& name) {
  GameObject& object = scene.CreateObject(name);
  object.AddComponent<engine::RectTransform>();
  object.AddComponent<engine::Canvas>();
  return object;
}

engine::GameObject& MakeRect(engine::GameObject& parent, const std::string& name, Place place, bool active) {
  GameObject& object = parent.scene().CreateObject(name, &parent);
  auto& rect = object.AddComponent<engine::RectTransform>();
  if (place.anchor.x == kStretch.x && place.anchor.y == kStretch.y) {
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    rect.anchoredPosition = {0, 0};
  } else {
    rect.anchorMin = place.anchor;
    rect.anchorMax = place.anchor;
    rect.anchoredPosition = place.position;
    rect.sizeDelta = place.size;
  }
  object.SetActive(active);
  return object;
}

engine::GameObject& MakeImage(engine::GameObject& parent, const std::string& name, Place place, engine::Color color,
                              bool active) {
  GameObject& object = MakeRect(parent, name, place, active);
  object.AddComponent<engine::Image>().color = color;
  return object;
}

engine::Text& MakeLabel(engine::GameObject& parent, const std::string& name, Place place, const std::string& text,
                        int fontSize) {
  GameObject& object = MakeRect(parent, name, place);
  auto& label = object.AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = colors::kText;
  return label;
}

engine::Button& MakeButton(engine::GameObject& parent, const std::string& name, Place place, const std::string& label,
                           engine::Component& target, const std::string& operation, engine::OpArg arg) {
  GameObject& object = MakeImage(parent, name, place, colors::kButton);
  auto& button = object.AddComponent<engine::Button>();
  button.onClick.push_back({engine::Ref<engine::Component>(target), operation, std::move(arg)});
  MakeLabel(object, "Label", {kStretch, {}, {}}, label, 26);
  return button;
}

}  // namespace scenes
