#include "scenes/GamePlayScene.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Engine.h"
#include "game/core/GameManager.h"
#include "game/core/ScoreMove.h"
#include "game/modes/FreeModeManager.h"
#include "game/modes/LevelManager.h"
#include "game/modes/TDMMode.h"
#include "packages/fps/FPSPlayer.h"
#include "scenes/SceneKit.h"

namespace scenes {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using game::GameManager;

namespace {

constexpr int kCarSlots = 5;
constexpr Vec2 kTop{0.5f, 1}, kTopLeft{0, 1}, kTopRight{1, 1}, kCenter{0.5f, 0.5f}, kBottomRight{1, 0};

/// The kill popup: a 3D text that rises and faces the camera; idle (switched off) until used.
engine::PrefabRef MakePopupTemplate() {
  return std::make_shared<engine::Prefab>("ScoreText3d", [](engine::Scene& scene, GameObject* parent) -> GameObject& {
    GameObject& popup = scene.CreateObject("ScoreText3d", parent);
    auto& text = popup.AddComponent<engine::TextMesh>();
    text.text = "+0";
    text.color = {1, 0.85f, 0.2f, 1};
    text.characterSize = 0.12f;
    text.fontSize = 64;
    popup.AddComponent<game::ScoreMove>().speedupMoveSpeed = 1.5f;
    popup.SetActive(false);
    return popup;
  });
}

GameObject& MakeCamera(engine::Scene& scene, const std::string& name, GameObject* parent, Vec3 position, bool active) {
  GameObject& object = scene.CreateObject(name, parent);
  object.transform().SetLocalPosition(position);
  object.AddComponent<engine::Camera>();
  object.SetActive(active);
  return object;
}

/// A result panel: a dimmed full-screen backdrop with a headline and a card for its labels and buttons.
GameObject& MakeResultPanel(GameObject& canvas, const std::string& name, const std::string& headline) {
  GameObject& panel = MakeImage(canvas, name, {kStretch, {}, {}}, colors::kDim, false);
  GameObject& card = MakeImage(panel, "Card", {kCenter, {0, 0}, {720, 460}}, colors::kPanel);
  MakeLabel(card, "Title", {kTop, {0, -50}, {640, 70}}, headline, 44);
  return panel;
}

/// The retry and main-menu buttons every result panel offers.
void AddLeaveButtons(GameObject& panel, GameManager& gm, float y) {
  GameObject& card = *panel.FindChild("Card");
  MakeButton(card, "RetryBtn", {kCenter, {-170, y}, {260, 70}}, "Retry", gm, "RetryBtnFunc");
  MakeButton(card, "MainMenuBtn", {kCenter, {170, y}, {260, 70}}, "Main Menu", gm, "MainMenuBtnFunc");
}

}  // namespace

void BuildGamePlay(engine::Scene& scene) {
  // The world. The map, the animals and the cars' bodies come with the hunt content.
  GameObject& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles({50, -30, 0});
  sun.AddComponent<engine::Light>();

  GameObject& player = scene.CreateObject("Player");
  GameObject& playerInner = scene.CreateObject("PlayerInner", &player);
  playerInner.AddComponent<fps::FPSPlayer>();
  GameObject& playerCam = MakeCamera(scene, "PlayerCamera", &playerInner, {0, 1.7f, 0}, true);
  playerCam.SetTag("MainCamera");

  GameObject& completeCam = MakeCamera(scene, "CompleteCam", nullptr, {0, 25, -30}, false);
  GameObject& carCamera = MakeCamera(scene, "CarCamera", nullptr, {0, 4, -8}, false);

  GameObject& carsRoot = scene.CreateObject("Cars");
  std::vector<engine::Ref<GameObject>> cars;
  for (int i = 0; i < kCarSlots; ++i) {
    GameObject& car = scene.CreateObject("Car" + std::to_string(i), &carsRoot);
    car.transform().SetLocalPosition({6.0f + 4.0f * static_cast<float>(i), 0, 8});
    // The first child is where the player steps out.
    scene.CreateObject("ExitPoint", &car).transform().SetLocalPosition({-2.2f, 0, 0});
    auto& body = car.AddComponent<engine::MeshRenderer>();
    body.mesh = engine::MeshKind::Box;
    body.size = {1.9f, 1.4f, 4.2f};
    car.SetActive(false);
    cars.emplace_back(car);
  }

  GameObject& modes = scene.CreateObject("Modes");
  GameObject& careerObj = scene.CreateObject("Levels_CareerModeObj", &modes);
  careerObj.AddComponent<game::LevelManager>();
  careerObj.SetActive(false);
  GameObject& freeObj = scene.CreateObject("FreeModeObj", &modes);
  freeObj.AddComponent<game::FreeModeManager>();
  freeObj.SetActive(false);
  GameObject& tdmObj = scene.CreateObject("TDMModeObj", &modes);
  tdmObj.AddComponent<game::TDMMode>();
  tdmObj.SetActive(false);

  // The match controller, created before the HUD so the buttons can bind to it; its Awake runs once the
  // whole scene is built.
  GameObject& gmObject = scene.CreateObject("GameManager");
  auto& gm = gmObject.AddComponent<GameManager>();

  // The HUD.
  GameObject& canvas = MakeCanvas(scene, "Canvas");
  GameObject& hud = MakeRect(canvas, "HUD", {kStretch, {}, {}});
  GameObject& pauseBtn =
      MakeButton(hud, "PauseBtn", {kTopRight, {-60, -60}, {90, 90}}, "II", gm, "PauseBtnFunc").gameObject();
  GameObject& healthBack = MakeImage(hud, "HealthBarBack", {kTopLeft, {190, -40}, {320, 30}}, colors::kDim);
  GameObject& healthBar = MakeImage(healthBack, "HealthBar", {kStretch, {}, {}}, {0.2f, 0.85f, 0.3f, 1});
  auto& healthFill = *healthBar.GetComponent<engine::Image>();
  healthFill.type = engine::Image::Type::Filled;
  auto& coinsText = MakeLabel(hud, "CoinsText", {kTopRight, {-250, -60}, {220, 50}}, "0", 32);
  GameObject& controls = MakeRect(hud, "Controls", {kStretch, {}, {}});

  GameObject& careerHud = MakeRect(hud, "CareerHud", {kStretch, {}, {}}, false);
  auto& levelNoText = MakeLabel(careerHud, "LevelNoText", {kTop, {0, -40}, {360, 44}}, "Level No :", 30);
  auto& careerKilled = MakeLabel(careerHud, "KilledNoText", {kTop, {0, -88}, {360, 44}}, "0/0", 30);

  GameObject& freeHud = MakeRect(hud, "FreeHud", {kStretch, {}, {}}, false);
  MakeLabel(freeHud, "TimerText", {kTop, {0, -40}, {360, 44}}, "00:00", 30);
  auto& freeKilled = MakeLabel(freeHud, "KilledNoText", {kTop, {0, -88}, {360, 44}}, "0", 30);

  GameObject& tdmHud = MakeRect(hud, "TdmHud", {kStretch, {}, {}}, false);
  auto& playerScore = MakeLabel(tdmHud, "PlayerScoreText", {kTop, {-130, -40}, {220, 44}}, "0", 34);
  auto& enemyScore = MakeLabel(tdmHud, "EnemyScoreText", {kTop, {130, -40}, {220, 44}}, "0", 34);

  GameObject& carControls = MakeRect(hud, "CarControls", {kStretch, {}, {}}, false);
  GameObject& sitInButton =
      MakeImage(hud, "SitInButton", {kBottomRight, {-320, 200}, {120, 120}}, colors::kButton, false);
  GameObject& fadeoutPanel = MakeImage(canvas, "FadeoutPanel", {kStretch, {}, {}}, colors::kDim, false);

  // The mission briefing, shown in career and team matches until OK.
  GameObject& messagePanel = MakeImage(canvas, "MessagePanel", {kCenter, {0, 0}, {760, 380}}, colors::kPanel, false);
  auto& messageText = MakeLabel(messagePanel, "MessageText", {kCenter, {0, 50}, {680, 200}}, "", 30);
  MakeButton(messagePanel, "OKBtn", {kCenter, {0, -120}, {240, 70}}, "OK", gm, "OK");

  GameObject& pausePanel = MakeResultPanel(canvas, "PausePanel", "Paused");
  MakeButton(*pausePanel.FindChild("Card"), "ResumeBtn", {kCenter, {0, 40}, {300, 70}}, "Resume", gm, "ResumeBtnFunc");
  AddLeaveButtons(pausePanel, gm, -90);

  GameObject& completePanel = MakeResultPanel(canvas, "CompletePanel", "Level Complete");
  GameObject& completeCard = *completePanel.FindChild("Card");
  auto& headShotText = MakeLabel(completeCard, "HeadShotText", {kCenter, {120, 70}, {200, 44}}, "0");
  MakeLabel(completeCard, "HeadShotCaption", {kCenter, {-120, 70}, {260, 44}}, "Head shots");
  auto& totalKill = MakeLabel(completeCard, "TotalKillText", {kCenter, {120, 20}, {200, 44}}, "0");
  MakeLabel(completeCard, "TotalKillCaption", {kCenter, {-120, 20}, {260, 44}}, "Kills");
  MakeButton(completeCard, "NextBtn", {kCenter, {0, -70}, {300, 70}}, "Next", gm, "NextBtnFunc");
  MakeButton(completeCard, "MainMenuBtn", {kCenter, {-170, -160}, {260, 60}}, "Main Menu", gm, "MainMenuBtnFunc");
  MakeButton(completeCard, "RateBtn", {kCenter, {170, -160}, {260, 60}}, "Rate Us", gm, "RateUs");

  GameObject& failPanel = MakeResultPanel(canvas, "FailPanel", "Level Failed");
  AddLeaveButtons(failPanel, gm, -90);

  GameObject& timeUpPanel = MakeResultPanel(canvas, "TimeUpPanel", "Time Up");
  GameObject& timeUpCard = *timeUpPanel.FindChild("Card");
  MakeLabel(timeUpCard, "HeadShotCaption", {kCenter, {-120, 80}, {260, 44}}, "Head shots");
  auto& timeUpHeadShots = MakeLabel(timeUpCard, "HeadShotText", {kCenter, {120, 80}, {200, 44}}, "0");
  MakeLabel(timeUpCard, "TotalKilledCaption", {kCenter, {-120, 30}, {260, 44}}, "Kills");
  auto& timeUpKills = MakeLabel(timeUpCard, "TotalKilledText", {kCenter, {120, 30}, {200, 44}}, "0");
  MakeLabel(timeUpCard, "TotalEarningsCaption", {kCenter, {-120, -20}, {260, 44}}, "Coins");
  auto& timeUpEarnings = MakeLabel(timeUpCard, "TotalEarningsText", {kCenter, {120, -20}, {200, 44}}, "0");
  AddLeaveButtons(timeUpPanel, gm, -130);

  GameObject& diePanel = MakeResultPanel(canvas, "PlayerDiePanel", "You Died");
  AddLeaveButtons(diePanel, gm, -90);

  GameObject& winLossPanel = MakeResultPanel(canvas, "WinLossPanel", "");
  GameObject& winLossCard = *winLossPanel.FindChild("Card");
  MakeLabel(winLossCard, "YouWin", {kTop, {0, -50}, {640, 70}}, "You Win", 44).gameObject().SetActive(false);
  MakeLabel(winLossCard, "YouLose", {kTop, {0, -50}, {640, 70}}, "You Lose", 44).gameObject().SetActive(false);
  auto& wlPlayer = MakeLabel(winLossCard, "PlayerScoreText", {kCenter, {-120, 40}, {200, 60}}, "0", 40);
  auto& wlEnemy = MakeLabel(winLossCard, "EnemyScoreText", {kCenter, {120, 40}, {200, 60}}, "0", 40);
  auto& wlCoins = MakeLabel(winLossCard, "CoinsText", {kCenter, {0, -30}, {300, 44}}, "0");
  AddLeaveButtons(winLossPanel, gm, -130);

  // The match controller's scene fields.
  gm.coinsText = &coinsText;
  gm.player = &player;
  gm.playerInner = &playerInner;
  gm.control = &controls;
  gm.playerHealthBar = &healthFill;
  gm.pauseBtn = &pauseBtn;
  gm.pausePanel = &pausePanel;
  gm.messagePanel = &messagePanel;
  gm.messageText = &messageText;
  gm.Levels_CareerModeObj = &careerObj;
  gm.careerModeUiStuff = {&careerHud, &messagePanel};
  gm.levelNoText = &levelNoText;
  gm.careerMode_killedNoText = &careerKilled;
  gm.careerMode_completePanel = &completePanel;
  gm.headShotText = &headShotText;
  gm.levelCompletedTotalKill = &totalKill;
  gm.careerMode_failPanel = &failPanel;
  gm.freeModeObj = &freeObj;
  gm.freeModeUiStuff = {&freeHud};
  gm.freeMode_killedNoText = &freeKilled;
  gm.timeUpPanel = &timeUpPanel;
  gm.timeUpPanelheadShotText = &timeUpHeadShots;
  gm.timeUpTotalKilledText = &timeUpKills;
  gm.timeUpTotalEarningsText = &timeUpEarnings;
  gm.completeCam = &completeCam;
  gm.playerDiePanel = &diePanel;
  gm.tdmModeObj = &tdmObj;
  gm.tdmModeUIStuff = {&tdmHud, &messagePanel};
  gm.playerScoreText = &playerScore;
  gm.enemyScoreText = &enemyScore;
  gm.win_LossPanel = &winLossPanel;
  gm.youWin = winLossCard.FindChild("YouWin");
  gm.youLose = winLossCard.FindChild("YouLose");
  gm.win_LossPanel_PlayerScoreText = &wlPlayer;
  gm.win_LossPanel_EnemyScoreText = &wlEnemy;
  gm.win_LossPanel_CoinsText = &wlCoins;
  gm.cars = cars;
  gm.playerPosition = &player;  // until the selected car is shown
  gm.sitInButton = &sitInButton;
  gm.carCamera = &carCamera;
  gm.carControls = &carControls;
  gm.fadeoutPanel = &fadeoutPanel;
  gm.scoreText3d = MakePopupTemplate();
  gm.playerCam = &playerCam;
}

}  // namespace scenes
