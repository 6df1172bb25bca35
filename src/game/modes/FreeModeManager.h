#pragma once
// The free-hunt controller: a herd spawned every half second, a fresh random animal for every kill,
// the match clock on the HUD, and the hand-over to the time-up and death panels.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/MatchMode.h"
#include "game/modes/Aggression.h"

namespace engine {
class Text;
}

namespace game {

class FreeModeManager : public MatchMode {
  HG_COMPONENT(FreeModeManager)

  static constexpr std::string_view kModeName = "FreeMode";
  static engine::Ref<FreeModeManager> instance;

  // Scene fields.
  std::vector<engine::PrefabRef> enemyAi;
  std::vector<engine::Ref<engine::GameObject>> spawnPoints;
  int maxEnemeiesInScene = 10;
  int perKillScore = 100;
  engine::Ref<engine::Text> timerText;
  /// How the hunt's hostile animals treat the player.
  Temper temper;

  // State.
  /// Remaining match time in seconds.
  float selectedTime = 0;
  /// Set when the clock has run out or the player has died.
  bool timeUp = false;
  int noOfKilledEnemies = 0;
  int noOfHeadShotKilled = 0;
  /// The pace of the initial herd, game seconds.
  double delay = 0.5;
  /// Every animal this controller spawned; entries read empty once destroyed.
  std::vector<engine::Ref<engine::GameObject>> spawnedEnemies;

  engine::Routine SpawnEnemiesInStart();
  void AiKilled();
  void SpawnAi();
  void RemoveEmptyIndexes();
  void TimeUpFunc();
  void PlayerDied() override;
  /// The death panel's revive button: asks for a rewarded video that grants "Revive".
  void Revive();
  /// The "Time" reward: a minute more (the revive that follows brings the player back).
  void RewardTime();
  /// Free mode spawns on its own: the briefing changes nothing.
  void OK() override {}

  // The match controller's routes (see MatchMode).
  std::string_view ModeName() const override { return kModeName; }
  void ShowMode(GameManager& gm) override;
  /// Every kill pays and counts, and a fresh animal replaces it.
  void AnimalKilled(GameManager& gm, engine::Vec3 where, int species) override;
  void NpcKilled(GameManager& gm, engine::Vec3 where, int species, int faction) override;
  void HeadShot() override { ++noOfHeadShotKilled; }
  /// Restarts the clock and takes the death panel away.
  bool PrepareRevive(GameManager& gm) override;
  /// The herd chases the player again.
  void FinishRevive(GameManager& gm) override;
  MatchFigures Figures() const override { return {noOfKilledEnemies, noOfHeadShotKilled, 0}; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  /// A random template at a random spawn point, shown and remembered.
  void SpawnRandom();
  void ShowKillCount();
};

}  // namespace game
