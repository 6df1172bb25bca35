#pragma once
// Scene-wide look: ambient light and fog.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Engine;

enum class FogMode { Linear, Exponential, ExponentialSquared };

/// Distance fog over the scene.
struct Fog {
  bool enabled = false;
  FogMode mode = FogMode::ExponentialSquared;
  Color color{0.5f, 0.5f, 0.5f, 1.0f};
  /// Exponential modes.
  float density = 0.01f;
  /// Linear mode: no fog up to start, full fog from end.
  float start = 0.0f;
  float end = 300.0f;

  /// How much of a surface at that distance still shows through: 1 clear, 0 all fog (1 when fog is off).
  float Visibility(float distance) const;
};

/// One per scene, on any object: the ambient colour and fog the renderer uses for that scene.
class RenderSettings : public Component {
  HG_COMPONENT(RenderSettings)

  Color ambientColor{0.35f, 0.38f, 0.42f, 1.0f};
  Fog fog;

  /// The first enabled RenderSettings on an active object of the active scene, or null (renderer defaults).
  static RenderSettings* Active(Engine& engine);
};

}  // namespace engine
