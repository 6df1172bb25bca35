#pragma once
// The career controller: each level's content, target species, kill target and mission message; the
// herd, one animal a second; the kill count, and the completion after the target is reached.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/MatchMode.h"
#include "game/modes/Aggression.h"
#include "packages/minimap/MapEntity.h"

namespace game {

class LevelManager : public MatchMode {
  HG_COMPONENT(LevelManager)

  static constexpr std::string_view kModeName = "CareerMode";
  static engine::Ref<LevelManager> instance;

  // Scene fields; the arrays marked per level hold one entry for each level of the content.
  int perKillScore = 100;
  /// One template per species; the index is the species number.
  std::vector<engine::PrefabRef> enemyAi;
  std::vector<int> levelEnemyNumber;                              // per level: the target species
  std::vector<std::string> levelMessage;                          // per level
  std::vector<int> noOfEnemiesLevelWise;                          // per level: the kill target
  std::vector<engine::Ref<engine::GameObject>> levelSpawnPoints;  // per level: a spawn group root
  std::vector<engine::Ref<engine::GameObject>> levels;            // per level: the map content
  int maxEnemiesinScene = 8;
  /// Per level: the species the herd is drawn from (uniformly); an empty pool draws from every template.
  std::vector<std::vector<int>> levelSpecies;
  /// Per level: the size of the initial herd; 0 keeps maxEnemiesinScene.
  std::vector<int> levelHerdSize;
  /// Per level: how its hostile animals treat the player.
  std::vector<Temper> levelTemper;
  /// Per level: how far its animals hear a shot, metres; 0 keeps the match controller's.
  std::vector<float> levelShotHeard;
  /// Per level: the gun slot the level hands a player who carries a lesser one; 0: none.
  std::vector<int> levelStartGun;
  /// Shown names by species number, for the fail panel's "Killed by ...".
  std::vector<std::string> speciesNames;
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
  /// An animal of the target species has come up in the initial herd.
  bool targetInHerd = false;
  /// The completion delay, in real seconds.
  double t = 2;

  void SpawnAi();
  /// The briefing is read: the level's gun is handed over and the herd starts.
  void OK() override;
  void AiKilled(int enemyNumber);
  void KilledAISpawn(int enemyKill);
  engine::Routine Delay();

  // The match controller's routes (see MatchMode).
  std::string_view ModeName() const override { return kModeName; }
  /// The career root and HUD, and "Level No :" with the stored level index.
  void ShowMode(GameManager& gm) override;
  /// Every kill pays; the kill counts by its species.
  void AnimalKilled(GameManager& gm, engine::Vec3 where, int species) override;
  void NpcKilled(GameManager& gm, engine::Vec3 where, int species, int faction) override;
  void HeadShot() override { ++noOfHeadShotKilled; }
  /// A death fails the level.
  void PlayerDied() override;
  /// Takes the fail panel away.
  bool PrepareRevive(GameManager& gm) override;
  /// The restart took the player's own gun back in hand: the level's gun again.
  void FinishRevive(GameManager& gm) override;
  MatchFigures Figures() const override { return {noOfKilledEnemies, noOfHeadShotKilled, 0}; }
  bool PlaysLevels() const override { return true; }

  void Awake() override;
  void Start() override;

 private:
  /// A copy of the species' template at the spawn point, marked red when it is the target species.
  void SpawnAt(int species, int spawnPoint);
  /// The nearest animal going for the player as its death came, as "Killed by a ...".
  std::string KillerText() const;
  void ShowKillCount();
  void LendGun();
};

}  // namespace game
