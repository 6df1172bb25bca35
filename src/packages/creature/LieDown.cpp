#include "packages/creature/LieDown.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace creature {

using engine::Quat;
using engine::Vec3;

const engine::OpTable& LieDown::StaticOperations() {
  static const engine::OpTable table;
  return table;
}

float LieDown::progress() const { return seconds > 0 ? std::clamp(elapsed_ / seconds, 0.0f, 1.0f) : 1.0f; }

void LieDown::PoseAt(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float s = t * t * (3 - 2 * t);
  transform().SetLocalRotation(Quat::AngleAxis(rollDegrees * s, Vec3::Forward()));
  transform().SetLocalPosition({0, lift * s, 0});
}

void LieDown::Awake() { PoseAt(0); }

void LieDown::Update() {
  elapsed_ += static_cast<float>(engine().time().deltaTime);
  PoseAt(progress());
  if (progress() >= 1) SetEnabled(false);  // lying still costs nothing more
}

}  // namespace creature
