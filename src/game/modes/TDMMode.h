#pragma once
// The team-match controller: the player's squad against the animal pack, first to the kill target.
// The match controller reads the two scores for the result panel and starts both teams from OK.
#include "engine/scene/Component.h"

namespace game {

class TDMMode : public engine::Component {
  HG_COMPONENT(TDMMode)

  static engine::Ref<TDMMode> instance;

  int TotalKillCountToWin = 30;
  int perKillScore = 100;
  int player_friendsScore = 0;
  int enemyScore = 0;

  /// Spawns both teams (the match controller's OK calls it).
  void OK();

  void Awake() override;
};

}  // namespace game
