#pragma once
// The career controller: each level's content, target species, kill target and mission message; the
// herd, one animal a second; the kill count, and the completion after the target is reached.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "packages/minimap/MapEntity.h"

namespace game {

class LevelManager : public engine::Component {
  HG_COMPONENT(LevelManager)

  static constexpr int kLevelCount = 15;
  static engine::Ref<LevelManager> instance;

  // Scene fields; the arrays marked per level hold one entry for each of the 15 levels.
  int perKillScore = 100;
  /// One template per species; the index is the species number.
  std::vector<engine::PrefabRef> enemyAi;
  std::vector<int> levelEnemyNumber;                              // per level: the target species
  std::vector<std::string> levelMessage;                          // per level
  std::vector<int> noOfEnemiesLevelWise;                          // per level: the kill target
  std::vector<engine::Ref<engine::GameObject>> levelSpawnPoints;  // per level: a spawn group root
  std::vector<engine::Ref<engine::GameObject>> levels;            // per level: the map content
  int maxEnemiesinScene = 8;
  /// The icon of target-species animals on the minimap.
  minimap::MapIconData red;

  // State.
  int activeLevel = 0;
  int totalEnemyThisLevel = 0;
  /// The active group root and its active descendants, root first, depth first.
  std::vector<engine::Ref<engine::GameObject>> selectedLevelSpawnPoints;
  int enemySpawnCounter = 0;
  int noOfKilledEnemies = 0;
  int noOfHeadShotKilled = 0;
  int enemyIndex = 0;
  int rand = 0;
  int randAnim = 0;
  /// The completion delay, in real seconds.
  double t = 2;

  void SpawnAi();
  void OK() { SpawnAi(); }
  void AiKilled(int enemyNumber);
  void KilledAISpawn(int enemyKill);
  engine::Routine Delay();

  void Awake() override;
  void Start() override;

 private:
  /// A copy of the species' template at the spawn point, marked red when it is the target species.
  void SpawnAt(int species, int spawnPoint);
  void ShowKillCount();
};

}  // namespace game
