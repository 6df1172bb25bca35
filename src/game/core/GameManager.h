#pragma once
// The match controller: the hub of a match in the gameplay scene. Switches on the chosen mode and routes
// every mode-dependent step to its controller, keeps the player's hit points and health bar, the coin
// label, the pause panel and every result panel, and owns the pool of kill popups.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/MatchMode.h"
#include "game/core/NamedSounds.h"

namespace engine {
class Text;
class Image;
}  // namespace engine
namespace fps {
class WeaponSet;
class NpcRegistry;
}  // namespace fps
namespace minimap {
class Minimap;
}

namespace game {

class GameManager : public engine::Component {
  HG_COMPONENT(GameManager)
  HG_FIELDS

  template <class T>
  using Ref = engine::Ref<T>;
  using Object = Ref<engine::GameObject>;
  using Label = Ref<engine::Text>;

  static Ref<GameManager> instance;
  /// "CareerMode", "FreeMode" or "TDMMode", from "SelectedMode" when the scene is created. Stored and
  /// shown only: what differs by mode goes through `liveMode`.
  static std::string mode;

  // Numbers.
  float playersFullHealth = 100;
  float max = 100;  // hit points at scene creation; divisor of the health bar
  float rawValue = 0;
  float scaledValue = 0;
  int totalCoins = 0;

  // Scene fields: set by the scene builder before Awake.
  /// The controller of the mode "SelectedMode" names, chosen by the scene builder; null when the name
  /// is no mode's, and then nothing mode-dependent happens.
  Ref<MatchMode> liveMode;
  /// Every mode controller the scene holds, the live one among them; the others stay switched off.
  std::vector<Ref<MatchMode>> modes;
  /// The number of career levels in the content: the next button and the unlock stop at the last one.
  int levelCount = 0;
  Label coinsText;
  Object player, playerInner, control;
  Ref<engine::Image> playerHealthBar;
  Object pauseBtn, pausePanel;
  Object messagePanel;
  Label messageText;

  Object Levels_CareerModeObj;
  std::vector<Object> careerModeUiStuff;
  Label levelNoText, careerMode_killedNoText;
  Object careerMode_completePanel;
  Label headShotText, levelCompletedTotalKill;
  Object careerMode_failPanel;
  /// The fail panel's line that says why the level failed; optional.
  Label failReasonText;

  Object freeModeObj;
  std::vector<Object> freeModeUiStuff;
  Label freeMode_killedNoText;
  Object timeUpPanel;
  Label timeUpPanelheadShotText, timeUpTotalKilledText, timeUpTotalEarningsText;
  Object completeCam;
  Object playerDiePanel;
  /// The death panel's figures; optional.
  Label diePanelKillsText, diePanelHeadShotText, diePanelCoinsText;

  Object tdmModeObj;
  std::vector<Object> tdmModeUIStuff;
  Label playerScoreText, enemyScoreText;
  Object win_LossPanel, youWin, youLose;
  Label win_LossPanel_PlayerScoreText, win_LossPanel_EnemyScoreText, win_LossPanel_CoinsText;

  std::vector<Object> cars;
  /// Where the player is put on leaving the car; the first child of the selected car once it is shown.
  Object playerPosition;
  Object sitInButton, carCamera, carControls, fadeoutPanel;
  Ref<minimap::Minimap> map;

  engine::PrefabRef scoreText3d;
  std::vector<Object> scoreText3dList;

  Ref<fps::WeaponSet> weapons;
  Object playerCam;
  Ref<fps::NpcRegistry> registry;
  /// The scene's player of the named sounds (head shot, hits, the end of the match).
  NamedSounds namedSounds;

  /// The match's result once one is decided: "level complete", "level failed", "time up", "died", "won" or
  /// "lost"; empty while the hunt is on. The first result decided holds: no other can be decided over it,
  /// kills stop counting and the player can no longer be hurt, until a revive takes a fail or a death back.
  std::string decidedResult;
  /// Why the level failed ("Killed by a Grey Wolf", "You left the hunting area"); empty until it has. The
  /// mode sets it before the fail; a fail volume leaves it empty and gets the left-the-area text.
  std::string failReason;

  /// How far a gunshot is heard by the animals, metres; the career levels set their own.
  float shotLoudness = 45;

  /// The app store's address for RateUs (scheme and host); the page is "/store/apps/details?id=<app id>".
  std::string storeAddress = "https://apps.store.example";

  /// Decides the match's result: true when it is decided now or was already decided as the same result,
  /// false when another result holds.
  bool DecideResult(const std::string& result);
  bool ResultDecided() const { return !decidedResult.empty(); }

  // Operations (see the table in GameManager.cpp).
  void EnableMode();
  void UpdatePlayersHealth(float health);
  void UpdateCash(int addScore);
  void OK();
  void PauseBtnFunc();
  void ResumeBtnFunc();
  void MainMenuBtnFunc();
  void RetryBtnFunc();
  void NextBtnFunc();
  void SceneToLoadBtn(const std::string& sceneNameToLoad);
  void RateUs();
  void ShootLeft();
  void levelCompleteChechFunc();
  void LevelCompleteFunc();
  void LevelFailChechFunc();
  void LevelFailedFunc();
  void TimeUpFunc();
  void TDM_Win_Loss(const std::string& winnerName);
  void Revive();
  /// The "SkipLevel" reward: in career mode the level counts as completed at once (the next level
  /// unlocks and the complete panel offers Next); elsewhere nothing happens.
  void SkipLevel();
  /// Hands the player over to the selected car (the enter control), and back (the exit control).
  void SitInCar();
  void OutInCar();

  /// Creates the pool of six popups under this object (once per scene).
  void SpawnScore();
  /// Shows a kill popup at pos with the text and adds the coins to "Coins" (only to the store).
  void ScoreFloat(engine::Vec3 pos, const std::string& scoreText, int coins);
  /// The popup and coins of one kill: "+" and the value.
  void PayKill(engine::Vec3 where, int coins);

  /// The mode controller running this match, or null.
  MatchMode* LiveMode() const { return liveMode.Get(); }
  /// Shows a mode's root object, then its HUD pieces in order (for the modes' ShowMode).
  static void ShowModeObjects(const Object& root, const std::vector<Object>& hudPieces);

  /// The vehicle wait routine: one second after creation, shows the selected car.
  engine::Routine WiatStart();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;

  static constexpr int kPopupPoolSize = 6;

 private:
  /// The complete panel, its labels and the unlock (shared by the completion and the skip).
  void ShowLevelComplete();
  void ShowCoins();
  /// The selected car, or null (with an error line) when "SelectedCar" has no car slot.
  engine::GameObject* SelectedCar();
  /// Hides and shows the fade again so it plays from the start.
  void PlayFade();
  /// Ends every attack on the player once a result holds.
  void StopAttackers();
  /// The map and the pause button are hidden while the black fade or a result panel covers the screen.
  bool hudCovered_ = false;
};

}  // namespace game
