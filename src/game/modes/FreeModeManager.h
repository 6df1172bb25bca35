#pragma once
// The free-hunt controller: the match clock, the herd and its replacements. The match controller reads
// its counters for the time-up panel and clears its time-up flag on a revive.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

class FreeModeManager : public engine::Component {
  HG_COMPONENT(FreeModeManager)

  static engine::Ref<FreeModeManager> instance;

  int perKillScore = 100;
  int noOfKilledEnemies = 0;
  int noOfHeadShotKilled = 0;
  /// Set when the clock has run out or the player has died.
  bool timeUp = false;
  /// Every animal this controller spawned; entries read empty once destroyed.
  std::vector<engine::Ref<engine::GameObject>> spawnedEnemies;

  void Awake() override;
};

}  // namespace game
