#include "packages/fps/FPSLook.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"

namespace fps {

using engine::Vec3;

const engine::OpTable& FPSLook::StaticOperations() {
  static const engine::OpTable table;
  return table;
}

void FPSLook::Awake() {
  // Keep the placement the scene gave the object.
  float y = transform().localRotation().EulerAngles().y;
  yaw_ = y > 180 ? y - 360 : y;
}

void FPSLook::Update() {
  const engine::Input& input = engine().input();
  float dx = input.GetAxis("Mouse X"), dy = input.GetAxis("Mouse Y");
  if (invertY) dy = -dy;
  if (dx != 0 || dy != 0) Turn(dx * sensitivity, dy * sensitivity);
}

void FPSLook::Turn(float yawDegrees, float pitchDegrees) {
  if (!enabled()) return;
  if (!std::isfinite(yawDegrees) || !std::isfinite(pitchDegrees)) {
    engine().log().Error("FPSLook: turn by a value that is not a number ignored");
    return;
  }
  yaw_ = std::remainder(yaw_ + yawDegrees, 360.0f);
  pitch_ += pitchDegrees;
  Apply();
}

void FPSLook::LookAt(Vec3 worldPoint) {
  if (!enabled()) return;
  engine::GameObject* pivot = cameraPivot.Get();
  Vec3 eye = pivot ? pivot->transform().position() : transform().position();
  Vec3 toPoint = worldPoint - eye;
  // The yaw is local to the parent, so the direction is too.
  Vec3 local = toPoint;
  if (engine::GameObject* parent = gameObject().parent())
    local = parent->transform().InverseTransformDirection(toPoint);
  float flat = std::sqrt(local.x * local.x + local.z * local.z);
  if (flat < 1e-5f && std::abs(local.y) < 1e-5f) return;  // looking at the eye itself: nothing to face
  if (flat >= 1e-5f) yaw_ = std::atan2(local.x, local.z) * engine::kRadToDeg;
  pitch_ = std::atan2(local.y, flat) * engine::kRadToDeg;
  Apply();
}

void FPSLook::Apply() {
  pitch_ = std::clamp(pitch_, -maxPitch, maxPitch);
  transform().SetLocalRotation(engine::Quat::Euler(0, yaw_, 0));
  // A positive turn about x tips the forward down, so looking up is the negative angle.
  if (engine::GameObject* pivot = cameraPivot.Get())
    pivot->transform().SetLocalRotation(engine::Quat::Euler(-pitch_, 0, 0));
}

}  // namespace fps
