/*
 * Runs a timed hunt: a countdown from the stored time, a herd filled one animal at a time, and a
 * replacement for each kill while time remains. Start launches the spawning routine, Update drives
 * the clock, and the match controller's routes bring in kills and revivals. The timeUp flag ties
 * these together: while it is set the clock stands still and kills bring no new animals, and a
 * revival clears it.
 */
#include "game/modes/FreeModeManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"
#include "game/core/AdCalls.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "packages/creature/AnimalAI.h"
#include "packages/fps/Npc.h"

namespace game {

engine::Ref<FreeModeManager> FreeModeManager::instance;

const engine::OpTable& FreeModeManager::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<FreeModeManager>({
      {"SpawnEnemiesInStart", &FreeModeManager::SpawnEnemiesInStart},
      {"AiKilled", &FreeModeManager::AiKilled},
      {"SpawnAi", &FreeModeManager::SpawnAi},
      {"TimeUpFunc", &FreeModeManager::TimeUpFunc},
      {"PlayerDied", &FreeModeManager::PlayerDied},
      {"Revive", &FreeModeManager::Revive},
      {"RewardTime", &FreeModeManager::RewardTime},
      {"OK", &FreeModeManager::OK},
  });
  return table;
}

void FreeModeManager::Awake() {
  if (!instance) instance = this;
}

void FreeModeManager::Start() {
  // A stored time of zero or less ends the round on the first Update.
  selectedTime = engine().store().GetFloat(keys::SelectedTime);
  ShowKillCount();
  StartCoroutine(SpawnEnemiesInStart());
}

void FreeModeManager::ShowKillCount() {
  auto* gm = GameManager::instance.Get();
  if (gm && gm->freeMode_killedNoText) gm->freeMode_killedNoText->text = std::to_string(noOfKilledEnemies);
}

engine::Routine FreeModeManager::SpawnEnemiesInStart() {
  co_await engine::WaitForSeconds(delay);
  // The herd is finished even if the player dies or the clock runs out meanwhile.
  for (int i = 0; i < maxEnemeiesInScene; ++i) {
    // Calls SpawnRandom directly because SpawnAi does nothing more once timeUp is set. With a
    // delay of 2 and five animals, they appear at 2, 4, 6, 8 and 10 seconds.
    SpawnRandom();
    co_await engine::WaitForSeconds(delay);
  }
}

void FreeModeManager::SpawnRandom() {
  if (spawnPoints.empty() || enemyAi.empty()) {
    engine().log().Error("FreeModeManager: no spawn points or no animal templates");
    return;
  }
  // Relies on Range leaving out its upper bound, so the index stays within the list. Point and
  // template are drawn independently, and either may repeat.
  const auto& point = spawnPoints[engine().random().Range(0, static_cast<int>(spawnPoints.size()))];
  const auto& prefab = enemyAi[engine().random().Range(0, static_cast<int>(enemyAi.size()))];
  // An empty entry costs this spawn; no other one is drawn in its place.
  if (!point || !prefab) return;
  engine::GameObject& copy = engine().Instantiate(*prefab, point->transform().position(), engine::Quat{});
  auto* ai = copy.GetComponent<creature::AnimalAI>();
  // The temper is set before an inactive copy is switched on, since Aggression::Start scales the
  // attack damage by it once.
  if (copy.GetComponent<fps::Npc>() || (ai && ai->isHostile())) copy.AddComponent<Aggression>().temper = temper;
  if (!copy.activeSelf()) copy.SetActive(true);
  spawnedEnemies.emplace_back(copy);
}

void FreeModeManager::Update() {
  if (selectedTime > 0 && !timeUp) {
    selectedTime -= static_cast<float>(engine().time().deltaTime);
    // The last frame's step overshoots zero; the clock stops at 00:00 rather than reading -1:59.
    const float left = std::max(selectedTime, 0.0f);
    // With 125.4 seconds left this gives 2 minutes and 5 seconds, shown as 02:05.
    int minutes = static_cast<int>(std::floor(left / 60));
    int seconds = static_cast<int>(std::floor(left - 60.0f * static_cast<float>(minutes)));
    if (timerText) {
      char text[32];
      std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
      timerText->text = text;
    }
  } else if (!timeUp) {
    // Set before the call so that the round ends once. This branch is reached on the Update after
    // the one that took the clock to zero.
    timeUp = true;
    TimeUpFunc();
  }
}

void FreeModeManager::AiKilled() {
  ++noOfKilledEnemies;
  ShowKillCount();
  engine().log().Info("Kill Count " + std::to_string(noOfKilledEnemies));
  SpawnAi();
}

void FreeModeManager::SpawnAi() {
  RemoveEmptyIndexes();
  if (!timeUp) SpawnRandom();
}

void FreeModeManager::RemoveEmptyIndexes() {
  // A lone entry is not checked, so an empty reference can remain in the list; loops over
  // spawnedEnemies must test each one.
  if (spawnedEnemies.size() < 2) return;
  // Goes from the back so that an erase shifts only entries already visited.
  for (std::size_t i = spawnedEnemies.size(); i-- > 0;)
    if (!spawnedEnemies[i]) spawnedEnemies.erase(spawnedEnemies.begin() + static_cast<std::ptrdiff_t>(i));
}

void FreeModeManager::TimeUpFunc() {
  auto* gm = GameManager::instance.Get();
  if (!gm) return;
  if (gm->player) gm->player->SetActive(false);
  gm->TimeUpFunc();
}

void FreeModeManager::PlayerDied() {
  auto* gm = GameManager::instance.Get();
  // When DecideResult refuses, the death changes nothing here: no panel, no stopped clock. Without
  // a GameManager the animals and the clock are still stopped.
  if (gm && !gm->DecideResult("died")) return;
  if (gm) {
    // The death panel shows how the hunt went, as the time-up panel does.
    auto set = [](const engine::Ref<engine::Text>& label, int value) {
      if (label) label->text = std::to_string(value);
    };
    set(gm->diePanelKillsText, noOfKilledEnemies);
    set(gm->diePanelHeadShotText, noOfHeadShotKilled);
    set(gm->diePanelCoinsText, engine().store().GetInt(keys::Coins));
  }
  if (gm && gm->player) gm->player->SetActive(false);
  for (const auto& animal : spawnedEnemies)
    if (auto* npc = animal ? animal->GetComponent<fps::Npc>() : nullptr) npc->followPlayer = false;
  if (gm && gm->control) gm->control->SetActive(false);
  // Stops the clock without going through TimeUpFunc, and selectedTime keeps what was left for a
  // revival.
  timeUp = true;
  if (gm && gm->playerDiePanel) gm->playerDiePanel->SetActive(true);
}

void FreeModeManager::Revive() { ShowRewardBasedVideo(engine(), "Revive"); }

// Adds a minute but leaves timeUp alone, so a stopped clock moves again only after PrepareRevive.
void FreeModeManager::RewardTime() { selectedTime += 60; }

// ---------------------------------------------------------------------------------------------------
// The match controller's routes

void FreeModeManager::ShowMode(GameManager& gm) { GameManager::ShowModeObjects(gm.freeModeObj, gm.freeModeUiStuff); }

void FreeModeManager::AnimalKilled(GameManager& gm, engine::Vec3 where, int) {
  gm.PayKill(where, perKillScore);
  AiKilled();
}

// Pays the same perKillScore as AnimalKilled; the two integer arguments have no effect on it.
void FreeModeManager::NpcKilled(GameManager& gm, engine::Vec3 where, int, int) {
  gm.PayKill(where, perKillScore);
  AiKilled();
}

bool FreeModeManager::PrepareRevive(GameManager& gm) {
  // The clock goes on from the remaining selectedTime; if that is zero or less, the next Update
  // ends the round again.
  timeUp = false;
  if (gm.playerDiePanel) gm.playerDiePanel->SetActive(false);
  return true;
}

// Undoes the followPlayer = false of PlayerDied for animals without Aggression; for the others
// ChargeAt sets it when they charge.
void FreeModeManager::FinishRevive(GameManager&) {
  for (const auto& animal : spawnedEnemies)
    if (auto* npc = animal ? animal->GetComponent<fps::Npc>() : nullptr)
      npc->followPlayer = !animal->GetComponent<Aggression>();  // a tempered one notices the player anew
}

}  // namespace game
