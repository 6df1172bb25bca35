#pragma once
// The team match: the player's squad of friends against an animal pack, first side to the kill target
// wins. Dead members are replaced at their side's spawn points; the player revives after a countdown.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/MatchMode.h"

namespace engine {
class Text;
}

namespace game {

class TDMMode : public MatchMode {
  HG_COMPONENT(TDMMode)

  using ObjectList = std::vector<engine::Ref<engine::GameObject>>;

  static constexpr std::string_view kModeName = "TDMMode";
  static engine::Ref<TDMMode> instance;
  static constexpr const char* kBriefing = "Hunt 30 Animal before your team killed 30 time";

  // Scene fields.
  int TotalKillCountToWin = 30;
  int perKillScore = 100;
  engine::PrefabRef friendsAi;
  int noOfFriendsToSpawn = 4;
  ObjectList friendsAiSpawnPoint;
  std::vector<engine::PrefabRef> enemyAi;
  int noOfEnemiesToSpawn = 6;
  ObjectList enemyAiSpawnPoint;
  engine::Ref<engine::GameObject> playerPosition;
  ObjectList playerSpawnPoint;
  engine::Ref<engine::GameObject> revivePanel;
  engine::Ref<engine::Text> reviveTimerText;
  engine::Ref<engine::GameObject> secondCamera;

  // State.
  ObjectList spawnedFriendsAi;
  ObjectList spawnedEnemiesAi;
  int player_friendsScore = 0;
  int enemyScore = 0;
  bool reviving = false;
  float reviveTimer = 0;
  bool tdmCompleted = false;

  void OK() override;
  void Spawn(const engine::PrefabRef& objectToSpawn, const engine::Ref<engine::GameObject>& pos,
             const std::string& name);
  static void RemoveEmptyIndexes(ObjectList& list);
  void ScoreUpdate(const std::string& killerName);
  void PlayerDied() override;
  void Revive();
  void DisableAllPlayers();

  // The match controller's routes (see MatchMode).
  std::string_view ModeName() const override { return kModeName; }
  void ShowMode(GameManager& gm) override;
  /// Only the first-person package's NPCs take part: an animal of the creature package scores nothing.
  void AnimalKilled(GameManager&, engine::Vec3, int) override {}
  /// A dead animal (faction 2 or 3) pays and scores for the player's team, a dead friend (faction 1)
  /// scores for the animals.
  void NpcKilled(GameManager& gm, engine::Vec3 where, int species, int faction) override;
  /// The team match counts no head shots.
  void HeadShot() override {}
  /// The countdown brings the player back: a rewarded revive changes nothing.
  bool PrepareRevive(GameManager&) override { return false; }
  MatchFigures Figures() const override { return {player_friendsScore, 0, enemyScore}; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ShowScores();
  void Finish(const std::string& winner);
  const engine::PrefabRef& RandomEnemy();
};

}  // namespace game
