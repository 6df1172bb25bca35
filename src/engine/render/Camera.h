#pragma once
// A view into the scene for the renderer.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Engine;

/// What a camera clears before it draws.
enum class CameraClear { SolidColor, DepthOnly, Nothing };

/// A camera looking along its object's forward (+z). Switched off with the component's enabled switch (or its
/// object). The renderer draws enabled cameras in rising depth, so the deepest ends on top.
class Camera : public Component {
  HG_COMPONENT(Camera)

  /// Vertical field of view in degrees (when not orthographic).
  float fieldOfView = 60.0f;
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  float depth = 0.0f;
  CameraClear clearFlags = CameraClear::SolidColor;
  Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};
  /// An orthographic camera shows orthographicSize world units from the centre to the top edge (a map view).
  bool orthographic = false;
  float orthographicSize = 5.0f;

  /// The enabled camera on an active object tagged "MainCamera"; else the first enabled camera of greatest
  /// depth; null when there is none.
  static Camera* Main(Engine& engine);
  /// Enabled cameras on active objects in the order the renderer draws them: rising depth, scene order on ties.
  static std::vector<Camera*> DrawOrder(Engine& engine);
};

}  // namespace engine
