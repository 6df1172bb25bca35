#pragma once
// A bot for long headless runs: it turns to the nearest live animal, walks into range and fires, and
// throws a grenade now and then while it has some. Its profile says how well it plays, so the balance
// of the levels can be measured for a skilled player, a new one, and one who does nothing.
#include <string_view>

#include "engine/core/Random.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace headless {

class HuntBot : public engine::Component {
  HG_COMPONENT(HuntBot)

  /// Shoots from this far; walks closer beyond it.
  float fireRange = 40;
  /// Degrees per second the view may turn (0: at once).
  float turnRate = 0;
  /// Seconds from picking a new target to the first shot.
  float reactionDelay = 0;
  /// How far off each shot is aimed, as the largest angle in degrees.
  float aimErrorDegrees = 0;
  /// Shoots only when the view is within this many degrees of the aim point.
  float fireCone = 180;
  /// Seconds between trigger pulls at least (the gun's own rate still applies).
  float triggerInterval = 0;
  /// A bot that stands and watches: no walking, no shooting.
  bool idle = false;

  /// Sets the fields above for "skilled" (the default), "newcomer" (slower turning, imperfect aim, a
  /// reaction delay, closer shots) or "idle"; false for any other name.
  bool SetProfile(std::string_view name);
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
  float sinceTargetPicked_ = 0;
  float sinceTrigger_ = 0;
  engine::Vec3 aimOffset_{};
  engine::Random aimRandom_{7};

  /// Turns towards `aim`, at most turnRate degrees per second; returns the angle left to turn.
  float TurnTowards(engine::Vec3 aim);
};

}  // namespace headless
