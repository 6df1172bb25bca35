#pragma once
// The game's look on top of the engine's UI builders: its colours, and buttons bound to an operation,
// so that a scene file reads as its layout and wiring.
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace scenes {

/// Where a UI rectangle sits in its parent: anchor (both corners at one point), offset and size, in
/// the 1280x720 reference layout.
struct Place {
  engine::Vec2 anchor{0.5f, 0.5f};
  engine::Vec2 position{};
  engine::Vec2 size{100, 40};
};

/// Stretched over the whole parent.
inline constexpr engine::Vec2 kStretch{-1, -1};
/// The usual anchors: the parent's centre, corners and edge middles.
inline constexpr engine::Vec2 kCenter{0.5f, 0.5f};
inline constexpr engine::Vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1};
inline constexpr engine::Vec2 kLeft{0, 0.5f}, kRight{1, 0.5f};
inline constexpr engine::Vec2 kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0};

namespace colors {
inline constexpr engine::Color kPanel{0.06f, 0.09f, 0.07f, 0.88f};
inline constexpr engine::Color kButton{0.85f, 0.55f, 0.12f, 1};
inline constexpr engine::Color kText{1, 1, 1, 1};
inline constexpr engine::Color kDim{0, 0, 0, 0.55f};
}  // namespace colors

/// A canvas root object with its rectangle covering the screen.
engine::GameObject& MakeCanvas(engine::Scene& scene, const std::string& name);
/// An empty UI rectangle; `place.anchor == kStretch` stretches it over the parent.
engine::GameObject& MakeRect(engine::GameObject& parent, const std::string& name, Place place, bool active = true);
/// A picture (a panel background, a bar).
engine::GameObject& MakeImage(engine::GameObject& parent, const std::string& name, Place place, engine::Color color,
                              bool active = true);
/// A text label.
engine::Text& MakeLabel(engine::GameObject& parent, const std::string& name, Place place, const std::string& text,
                        int fontSize = 28);
/// A button with a label, bound to an operation of `target`.
engine::Button& MakeButton(engine::GameObject& parent, const std::string& name, Place place, const std::string& label,
                           engine::Component& target, const std::string& operation, engine::OpArg arg = {});

}  // namespace scenes
