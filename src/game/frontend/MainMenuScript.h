#pragma once
// The menu scene's one controller: opens the menu (balance, first-run set-up or the daily check), leads
// the player through the mode, level and time screens to the weapon shop and the car shop, and hands the
// choices over to "GamePlay" through the store.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class SoundsManager;

/// A level button's look: the sprite and tint put on its picture.
struct ButtonPicture {
  std::string sprite = "button";
  engine::Color color = engine::Color::White();
};

class MainMenuScript : public engine::Component {
  HG_COMPONENT(MainMenuScript)
  HG_FIELDS

  static engine::Ref<MainMenuScript> instance;

  // ---- Menu flow ----
  /// The balance last read or written here.
  int coins = 0;
  engine::Ref<engine::Text> coinsText;
  std::string moreGamesLink;
  /// The app store's address, without a trailing slash; `RateUs` opens the game's page there.
  std::string storeAddress = "https://apps.store.example";
  /// The screen the menu opens on; Esc never goes back past it.
  engine::Ref<engine::GameObject> mainScreen;
  engine::Ref<engine::GameObject> modeSelectionScreen;
  std::string selectedModeName;
  engine::Ref<engine::Button> modeSelectionPlayBtn;
  engine::Ref<engine::GameObject> freeModeTimeSelectionScreen;
  engine::Ref<engine::Button> minusBtn;
  engine::Ref<engine::Button> timeStartBtn;
  engine::Ref<engine::Text> timeText;
  /// Step of the match-length selector, seconds; also the starting and the shortest length.
  float timeInSeconds = 60;
  float selectedTime = 0;
  engine::Ref<engine::GameObject> levelSelectionScreen;
  engine::Ref<engine::Button> levelSelectionPlayBtn;
  /// One per career level, index = level index.
  std::vector<engine::Ref<engine::Button>> levelButtons;
  int noOfUnlockedLevels = 0;
  ButtonPicture highlightedSprite;
  ButtonPicture simpleSprite;
  engine::Ref<engine::GameObject> shopScreen;
  engine::Ref<engine::GameObject> loadingPanel;
  /// Inside the loading panel: the object whose LoadingSync loads "GamePlay" when it is switched on.
  engine::Ref<engine::GameObject> asyncLoad;
  /// Plays the buttons' click, behind the sound switch.
  engine::Ref<SoundsManager> sounds;
  /// The daily reward panel (built with its own component; shown here on a new weekday).
  engine::Ref<engine::GameObject> dailyReward;
  /// The car shown on the car screen.
  int carIndex = 0;

  // ---- Weapon shop ----
  engine::Ref<engine::GameObject> gunSelectionScreen;
  engine::Ref<engine::GameObject> gunSelection_gunScreen;
  engine::Ref<engine::GameObject> gunSelection_grenadeScreen;
  engine::Ref<engine::Button> gunSelection_gunBtn;
  engine::Ref<engine::Button> gunSelection_grenadeBtn;
  engine::Ref<engine::Button> gunSelection_PlayBtn;
  engine::Ref<engine::Button> gunSelection_BuyBtn;
  engine::Ref<engine::Text> gunSelection_GunPriceText;
  engine::Ref<engine::Text> gunNameText;
  engine::Ref<engine::GameObject> gunsRoot;
  /// One per gun in shop order, each with a GunDetails.
  std::vector<engine::Ref<engine::GameObject>> guns;
  std::vector<int> gunsPrice;
  std::vector<std::string> gunNames;
  int gunIndex = 0;
  engine::Ref<engine::Image> power, range, accuracy, damage;
  engine::Ref<engine::GameObject> grenade;
  int grenadePrice = 200;
  engine::Ref<engine::Text> grenadePriceText;
  engine::Ref<engine::Text> grenadesText;

  // ---- Car shop ----
  engine::Ref<engine::GameObject> carSelectionScreen;
  /// One per car in shop order, each with a CarSpecifications.
  std::vector<engine::Ref<engine::GameObject>> cars;
  std::vector<int> carPrice;
  engine::Ref<engine::GameObject> car;
  engine::Ref<engine::Button> selectButton;
  engine::Ref<engine::Button> buyButton;
  engine::Ref<engine::Text> carPriceText;
  engine::Ref<engine::Button> nextButton, previousButton;
  engine::Ref<engine::Image> speedImage, powerImage, brakeImage;
  engine::Ref<engine::Text> carName;

  // ---- The ad manager's watch-ad panel, carried by the menu until the ad manager is built ----
  engine::Ref<engine::GameObject> watchAdPanel;
  engine::Ref<engine::Text> watchAdText;

  // Menu flow.
  void MainMenuPlayBtn();
  void ModeSelectionFunc();
  void ModeSelection_SelectMode(const std::string& modeName);
  void ModeSelection_PlayBtn();
  void LevelSelectionFunc();
  void LevelSelection_SelectLevel(int levelNo);
  void LevelSelection_PlayBtn();
  void ModeSelection_TimeSelection(const std::string& Plus_Minus);
  void ModeSelection_FreModeStartBtn();
  void ShopBtn();
  void RateUs();
  void MoreGames();
  void ClickSound();
  void Exit();
  void LoadScene(const std::string& name);
  void MainMenuFunc() {}
  engine::Routine WaitLoading();

  // Weapon shop.
  void WeaponSelection();
  void WeaponSelection_SelectWeapon(int gunNo);
  void WeaponSelection_Right_LeftBtnFunc(const std::string& btnName);
  void WeaponSelection_BuyGunBtn();
  void WeaponSelection_TurnOnGrenade();
  void WeaponSelection_BuyGanades();
  void WeaponSelection_PlayBtn();
  void GiveCoinsReward();
  void WatchAd();
  void RewardCoins();
  void RewardUnlockLevel() {}

  // Car shop.
  void UnlockCarsCheck(int index);
  void NextCar();
  void PreviousCar();
  void BuyCars();
  void SelectCar();

  // Screen wiring: which screen shows, and going back.
  /// Shows the named screen (a child of the canvas) in place of the one showing now.
  void OpenScreen(const std::string& screenName);
  /// Back one screen; on the main screen nothing happens. Closes the watch-ad panel first when it is up.
  void Back();
  void CloseWatchAd();
  /// Shows the car screen with the current car.
  void OpenCarScreen();
  /// The weapon screen's play goes on to the cars; reached from the shop, with no mode picked on this
  /// visit, it goes to the mode screen instead, so a match never starts without a mode.
  void ContinueToCars();

  void Awake() override;
  void Start() override;
  void Update() override;

  /// The daily check: moves the calendar one place on a new weekday name and shows the daily panel.
  static bool DailyCheck(engine::Engine& engine);
  /// "{0:00}:{1:00}" of a length in seconds: "01:30", "100:00".
  static std::string FormatTime(float seconds);
  /// The quality level and "Quality" name the first run picks for a device memory size in MB.
  static std::pair<int, const char*> FirstRunQuality(int memoryMb);

 private:
  /// Shows `screen` and hides the screen showing now, remembering the way back.
  void ShowScreen(engine::GameObject* screen);
  void ShowCoins(int value);
  void ShowWatchAdPanel(const std::string& text);
  /// The screen showing now (the top of the way back), or null.
  engine::GameObject* CurrentScreen();
  /// The play (or start, or select) button of the screen showing now, when it can be pressed.
  engine::Button* CurrentPlayButton();

  std::vector<engine::Ref<engine::GameObject>> shown_;
};

}  // namespace game
