#include "scenes/SceneKit.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/ui/UiBuilder.h"

namespace scenes {

using engine::GameObject;

namespace {

engine::UiPlace ToUiPlace(const Place& place) {
  if (place.anchor.x == kStretch.x && place.anchor.y == kStretch.y) return engine::UiPlace::Stretch();
  return engine::UiPlace::At(place.anchor, place.position, place.size);
}

}  // namespace

engine::GameObject& MakeCanvas(engine::Scene& scene, const std::string& name) {
  return engine::CreateCanvas(scene, name);
}

engine::GameObject& MakeRect(engine::GameObject& parent, const std::string& name, Place place, bool active) {
  GameObject& object = engine::CreateUiObject(parent, name, ToUiPlace(place));
  object.SetActive(active);
  return object;
}

engine::GameObject& MakeImage(engine::GameObject& parent, const std::string& name, Place place, engine::Color color,
                              bool active) {
  GameObject& object = engine::CreateImage(parent, name, ToUiPlace(place), color).gameObject();
  object.SetActive(active);
  return object;
}

engine::Text& MakeLabel(engine::GameObject& parent, const std::string& name, Place place, const std::string& text,
                        int fontSize) {
  engine::Text& label = engine::CreateText(parent, name, ToUiPlace(place), text, fontSize);
  label.color = colors::kText;
  return label;
}

engine::Button& MakeButton(engine::GameObject& parent, const std::string& name, Place place, const std::string& label,
                           engine::Component& target, const std::string& operation, engine::OpArg arg) {
  engine::Button& button = engine::CreateButton(parent, name, ToUiPlace(place), label);
  auto& face = *button.GetComponent<engine::Image>();
  face.color = colors::kButton;
  face.sprite = "button";  // drawn with rounded corners
  if (auto* caption = button.gameObject().FindChild("Label")) {
    auto* text = caption->GetComponent<engine::Text>();
    text->color = colors::kText;
    // A caption keeps to one line: a long word on a small button gets a smaller font rather than a break.
    // A glyph of the UI font is about 0.62 of the font size wide on average.
    if (!label.empty()) {
      const float fits = (place.size.x - 16) / (0.62f * static_cast<float>(label.size()));
      text->fontSize = std::max(14, std::min(text->fontSize, static_cast<int>(fits)));
    }
  }
  button.onClick.push_back({engine::Ref<engine::Component>(target), operation, std::move(arg)});
  // A binding the target cannot answer is a builder's mistake: say so now, not at the first click.
  if (std::string why; !button.onClick.back().Check(why))
    parent.engine().log().Error("Button '" + name + "' under '" + parent.name() + "' is miswired: " + why);
  return button;
}

}  // namespace scenes
