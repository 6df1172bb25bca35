#include "game/modes/LevelManager.h"

#include <functional>

#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "packages/fps/FPSPlayer.h"

namespace game {

using engine::GameObject;

engine::Ref<LevelManager> LevelManager::instance;

const engine::OpTable& LevelManager::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<LevelManager>({
      {"SpawnAi", &LevelManager::SpawnAi},
      {"OK", &LevelManager::OK},
      {"AiKilled", &LevelManager::AiKilled},
      {"KilledAISpawn", &LevelManager::KilledAISpawn},
      {"Delay", &LevelManager::Delay},
  });
  return table;
}

namespace {

template <class T>
const T* AtLevel(const std::vector<T>& perLevel, int level) {
  return level >= 0 && level < static_cast<int>(perLevel.size()) ? &perLevel[level] : nullptr;
}

}  // namespace

void LevelManager::Awake() {
  if (!instance) instance = this;
}

void LevelManager::Start() {
  activeLevel = enemyIndex = engine().store().GetInt(keys::ActiveLevel);
  engine().log().Info("activeLevel :" + std::to_string(activeLevel));
  if (const int* target = AtLevel(noOfEnemiesLevelWise, activeLevel)) totalEnemyThisLevel = *target;

  selectedLevelSpawnPoints.clear();
  if (const auto* group = AtLevel(levelSpawnPoints, activeLevel); group && *group) {
    GameObject& root = **group;
    root.SetActive(true);
    selectedLevelSpawnPoints.emplace_back(root);
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
      for (const auto& child : o.children()) {
        if (!child->activeInHierarchy()) continue;
        selectedLevelSpawnPoints.emplace_back(*child);
        collect(*child);
      }
    };
    collect(root);
  } else {
    engine().log().Error("LevelManager: no spawn group for level " + std::to_string(activeLevel));
  }

  if (auto* gm = GameManager::instance.Get()) {
    if (const std::string* message = AtLevel(levelMessage, activeLevel); message && gm->messageText)
      gm->messageText->text = *message;
  }
  ShowKillCount();
  if (const auto* content = AtLevel(levels, activeLevel); content && *content) (*content)->SetActive(true);
}

void LevelManager::ShowKillCount() {
  auto* gm = GameManager::instance.Get();
  if (gm && gm->careerMode_killedNoText)
    gm->careerMode_killedNoText->text = std::to_string(noOfKilledEnemies) + "/" + std::to_string(totalEnemyThisLevel);
}

void LevelManager::SpawnAi() {
  if (enemySpawnCounter >= maxEnemiesinScene) return;
  rand = engine().random().Range(0, static_cast<int>(selectedLevelSpawnPoints.size()));
  randAnim = engine().random().Range(0, static_cast<int>(enemyAi.size()));
  enemyIndex = randAnim;
  SpawnAt(enemyIndex, rand);
  ++enemySpawnCounter;
  if (enemySpawnCounter < maxEnemiesinScene) Invoke("SpawnAi", 1);
}

void LevelManager::SpawnAt(int species, int spawnPoint) {
  if (species < 0 || species >= static_cast<int>(enemyAi.size()) || !enemyAi[species]) {
    engine().log().Error("LevelManager: no animal template for species " + std::to_string(species));
    return;
  }
  if (spawnPoint < 0 || spawnPoint >= static_cast<int>(selectedLevelSpawnPoints.size()) ||
      !selectedLevelSpawnPoints[spawnPoint]) {
    engine().log().Error("LevelManager: no spawn point for level " + std::to_string(activeLevel));
    return;
  }
  engine::Vec3 at = selectedLevelSpawnPoints[spawnPoint]->transform().position();
  GameObject& copy = engine().Instantiate(*enemyAi[species], at, engine::Quat{});
  const int* target = AtLevel(levelEnemyNumber, activeLevel);
  if (target && species == *target)
    if (auto* entity = copy.GetComponent<minimap::MapEntity>()) entity->icon = red;
  copy.SetActive(true);
}

void LevelManager::AiKilled(int enemyNumber) {
  const int* target = AtLevel(levelEnemyNumber, activeLevel);
  if (activeLevel == 0 || (target && enemyNumber == *target)) {
    ++noOfKilledEnemies;
    ShowKillCount();
    if (noOfKilledEnemies == totalEnemyThisLevel) {
      auto* gm = GameManager::instance.Get();
      if (auto* fpsPlayer = gm && gm->playerInner ? gm->playerInner->GetComponent<fps::FPSPlayer>() : nullptr)
        fpsPlayer->bulletTime = true;
      StartCoroutine(Delay());
    }
  }
  KilledAISpawn(enemyNumber);
}

void LevelManager::KilledAISpawn(int enemyKill) {
  rand = engine().random().Range(0, static_cast<int>(selectedLevelSpawnPoints.size()));
  SpawnAt(enemyKill, rand);
}

engine::Routine LevelManager::Delay() {
  // Real time: neither the slow motion nor a pause stretches the hand-over.
  co_await engine::WaitForSecondsRealtime(t);
  auto* gm = GameManager::instance.Get();
  if (auto* fpsPlayer = gm && gm->playerInner ? gm->playerInner->GetComponent<fps::FPSPlayer>() : nullptr)
    fpsPlayer->bulletTime = false;
  if (gm) gm->levelCompleteChechFunc();
  engine().log().Info("Level Complete");
}

// ---------------------------------------------------------------------------------------------------
// The match controller's routes

void LevelManager::ShowMode(GameManager& gm) {
  if (gm.levelNoText) gm.levelNoText->text = "Level No :" + std::to_string(engine().store().GetInt(keys::ActiveLevel));
  GameManager::ShowModeObjects(gm.Levels_CareerModeObj, gm.careerModeUiStuff);
}

void LevelManager::AnimalKilled(GameManager& gm, engine::Vec3 where, int species) {
  gm.PayKill(where, perKillScore);
  AiKilled(species);
}

void LevelManager::NpcKilled(GameManager& gm, engine::Vec3 where, int species, int) {
  gm.PayKill(where, perKillScore);
  AiKilled(species);
}

void LevelManager::PlayerDied() {
  if (auto* gm = GameManager::instance.Get()) gm->LevelFailChechFunc();
}

bool LevelManager::PrepareRevive(GameManager& gm) {
  if (gm.careerMode_failPanel) gm.careerMode_failPanel->SetActive(false);
  return true;
}

}  // namespace game
