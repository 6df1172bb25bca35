/*
 * Keeps the score of a two-sided match and refills whichever side loses a member. OK places both
 * squads; from then on NpcKilled translates a victim's faction into the scoring side, and
 * ScoreUpdate adds the point, then spawns a replacement or calls Finish. The player's own death
 * takes another path: PlayerDied scores for the animals and starts a countdown that Update runs
 * down to Revive. Sides are passed as the texts "Player" and "Enemy", which must match exactly,
 * since ScoreUpdate gives no point for another name.
 */
#include "game/modes/TDMMode.h"

#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerScript.h"
#include "packages/fps/FPSPlayer.h"
#include "packages/fps/WeaponSet.h"

namespace game {

using engine::GameObject;

engine::Ref<TDMMode> TDMMode::instance;

const engine::OpTable& TDMMode::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<TDMMode>({
      {"OK", &TDMMode::OK},
      {"ScoreUpdate", &TDMMode::ScoreUpdate},
      {"PlayerDied", &TDMMode::PlayerDied},
      {"Revive", &TDMMode::Revive},
      {"DisableAllPlayers", &TDMMode::DisableAllPlayers},
  });
  return table;
}

void TDMMode::Awake() {
  if (!instance) instance = this;
}

// Only prepares the scene: the briefing is shown and the player is moved to his place. Neither
// squad exists until OK is called.
void TDMMode::Start() {
  auto* gm = GameManager::instance.Get();
  if (!gm) return;
  if (gm->messageText) gm->messageText->text = kBriefing;
  if (gm->messagePanel) gm->messagePanel->SetActive(true);
  if (gm->player && playerPosition) gm->player->transform().SetPosition(playerPosition->transform().position());
}

void TDMMode::OK() {
  // The number of spawn points also limits the squad, one member to a point: 4 friends with 3
  // points gives 3 friends.
  for (int i = 0; i < noOfFriendsToSpawn && i < static_cast<int>(friendsAiSpawnPoint.size()); ++i)
    Spawn(friendsAi, friendsAiSpawnPoint[i], "Player");
  for (int i = 0; i < noOfEnemiesToSpawn && i < static_cast<int>(enemyAiSpawnPoint.size()); ++i)
    Spawn(RandomEnemy(), enemyAiSpawnPoint[i], "Enemy");
  ShowScores();
  // The field starts at 0, so without this the first death would revive the player on the next
  // Update instead of after five seconds.
  reviveTimer = 5;
}

const engine::PrefabRef& TDMMode::RandomEnemy() {
  // The function returns a reference, so an empty template list needs a lasting object to refer
  // to. Spawn recognises the empty reference and logs it.
  static const engine::PrefabRef none;
  if (enemyAi.empty()) return none;
  return enemyAi[engine().random().Range(0, static_cast<int>(enemyAi.size()))];
}

// The name picks the list that remembers the copy; with any other name the object is still
// spawned, but DisableAllPlayers will not reach it.
void TDMMode::Spawn(const engine::PrefabRef& objectToSpawn, const engine::Ref<GameObject>& pos,
                    const std::string& name) {
  ObjectList* list = name == "Player" ? &spawnedFriendsAi : name == "Enemy" ? &spawnedEnemiesAi : nullptr;
  // Clearing out destroyed members before each addition keeps the list from growing with every
  // replacement.
  if (list) RemoveEmptyIndexes(*list);
  if (!objectToSpawn || !pos) {
    engine().log().Error("TDMMode: nothing to spawn for " + name);
    return;
  }
  GameObject& copy = engine().Instantiate(*objectToSpawn, pos->transform().position(), engine::Quat{});
  if (!copy.activeSelf()) copy.SetActive(true);
  if (list) list->emplace_back(copy);
}

void TDMMode::RemoveEmptyIndexes(ObjectList& list) {
  // A list of one is left alone even if its entry is empty, so readers still have to test each
  // reference.
  if (list.size() < 2) return;
  // Walks from the back, so an erase shifts only entries already visited. The test happens before
  // the decrement, which lets the unsigned index stop after 0: three entries are visited as 2, 1,
  // 0.
  for (std::size_t i = list.size(); i-- > 0;)
    if (!list[i]) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

// The name is the side that gains the point; the replacement joins the other side. With a target
// of 30, points 1 to 29 each bring a new member and the 30th ends the match.
void TDMMode::ScoreUpdate(const std::string& killerName) {
  if (killerName == "Player") {
    ++player_friendsScore;
    if (player_friendsScore < TotalKillCountToWin) {
      const engine::Ref<GameObject> point =
          enemyAiSpawnPoint.empty()
              ? engine::Ref<GameObject>()
              : enemyAiSpawnPoint[engine().random().Range(0, static_cast<int>(enemyAiSpawnPoint.size()))];
      Spawn(RandomEnemy(), point, "Enemy");
    } else {
      Finish("Player");
    }
  } else if (killerName == "Enemy") {
    ++enemyScore;
    if (enemyScore < TotalKillCountToWin) {
      const engine::Ref<GameObject> point =
          friendsAiSpawnPoint.empty()
              ? engine::Ref<GameObject>()
              : friendsAiSpawnPoint[engine().random().Range(0, static_cast<int>(friendsAiSpawnPoint.size()))];
      Spawn(friendsAi, point, "Player");
    } else {
      Finish("Enemy");
    }
  }
  // Also runs after Finish, so the deciding point reaches the HUD.
  ShowScores();
}

// Setting tdmCompleted stops Update from running a revive countdown. The squads are switched off
// before the manager is told who won.
void TDMMode::Finish(const std::string& winner) {
  tdmCompleted = true;
  engine().log().Info(winner == "Player" ? "Player Won TDM" : "Enemy Won TDM");
  DisableAllPlayers();
  if (auto* gm = GameManager::instance.Get()) gm->TDM_Win_Loss(winner);
}

void TDMMode::ShowScores() {
  auto* gm = GameManager::instance.Get();
  if (!gm) return;
  if (gm->playerScoreText) gm->playerScoreText->text = std::to_string(player_friendsScore);
  if (gm->enemyScoreText) gm->enemyScoreText->text = std::to_string(enemyScore);
}

// Adds the point directly instead of through ScoreUpdate, which would also spawn a friend: here
// the player himself returns, so the squad needs no replacement.
void TDMMode::PlayerDied() {
  ++enemyScore;
  ShowScores();
  auto* gm = GameManager::instance.Get();
  if (enemyScore < TotalKillCountToWin) {
    reviving = true;
    if (secondCamera) secondCamera->SetActive(true);
    if (revivePanel) revivePanel->SetActive(true);
    if (gm && gm->player) gm->player->SetActive(false);
    if (gm && gm->control) gm->control->SetActive(false);
  } else {
    Finish("Enemy");
  }
}

void TDMMode::Update() {
  if (!reviving || tdmCompleted) return;
  reviveTimer -= static_cast<float>(engine().time().deltaTime);
  // Flag and timer are reset before Revive, so the next death gets a full five seconds. The text
  // below then already reads 5, on a panel that has just been hidden.
  if (reviveTimer <= 0.1f) {
    if (revivePanel) revivePanel->SetActive(false);
    reviving = false;
    reviveTimer = 5;
    Revive();
  }
  // Halves round to even, so the panel counts 5, 4, 3, 2, 1, 0.
  if (reviveTimerText) reviveTimerText->text = std::to_string(static_cast<int>(std::nearbyint(reviveTimer)));
}

void TDMMode::Revive() {
  auto* gm = GameManager::instance.Get();
  if (!gm) return;
  auto* fpsPlayer = gm->playerInner ? gm->playerInner->GetComponent<fps::FPSPlayer>() : nullptr;
  float hitPoints = gm->playersFullHealth;
  if (fpsPlayer) {
    fpsPlayer->hitPoints = gm->playersFullHealth;
    hitPoints = fpsPlayer->hitPoints;
  }
  gm->UpdatePlayersHealth(hitPoints);
  if (gm->player) {
    // Only the first spawn point is used; without one the player returns where he fell. The move
    // precedes the activation, so he does not appear at the old place first.
    if (!playerSpawnPoint.empty() && playerSpawnPoint.front())
      gm->player->transform().SetPosition(playerSpawnPoint.front()->transform().position());
    gm->player->SetActive(true);
  }
  if (auto* script = PlayerScript::instance.Get()) script->RestartCharacter();
  if (gm->control) gm->control->SetActive(true);
  if (revivePanel) revivePanel->SetActive(false);
  if (secondCamera) secondCamera->SetActive(false);
  if (gm->weapons) gm->weapons->Refill(310);
}

// Members are hidden, not destroyed, and stay in their lists. The test skips references whose
// object is already gone.
void TDMMode::DisableAllPlayers() {
  for (ObjectList* list : {&spawnedFriendsAi, &spawnedEnemiesAi})
    for (const auto& member : *list)
      if (member) member->SetActive(false);
}

// ---------------------------------------------------------------------------------------------------
// The match controller's routes

void TDMMode::ShowMode(GameManager& gm) { GameManager::ShowModeObjects(gm.tdmModeObj, gm.tdmModeUIStuff); }

// A dead friend gives the animals a point but pays nothing, and a faction outside 1 to 3 neither
// pays nor scores.
void TDMMode::NpcKilled(GameManager& gm, engine::Vec3 where, int, int faction) {
  if (faction == 2 || faction == 3) {
    gm.PayKill(where, perKillScore);
    ScoreUpdate("Player");
  } else if (faction == 1) {
    ScoreUpdate("Enemy");
  }
}

}  // namespace game
