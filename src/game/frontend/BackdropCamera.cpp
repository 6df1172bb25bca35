#include "game/frontend/BackdropCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/scene/Engine.h"

namespace game {

const engine::OpTable& BackdropCamera::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<BackdropCamera>({});
  return table;
}

void BackdropCamera::Start() { since_ = engine().time().time; }

void BackdropCamera::Update() {
  const double now = engine().time().time;
  float yaw = 0;
  if (backdrop && backdrop->activeSelf()) {
    // Starting from the stand's direction, so a shop screen closing does not jump the view.
    const double phase = 2 * engine::kPi * (now - since_) / std::max(period, 1.0f);
    yaw = sweep * static_cast<float>(std::sin(phase));
  } else {
    since_ = now;
  }
  transform().SetEulerAngles({pitch, yaw, 0});
}

}  // namespace game
