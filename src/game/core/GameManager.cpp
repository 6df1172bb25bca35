/*
 * Carries one match from scene creation to its result and on to the next scene. Awake reads the
 * stored mode, coins and health; Update only hides or restores the map and the pause button. Steps
 * that differ by mode go through LiveMode(), which may be null, so each use checks it first.
 * Endings pass through DecideResult, whose decidedResult string makes the first ending win; Revive
 * clears it and SkipLevel overwrites it. Coins live in the store, and totalCoins is a copy for the
 * label.
 */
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
#include "game/core/StoredKeys.h"
#include "packages/creature/AnimalAI.h"
#include "packages/fps/FPSPlayer.h"
#include "packages/fps/Npc.h"
#include "packages/fps/WeaponSet.h"
#include "packages/minimap/Minimap.h"
#include "packages/vehicle/CarCamera.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/VehicleManager.h"

namespace game {

using engine::GameObject;

// Both statics outlive a scene: OnDestroy resets the instance if it is this object, and Awake
// overwrites the mode.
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
  // mode is static and so has no pointer to member; its entry is a lambda that ignores the object
  // it is given.
  static const engine::FieldTable table = engine::MakeFields<GameManager>({
      {"totalCoins", &GameManager::totalCoins},
      {"playersFullHealth", &GameManager::playersFullHealth},
      {"max", &GameManager::max},
      {"rawValue", &GameManager::rawValue},
      {"scaledValue", &GameManager::scaledValue},
      {"mode", [](const GameManager&) -> engine::FieldValue { return GameManager::mode; }},
      {"decidedResult", &GameManager::decidedResult},
      {"failReason", &GameManager::failReason},
  });
  return table;
}

namespace {

// An unset reference is skipped silently here and in SetText, which is what lets a scene leave out
// optional panels and labels.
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
  // Read before EnableMode, which writes this name to the log.
  mode = engine().store().GetString(keys::SelectedMode);
  EnableMode();

  totalCoins = engine().store().GetInt(keys::Coins);
  ShowCoins();

  auto& store = engine().store();
  // With no health stored yet, the player gets 100 and that value is written back, so later
  // matches find the key.
  if (store.HasKey(keys::PlayerHealth)) {
    playersFullHealth = store.GetFloat(keys::PlayerHealth);
  } else {
    playersFullHealth = 100;
    store.SetFloat(keys::PlayerHealth, 100);
  }

  float hitPoints = playersFullHealth;
  if (auto* fpsPlayer = playerInner ? playerInner->GetComponent<fps::FPSPlayer>() : nullptr) {
    fpsPlayer->hitPoints = playersFullHealth;
    hitPoints = fpsPlayer->hitPoints;
  }
  // Must be set before UpdatePlayersHealth, which divides by it. With a stored health of 80, max
  // becomes 80 and the bar starts full at 80 / 80 = 1.
  max = hitPoints;
  UpdatePlayersHealth(hitPoints);

  StartCoroutine(WiatStart());
  InstallKillHooks(*this);
}

void GameManager::Start() {
  Show(carControls, false);
  Show(carCamera, false);
  // Read again so that a balance changed since Awake shows on the label.
  totalCoins = engine().store().GetInt(keys::Coins);
  ShowCoins();
}

void GameManager::OnDestroy() {
  // The pool and the statics belong to this scene; the next scene's controller takes over.
  if (instance == this) instance.Reset();
  // The match's pause ends with it: whatever comes next has its sound.
  engine().audio().pause = false;
}

void GameManager::Update() {
  // The black fade and the result panels cover the screen; the map and the pause button would draw on top.
  auto* fade = fadeoutPanel ? fadeoutPanel->GetComponent<engine::Image>() : nullptr;
  // A fade panel left active counts as covering only while its image still has some alpha, so the
  // map comes back when the fade has run out.
  const bool fading = fade && fadeoutPanel->activeInHierarchy() && fade->color.a > 0;
  const bool covered = fading || ResultDecided();
  // The map and the button are written only when the answer changes. In between, PauseBtnFunc and
  // ResumeBtnFunc can switch the pause button without this step undoing it in the next frame.
  if (covered == hudCovered_) return;
  hudCovered_ = covered;
  if (auto* minimap = map.Get()) minimap->gameObject().SetActive(!covered);
  // When the cover goes while the pause panel is open, the map returns but the pause button stays
  // hidden until ResumeBtnFunc shows it.
  const bool paused = pausePanel && pausePanel->activeSelf();
  Show(pauseBtn, !covered && !paused);
}

void GameManager::ShowModeObjects(const Object& root, const std::vector<Object>& hudPieces) {
  Show(root, true);
  for (const auto& o : hudPieces) Show(o, true);
}

void GameManager::EnableMode() {
  engine().log().Info("Mode is " + mode);
  // An unknown name switches on no mode; the popups still come.
  if (MatchMode* live = LiveMode()) live->ShowMode(*this);
  SpawnScore();
}

engine::Routine GameManager::WiatStart() {
  co_await engine::WaitForSeconds(1);
  GameObject* car = SelectedCar();
  if (!car) co_return;
  car->SetActive(true);
  // OutInCar puts the player at this child. It stays as the scene set it until this routine has
  // run, and also when the car has no children.
  if (!car->children().empty()) playerPosition = car->children().front().get();
}

GameObject* GameManager::SelectedCar() {
  // The stored number is checked against the slots before use: with three cars, 0 to 2 are
  // accepted if the slot is filled, while -1 or 3 gives the error line and null. The callers all
  // give up on null.
  int selected = engine().store().GetInt(keys::SelectedCar);
  if (selected >= 0 && selected < static_cast<int>(cars.size()) && cars[selected]) return cars[selected].Get();
  engine().log().Error("GameManager: no car for SelectedCar " + std::to_string(selected) + " (" +
                       std::to_string(cars.size()) + " car slots)");
  return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Health and coins

void GameManager::UpdatePlayersHealth(float health) {
  // The bar takes a fraction: health 30 with max 120 fills 0.25 of it. A max of 0 gives an empty
  // bar instead of a division by zero.
  scaledValue = max != 0 ? health / max : 0;
  rawValue = health;
  if (auto* bar = playerHealthBar.Get()) bar->SetFillAmount(scaledValue);
}

void GameManager::UpdateCash(int addScore) {
  auto& store = engine().store();
  store.SetInt(keys::Coins, store.GetInt(keys::Coins) + addScore);
  // Taken from the store rather than added to the old totalCoins, so the label also catches up
  // with coins that ScoreFloat has put in the store alone.
  totalCoins = store.GetInt(keys::Coins);
  ShowCoins();
}

void GameManager::ShowCoins() { SetText(coinsText, std::to_string(totalCoins)); }

// ---------------------------------------------------------------------------------------------------
// Buttons

void GameManager::OK() {
  // The briefing has been read: it goes, and the mode's spawning starts.
  Show(messagePanel, false);
  if (MatchMode* live = LiveMode()) live->OK();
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

// ActiveLevel is left as it is, so the reloaded scene finds the same level number.
void GameManager::RetryBtnFunc() { engine().LoadScene(engine().activeSceneName()); }

void GameManager::NextBtnFunc() {
  auto& store = engine().store();
  // Level numbers run from 0 to levelCount - 1. With levelCount 10, level 8 leads to 9, and 9
  // leads to 1 because 10 is not below the count.
  int level = store.GetInt(keys::ActiveLevel);
  // After the last level the career starts again at 1, not at the tutorial level 0.
  store.SetInt(keys::ActiveLevel, level + 1 < levelCount ? level + 1 : 1);
  engine().LoadScene("GamePlay");
}

void GameManager::SceneToLoadBtn(const std::string& sceneNameToLoad) { engine().LoadScene(sceneNameToLoad); }

void GameManager::RateUs() {
  engine().application().OpenURL(storeAddress + "/store/apps/details?id=" + engine().application().identifier);
}

void GameManager::ShootLeft() { engine().log().Info("shoot"); }

// ---------------------------------------------------------------------------------------------------
// Results

bool GameManager::DecideResult(const std::string& result) {
  // The same result asked for again returns true without repeating the sound or the stop below.
  // The delayed endings rely on this: levelCompleteChechFunc decides, and two seconds later
  // LevelCompleteFunc passes the same check, while a fail arriving in between gets false.
  if (!decidedResult.empty()) return decidedResult == result;
  decidedResult = result;
  engine().log().Info("Result: " + result);
  namedSounds.Sound("GameEndSound");
  StopAttackers();
  return true;
}

void GameManager::StopAttackers() {
  // Only NPCs outside faction 1 lose their followPlayer flag, and only animals that are hostile
  // now are calmed. This is a single sweep at the moment of the result, not a lasting state.
  for (fps::Npc* npc : engine().FindObjectsOfType<fps::Npc>())
    if (npc->faction != 1) npc->followPlayer = false;
  for (creature::AnimalAI* ai : engine().FindObjectsOfType<creature::AnimalAI>())
    if (ai->isHostile()) ai->Calm();
}

void GameManager::levelCompleteChechFunc() {
  if (!DecideResult("level complete")) return;
  Show(pauseBtn, false);
  // The result holds from the check above, so nothing else can end the match during the two
  // seconds before the panel.
  Invoke("LevelCompleteFunc", 2);
}

void GameManager::LevelCompleteFunc() {
  // Checked again because this can also be called directly, without levelCompleteChechFunc before
  // it.
  if (!DecideResult("level complete")) return;
  ShowLevelComplete();
  engine().log().Info("Print Show complete ad");
  ShowInterstitial(engine());
  OneParamAnalyticsFunc(engine(), "LevelComplete", "ModeName", "CareerMode");
}

void GameManager::ShowLevelComplete() {
  if (MatchMode* live = LiveMode()) {
    const MatchFigures figures = live->Figures();
    SetText(headShotText, std::to_string(figures.headShots));
    SetText(levelCompletedTotalKill, std::to_string(figures.kills));
  }
  Show(careerMode_completePanel, true);
  auto& store = engine().store();
  // The unlock stops at levelCount: with 10 levels a stored 9 becomes 10 and then stays there. An
  // ActiveLevel at or past the count unlocks nothing.
  int unlocked = store.GetInt(keys::UnlockedLevel);
  if (unlocked < levelCount && store.GetInt(keys::ActiveLevel) < levelCount)
    store.SetInt(keys::UnlockedLevel, unlocked + 1);
}

void GameManager::LevelFailChechFunc() {
  if (!DecideResult("level failed")) return;
  // A fail volume says nothing of itself: the mode names a death before it fails the level.
  if (failReason.empty()) failReason = "You left the hunting area";
  Show(pauseBtn, false);
  Invoke("LevelFailedFunc", 0.25);
}

void GameManager::LevelFailedFunc() {
  // Fails if another result has replaced the fail during the quarter second since
  // LevelFailChechFunc; the panel, ad and event are then all skipped.
  if (!DecideResult("level failed")) return;
  SetText(failReasonText, failReason);
  Show(careerMode_failPanel, true);
  engine().log().Info("Print Show failed ad");
  ShowInterstitial(engine());
  OneParamAnalyticsFunc(engine(), "LevelFailed", "ModeName", "CareerMode");
}

void GameManager::TimeUpFunc() {
  if (!DecideResult("time up")) return;
  if (MatchMode* live = LiveMode()) {
    const MatchFigures figures = live->Figures();
    SetText(timeUpPanelheadShotText, std::to_string(figures.headShots));
    SetText(timeUpTotalKilledText, std::to_string(figures.kills));
  }
  // Read from the store, not from totalCoins, which lags behind because kill coins are credited to
  // the store only.
  SetText(timeUpTotalEarningsText, std::to_string(engine().store().GetInt(keys::Coins)));
  Show(timeUpPanel, true);
  Show(completeCam, true);
  engine().log().Info("Time up");
  ShowInterstitial(engine());
  OneParamAnalyticsFunc(engine(), "TimeUp", "ModeName", "FreeMode");
}

void GameManager::TDM_Win_Loss(const std::string& winnerName) {
  // Any name other than "Player" is decided as "lost", but the lose banner below needs exactly
  // "Enemy"; another name shows the panel with neither banner.
  if (!DecideResult(winnerName == "Player" ? "won" : "lost")) return;
  if (MatchMode* live = LiveMode()) {
    const MatchFigures figures = live->Figures();
    SetText(win_LossPanel_PlayerScoreText, std::to_string(figures.kills));
    SetText(win_LossPanel_EnemyScoreText, std::to_string(figures.enemyScore));
  }
  SetText(win_LossPanel_CoinsText, std::to_string(engine().store().GetInt(keys::Coins)));
  if (winnerName == "Player")
    Show(youWin, true);
  else if (winnerName == "Enemy")
    Show(youLose, true);
  Show(win_LossPanel, true);
  ShowInterstitial(engine());
  OneParamAnalyticsFunc(engine(), "WinLoss", "ModeName", "TDM");
}

void GameManager::Revive() {
  // The team match revives the player by itself; with no mode there is no one to revive.
  MatchMode* live = LiveMode();
  // A completed level or a finished team match is not taken back by a revive.
  if (decidedResult == "level complete" || decidedResult == "won" || decidedResult == "lost") return;
  // The mode can refuse. On false this method leaves the result, the fail reason and the health as
  // they were.
  if (!live || !live->PrepareRevive(*this)) return;
  // From here ResultDecided is false again, so DecideResult accepts a new ending and Update brings
  // the map and pause button back once no fade covers the screen.
  decidedResult.clear();
  failReason.clear();
  auto* fpsPlayer = playerInner ? playerInner->GetComponent<fps::FPSPlayer>() : nullptr;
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
  // Comes last, so the mode finishes with the result cleared, health restored and the player and
  // controls switched on.
  live->FinishRevive(*this);
}

void GameManager::SkipLevel() {
  if (MatchMode* live = LiveMode(); !live || !live->PlaysLevels()) {
    engine().log().Info("SkipLevel outside career mode: nothing to skip");
    return;
  }
  // A rewarded video paid for the level: count it as completed now, with no second ad and no
  // "LevelComplete" event (the player did not complete it).
  CancelInvoke("LevelFailedFunc");
  // A pending LevelCompleteFunc would pass DecideResult, since the result set below is the same
  // one. It would then run ShowLevelComplete a second time, unlocking one more level, and add the
  // ad and the event.
  CancelInvoke("LevelCompleteFunc");
  // Assigned directly because DecideResult returns false when a different result, such as "level
  // failed", already holds.
  decidedResult = "level complete";  // paid for: it replaces a fail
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
  // A kinematic body does not answer to forces, so the car needs this off to drive. OutInCar turns
  // it on again and the empty car stays put.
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
  // This is a toggle, not a switch to "on". SitInCar and OutInCar have to alternate, or a repeated
  // call flips the engine to the wrong state.
  if (auto* active = vehicles ? vehicles->activePlayerVehicle.Get() : nullptr) active->ToggleEngine();
}

void GameManager::OutInCar() {
  GameObject* car = SelectedCar();
  if (!car) return;
  Show(carCamera, false);
  Show(carControls, false);
  // The player is moved while still hidden and shown only afterwards. Without a playerPosition the
  // root stays where it was when the player got in.
  if (player && playerPosition) player->transform().SetPosition(playerPosition->transform().position());
  if (auto* minimap = map.Get()) minimap->SetTarget(playerInner.Get());
  // Clears whatever offset the inner object had from its parent, so that it does not end up beside
  // the exit spot.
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
  // Without a template the pool stays empty, and ScoreFloat then returns before its coin step, so
  // kills pay nothing through it either.
  if (!scoreText3d) {
    engine().log().Error("GameManager: no popup template; kill popups are off");
    return;
  }
  for (int i = 0; i < kPopupPoolSize; ++i)
    scoreText3dList.emplace_back(&engine().Instantiate(*scoreText3d, &gameObject()));
}

void GameManager::ScoreFloat(engine::Vec3 pos, const std::string& scoreText, int coins) {
  GameObject* chosen = nullptr;
  // Takes the first popup whose ScoreMove is not in use; entries that are gone or have no
  // ScoreMove are passed over.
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
    // Example: with all six popups busy, a seventh kill takes over index 5, and an eighth arriving
    // while they are still busy takes index 5 again.
    reuse = true;
  }
  if (!chosen) return;  // no pool: nothing shown, nothing credited

  // Switched off first, so the text and place change while it is hidden and SetActive(true) below
  // is a real activation; on an object already active it would change nothing.
  if (reuse) chosen->SetActive(false);
  if (auto* text = chosen->GetComponentInChildren<engine::TextMesh>(true)) text->text = scoreText;
  chosen->transform().SetPosition(pos);
  chosen->SetActive(true);
  auto& store = engine().store();
  // coinsText is not refreshed here; the new balance reaches the label with the next UpdateCash.
  store.SetInt(keys::Coins, store.GetInt(keys::Coins) + coins);
}

// A kill worth 50 shows "+50" and adds 50, so the text and the payment come from the same number.
void GameManager::PayKill(engine::Vec3 where, int coins) { ScoreFloat(where, "+" + std::to_string(coins), coins); }

}  // namespace game
