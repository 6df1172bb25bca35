#pragma once
// The first-person package's player: hit points, the slow-motion switch and the start-up routine that
// (re)starts the character after spawning or a revive.
#include "engine/scene/Component.h"

namespace fps {

class FPSPlayer : public engine::Component {
  HG_COMPONENT(FPSPlayer)

  float hitPoints = 100;
  float maximumHitPoints = 100;
  /// Slows the game while set; never overrides a pause (time scale 0).
  bool bulletTime = false;
  bool dead = false;

  /// Brings the character back to life; run at spawn and again by a revive.
  engine::Routine StartUp();
  /// How many times the start-up routine has run (the revive path checks it).
  int startUpCount = 0;
};

}  // namespace fps
