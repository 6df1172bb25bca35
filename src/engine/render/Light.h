#pragma once
// A light for the renderer.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

/// A light: directional lights shine along their object's forward, point lights from its position, spot lights
/// from its position along its forward. Switched off with the component's enabled switch (or its object).
class Light : public Component {
  HG_COMPONENT(Light)

  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1.0f;
  /// Reach of point and spot lights, in world units.
  float range = 10.0f;
  /// Full cone angle of a spot light, in degrees.
  float spotAngle = 30.0f;
  bool castShadows = false;
};

}  // namespace engine
