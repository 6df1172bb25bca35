/*
 * Kick sets amount_ to 1, Update runs it down to 0 over game time, and Place turns it into a pose.
 * Awake must record the rest pose first.
 */
#include "packages/fps/GunRecoil.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"

namespace fps {

const engine::OpTable& GunRecoil::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<GunRecoil>({{"Kick", &GunRecoil::Kick}});
  return table;
}

void GunRecoil::Awake() {
  restPosition_ = transform().localPosition();
  restRotation_ = transform().localRotation();
}

void GunRecoil::Kick() {
  amount_ = 1;
  Place();
}

void GunRecoil::Update() {
  if (amount_ <= 0) return;
  // With 0.12 s to settle, a 0.03 s frame takes off 0.25, leaving 0.75, or 0.5625 once squared.
  float step = settleSeconds > 0 ? static_cast<float>(engine().time().deltaTime) / settleSeconds : 1.0f;
  amount_ = std::max(0.0f, amount_ - step);
  Place();
}

void GunRecoil::OnDisable() {
  amount_ = 0;
  Place();
}

void GunRecoil::Place() {
  // Eased so the kick is sharp and the settling soft.
  float eased = amount_ * amount_;
  // Built from the rest pose, so rapid kicks never add up.
  transform().SetLocalPosition(restPosition_ + engine::Vec3{0, 0, -kickDistance * eased});
  transform().SetLocalRotation(restRotation_ * engine::Quat::Euler({-kickDegrees * eased, 0, 0}));
}

}  // namespace fps
