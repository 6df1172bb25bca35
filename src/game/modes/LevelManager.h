#pragma once
// The career controller: the level's target species, kill target and herd. The match controller reads
// its counters for the complete panel and starts its spawning from OK.
#include "engine/scene/Component.h"

namespace game {

class LevelManager : public engine::Component {
  HG_COMPONENT(LevelManager)

  static engine::Ref<LevelManager> instance;

  int perKillScore = 100;
  int noOfKilledEnemies = 0;
  int noOfHeadShotKilled = 0;

  /// Starts the herd of the active level (the match controller's OK calls it).
  void SpawnAi();

  void Awake() override;
};

}  // namespace game
