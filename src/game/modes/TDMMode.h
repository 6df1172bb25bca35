#pragma once
// The team match: the player's squad of friends against an animal pack, first side to the kill target
// wins. Dead members are replaced at their side's spawn points; the player revives after a countdown.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
class Text;
}

namespace game {

class TDMMode : public engine::Component {
  HG_COMPONENT(TDMMode)

  using ObjectList = std::vector<engine::Ref<engine::GameObject>>;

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

  void OK();
  void Spawn(const engine::PrefabRef& objectToSpawn, const engine::Ref<engine::GameObject>& pos,
             const std::string& name);
  static void RemoveEmptyIndexes(ObjectList& list);
  void ScoreUpdate(const std::string& killerName);
  void PlayerDied();
  void Revive();
  void DisableAllPlayers();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ShowScores();
  void Finish(const std::string& winner);
  const engine::PrefabRef& RandomEnemy();
};

}  // namespace game
