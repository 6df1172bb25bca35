#pragma once
// A bot for long headless runs: it turns to the nearest live animal, walks into range and fires, and
// throws a grenade now and then while it has some.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace headless {

class HuntBot : public engine::Component {
  HG_COMPONENT(HuntBot)

  /// Shoots from this far; walks closer beyond it.
  float fireRange = 40;
  /// Seconds of game time between grenade throws (0: never).
  float grenadeInterval = 0;
  int shotsFired = 0;
  int targetsPicked = 0;

  /// The nearest live animal or animal NPC (faction 2 or 3), or null.
  static engine::GameObject* NearestQuarry(engine::Engine& engine, engine::Vec3 from);

  void Update() override;
  void OnDisable() override;

 private:
  engine::Ref<engine::GameObject> target_;
  float grenadeTimer_ = 0;
  float retargetTimer_ = 0;
};

}  // namespace headless
