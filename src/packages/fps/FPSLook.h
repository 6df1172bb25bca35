#pragma once
// Mouse or touch look for the first-person character: yaw on its object, pitch on the camera pivot.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace fps {

/// Turns its object about the vertical axis and tilts `cameraPivot` up and down. Its enabled switch is the look
/// on/off: while disabled neither input nor Turn/LookAt move anything.
class FPSLook : public engine::Component {
  HG_COMPONENT(FPSLook)

  /// The child that carries the camera and takes the pitch; without one only the yaw turns.
  engine::Ref<engine::GameObject> cameraPivot;
  /// Degrees per unit of the "Mouse X" / "Mouse Y" axes.
  float sensitivity = 2.0f;
  /// Pushing the look up tilts the view down (the player's choice).
  bool invertY = false;
  /// Pitch limit either way, in degrees.
  float maxPitch = 80.0f;

  /// Turns by the given degrees: yaw to the right, pitch upwards (clamped).
  void Turn(float yawDegrees, float pitchDegrees);
  /// Faces a world point: the object's yaw towards it, the pivot's pitch up or down to it.
  void LookAt(engine::Vec3 worldPoint);

  /// Current yaw of the object relative to its parent, in degrees.
  float yaw() const { return yaw_; }
  /// Current pitch of the pivot, degrees, positive looking up.
  float pitch() const { return pitch_; }

  void Awake() override;
  void Update() override;

 private:
  void Apply();

  float yaw_ = 0;
  float pitch_ = 0;
};

}  // namespace fps
