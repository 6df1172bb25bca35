#include "game/core/GameManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AdCalls.h"
#include "game/core/CarSeat.h"
#include "game/core/KillHooks.h"
#include "game/core/PlayerScript.h"
#include "game/core/ScoreMove.h"
#include "game/modes/FreeModeManager.h"
#include "game/modes/LevelManager.h"
#include "game/modes/TDMMode.h"
#include "packages/fps/FPSPlayer.h"
#include "packages/fps/Npc.h"
#include "packages/fps/WeaponSet.h"
#include "packages/minimap/Minimap.h"
#include "packages/vehicle/CarCamera.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/VehicleManager.h"

namespace game {

using engine::GameObject;

engine::Ref<GameManager> GameManager::instance;
std::string GameManager::mode;

const engine::OpTable& GameManager::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<GameManager>({
      {"EnableMode", &GameManager::EnableMode},
      {"UpdatePlayersHealth", &GameManager::UpdatePlayersHealth},
      {"UpdateCash", &GameManager::UpdateCash},
      {"OK", &GameManager::OK},
      {"PauseBtnFunc", &GameManager::PauseBtnFunc},
      {"ResumeBtnFunc", &GameManager::ResumeBtnFunc},
      {"MainMenuBtnFunc", &GameManager::MainMenuBtnFunc},
      {"RetryBtnFunc", &GameManager::RetryBtnFunc},
      {"NextBtnFunc", &GameManager::NextBtnFunc},
      {"SceneToLoadBtn", &GameManager::SceneToLoadBtn},
      {"RateUs", &GameManager::RateUs},
      {"ShootLeft", &GameManager::ShootLeft},
      {"levelCompleteChechFunc", &GameManager::levelCompleteChechFunc},
      {"LevelCompleteFunc", &GameManager::LevelCompleteFunc},
      {"LevelFailChechFunc", &GameManager::LevelFailChechFunc},
      {"LevelFailedFunc", &GameManager::LevelFailedFunc},
      {"TimeUpFunc", &GameManager::TimeUpFunc},
      {"TDM_Win_Loss", &GameManager::TDM_Win_Loss},
      {"Revive", &GameManager::Revive},
      {"SkipLevel", &GameManager::SkipLevel},
      {"SpawnScore", &GameManager::SpawnScore},
      {"ScoreFloat", &GameManager::ScoreFloat},
      {"WiatStart", &GameManager::WiatStart},
      {"SitInCar", &GameManager::SitInCar},
      {"OutInCar", &GameManager::OutInCar},
  });
  return table;
}

const engine::FieldTable& GameManager::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<GameManager>({
      {"totalCoins", &GameManager::totalCoins},
      {"playersFullHealth", &GameManager::playersFullHealth},
      {"max", &GameManager::max},
      {"rawValue", &GameManager::rawValue},
      {"scaledValue", &GameManager::scaledValue},
      {"mode", [](const GameManager&) -> engine::FieldValue { return GameManager::mode; }},
  });
  return table;
}

namespace {

void Show(const engine::Ref<GameObject>& object, bool on) {
  if (GameObject* o = object.Get()) o->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.Get()) t->text = text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Scene creation and the first frame

void GameManager::Awake() {
  if (!instance) instance = this;
  engine().time().timeScale = 1;  // a match left while paused starts unpaused
  engine().audio().pause = false;
  mode = engine().store().GetString("SelectedMode");
  EnableMode();

  totalCoins = engine().store().GetInt("Coins");
  ShowCoins();

  auto& store = engine().store();
  if (store.HasKey("PlayerHealth")) {
    playersFullHealth = store.GetFloat("PlayerHealth");
  } else {
    playersFullHealth = 100;
    store.SetFloat("PlayerHealth", 100);
  }

  float hitPoints = playersFullHealth;
  if (auto* fpsPlayer = playerInner ? playerInner->GetComponent<fps::FPSPlayer>() : nullptr) {
    fpsPlayer->hitPoints = playersFullHealth;
    hitPoints = fpsPlayer->hitPoints;
  }
  max = hitPoints;
  UpdatePlayersHealth(hitPoints);

  StartCoroutine(WiatStart());
  InstallKillHooks(*this);
}

void GameManager::Start() {
  Show(carControls, false);
  Show(carCamera, false);
  totalCoins = engine().store().GetInt("Coins");
  ShowCoins();
}

void GameManager::OnDestroy() {
  // The pool and the statics belong to this scene; the next scene's controller takes over.
  if (instance == this) instance.Reset();
  // The match's pause ends with it: whatever comes next has its sound.
  engine().audio().pause = false;
}

void GameManager::EnableMode() {
  engine().log().Info("Mode is " + mode);
  auto showAll = [](const std::vector<Object>& group) {
    for (const auto& o : group) Show(o, true);
  };
  if (mode == "CareerMode") {
    Show(Levels_CareerModeObj, true);
    SetText(levelNoText, "Level No :" + std::to_string(engine().store().GetInt("ActiveLevel")));
    showAll(careerModeUiStuff);
  } else if (mode == "FreeMode") {
    Show(freeModeObj, true);
    showAll(freeModeUiStuff);
  } else if (mode == "TDMMode") {
    Show(tdmModeObj, true);
    showAll(tdmModeUIStuff);
  }
  SpawnScore();
}

engine::Routine GameManager::WiatStart() {
  co_await engine::WaitForSeconds(1);
  GameObject* car = SelectedCar();
  if (!car) co_return;
  car->SetActive(true);
  if (!car->children().empty()) playerPosition = car->children().front().get();
}

GameObject* GameManager::SelectedCar() {
  int selected = engine().store().GetInt("SelectedCar");
  if (selected >= 0 && selected < static_cast<int>(cars.size()) && cars[selected]) return cars[selected].Get();
  engine().log().Error("GameManager: no car for SelectedCar " + std::to_string(selected) + " (" +
                       std::to_string(cars.size()) + " car slots)");
  return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Health and coins

void GameManager::UpdatePlayersHealth(float health) {
  scaledValue = max != 0 ? health / max : 0;
  rawValue = health;
  if (auto* bar = playerHealthBar.Get()) bar->SetFillAmount(scaledValue);
}

void GameManager::UpdateCash(int addScore) {
  auto& store = engine().store();
  store.SetInt("Coins", store.GetInt("Coins") + addScore);
  totalCoins = store.GetInt("Coins");
  ShowCoins();
}

void GameManager::ShowCoins() { SetText(coinsText, std::to_string(totalCoins)); }

// ---------------------------------------------------------------------------------------------------
// Buttons

void GameManager::OK() {
  // The briefing has been read: it goes, and the mode's spawning starts.
  Show(messagePanel, false);
  if (mode == "CareerMode") {
    if (LevelManager::instance) LevelManager::instance->SpawnAi();
  } else if (mode == "TDMMode") {
    if (TDMMode::instance) TDMMode::instance->OK();
  }
}

void GameManager::PauseBtnFunc() {
  engine().time().timeScale = 0;
  engine().audio().pause = true;  // sounds hold where they are and go on at resume
  Show(pauseBtn, false);
  Show(pausePanel, true);
  ShowInterstitial(engine());
}

void GameManager::ResumeBtnFunc() {
  engine().time().timeScale = 1;
  engine().audio().pause = false;
  Show(pauseBtn, true);
  Show(pausePanel, false);
}

void GameManager::MainMenuBtnFunc() { engine().LoadScene("MainMenu"); }

void GameManager::RetryBtnFunc() { engine().LoadScene(engine().activeSceneName()); }

void GameManager::NextBtnFunc() {
  auto& store = engine().store();
  int level = store.GetInt("ActiveLevel");
  store.SetInt("ActiveLevel", level > 13 ? 1 : level + 1);
  engine().LoadScene("GamePlay");
}

void GameManager::SceneToLoadBtn(const std::string& sceneNameToLoad) { engine().LoadScene(sceneNameToLoad); }

void GameManager::RateUs() {
  engine().application().OpenURL(storeAddress + "/store/apps/details?id=" + engine().application().identifier);
}

void GameManager::ShootLeft() { engine().log().Info("shoot"); }

// ---------------------------------------------------------------------------------------------------
// Results

void GameManager::levelCompleteChechFunc() {
  Show(pauseBtn, false);
  Invoke("LevelCompleteFunc", 2);
}

void GameManager::LevelCompleteFunc() {
  ShowLevelComplete();
  engine().log().Info("Print Show complete ad");
  ShowInterstitial(engine());
  OneParamAnalyticsFunc(engine(), "LevelComplete", "ModeName", "CareerMode");
}

void GameManager::ShowLevelComplete() {
  if (auto* career = LevelManager::instance.Get()) {
    SetText(headShotText, std::to_string(career->noOfHeadShotKilled));
    SetText(levelCompletedTotalKill, std::to_string(career->noOfKilledEnemies));
  }
  Show(careerMode_completePanel, true);
  auto& store = engine().store();
  int unlocked = store.GetInt("UnlockedLevel");
  if (unlocked <= 14 && store.GetInt("ActiveLevel") <= 14) store.SetInt("UnlockedLevel", unlocked + 1);
}

void GameManager::LevelFailChechFunc() {
  Show(pauseBtn, false);
  Invoke("LevelFailedFunc", 0.25);
}

void GameManager::LevelFailedFunc() {
  Show(careerMode_failPanel, true);
  engine().log().Info("Print Show failed ad");
  ShowInterstitial(engine());
  OneParamAnalyticsFunc(engine(), "LevelFailed", "ModeName", "CareerMode");
}

void GameManager::TimeUpFunc() {
  if (auto* free = FreeModeManager::instance.Get()) {
    SetText(timeUpPanelheadShotText, std::to_string(free->noOfHeadShotKilled));
    SetText(timeUpTotalKilledText, std::to_string(free->noOfKilledEnemies));
  }
  SetText(timeUpTotalEarningsText, std::to_string(engine().store().GetInt("Coins")));
  Show(timeUpPanel, true);
  Show(completeCam, true);
  engine().log().Info("Time up");
  ShowInterstitial(engine());
  OneParamAnalyticsFunc(engine(), "TimeUp", "ModeName", "FreeMode");
}

void GameManager::TDM_Win_Loss(const std::string& winnerName) {
  if (auto* tdm = TDMMode::instance.Get()) {
    SetText(win_LossPanel_PlayerScoreText, std::to_string(tdm->player_friendsScore));
    SetText(win_LossPanel_EnemyScoreText, std::to_string(tdm->enemyScore));
  }
  SetText(win_LossPanel_CoinsText, std::to_string(engine().store().GetInt("Coins")));
  if (winnerName == "Player")
    Show(youWin, true);
  else if (winnerName == "Enemy")
    Show(youLose, true);
  Show(win_LossPanel, true);
  ShowInterstitial(engine());
  OneParamAnalyticsFunc(engine(), "WinLoss", "ModeName", "TDM");
}

void GameManager::Revive() {
  auto* fpsPlayer = playerInner ? playerInner->GetComponent<fps::FPSPlayer>() : nullptr;
  if (mode == "CareerMode") {
    Show(careerMode_failPanel, false);
  } else if (mode == "FreeMode") {
    if (auto* free = FreeModeManager::instance.Get()) free->timeUp = false;
    Show(playerDiePanel, false);
  } else {
    return;  // the team match revives the player by itself
  }
  float hitPoints = playersFullHealth;
  if (fpsPlayer) {
    fpsPlayer->hitPoints = playersFullHealth;
    hitPoints = fpsPlayer->hitPoints;
  }

  // The restart, in this order.
  UpdatePlayersHealth(hitPoints);
  Show(player, true);
  if (auto* script = PlayerScript::instance.Get()) script->RestartCharacter();
  Show(control, true);
  Show(completeCam, false);

  if (mode == "FreeMode") {
    if (auto* free = FreeModeManager::instance.Get())
      for (const auto& animal : free->spawnedEnemies)
        if (auto* npc = animal ? animal->GetComponent<fps::Npc>() : nullptr) npc->followPlayer = true;
  }
}

void GameManager::SkipLevel() {
  if (mode != "CareerMode") {
    engine().log().Info("SkipLevel outside career mode: nothing to skip");
    return;
  }
  // A rewarded video paid for the level: count it as completed now, with no second ad and no
  // "LevelComplete" event (the player did not complete it).
  CancelInvoke("LevelFailedFunc");
  CancelInvoke("LevelCompleteFunc");
  Show(careerMode_failPanel, false);
  Show(pauseBtn, false);
  ShowLevelComplete();
}

// ---------------------------------------------------------------------------------------------------
// Cars

void GameManager::PlayFade() {
  Show(fadeoutPanel, false);
  Show(fadeoutPanel, true);
}

void GameManager::SitInCar() {
  GameObject* car = SelectedCar();
  if (!car) return;
  auto* controller = car->GetComponent<vehicle::CarController>();
  if (auto* camera = carCamera ? carCamera->GetComponent<vehicle::CarCamera>() : nullptr) camera->SetTarget(controller);
  if (auto* body = car->GetComponent<engine::PhysicsBody>()) body->isKinematic = false;
  Show(carCamera, true);
  Show(carControls, true);
  Show(player, false);
  Show(control, false);
  PlayFade();
  if (auto* minimap = map.Get()) minimap->SetTarget(car);
  if (auto* seat = car->GetComponent<SitInAndOut>()) seat->SitIn();
  if (auto* set = weapons.Get()) set->Driving();
  auto* vehicles = vehicle::VehicleManager::Find(engine());
  if (auto* active = vehicles ? vehicles->activePlayerVehicle.Get() : nullptr) active->ToggleEngine();
}

void GameManager::OutInCar() {
  GameObject* car = SelectedCar();
  if (!car) return;
  Show(carCamera, false);
  Show(carControls, false);
  if (player && playerPosition) player->transform().SetPosition(playerPosition->transform().position());
  if (auto* minimap = map.Get()) minimap->SetTarget(playerInner.Get());
  if (playerInner) playerInner->transform().SetLocalPosition({});
  Show(player, true);
  Show(control, true);
  PlayFade();
  if (auto* body = car->GetComponent<engine::PhysicsBody>()) body->isKinematic = true;
  if (auto* seat = car->GetComponent<SitInAndOut>()) seat->SitOut();
  auto* vehicles = vehicle::VehicleManager::Find(engine());
  if (auto* active = vehicles ? vehicles->activePlayerVehicle.Get() : nullptr) active->ToggleEngine();
}

// ---------------------------------------------------------------------------------------------------
// Kill popups

void GameManager::SpawnScore() {
  if (!scoreText3d) {
    engine().log().Error("GameManager: no popup template; kill popups are off");
    return;
  }
  for (int i = 0; i < kPopupPoolSize; ++i)
    scoreText3dList.emplace_back(&engine().Instantiate(*scoreText3d, &gameObject()));
}

void GameManager::ScoreFloat(engine::Vec3 pos, const std::string& scoreText, int coins) {
  GameObject* chosen = nullptr;
  for (const auto& popup : scoreText3dList) {
    auto* move = popup ? popup->GetComponent<ScoreMove>() : nullptr;
    if (move && !move->inUse) {
      chosen = popup.Get();
      break;
    }
  }
  bool reuse = false;
  if (!chosen) {
    // Every popup shows: the last one is cut short and shows the new kill instead.
    for (auto it = scoreText3dList.rbegin(); it != scoreText3dList.rend() && !chosen; ++it) chosen = it->Get();
    reuse = true;
  }
  if (!chosen) return;  // no pool: nothing shown, nothing credited

  if (reuse) chosen->SetActive(false);
  if (auto* text = chosen->GetComponentInChildren<engine::TextMesh>(true)) text->text = scoreText;
  chosen->transform().SetPosition(pos);
  chosen->SetActive(true);
  auto& store = engine().store();
  store.SetInt("Coins", store.GetInt("Coins") + coins);
}

}  // namespace game
