/*
 * Runs the menu as a stack of screens, shown_, whose top is the one on display: ShowScreen pushes
 * or unwinds it, Back pops it, and Update turns keys into the same actions as the buttons. Choices
 * and purchases go straight to the store, and each purchase reads the balance from there before it
 * spends. The usual path is mode, then level or time, then gun, then car, and SelectCar ends it by
 * showing the loading panel and starting the delayed load. References may be unset, so the small
 * helpers below skip null ones.
 */
#include "game/frontend/MainMenuScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AdCalls.h"
#include "game/core/StoredKeys.h"
#include "game/frontend/ShopDetails.h"
#include "game/frontend/SoundsManager.h"
#include "game/frontend/SpinWheel.h"

namespace game {

engine::Ref<MainMenuScript> MainMenuScript::instance;

namespace {

// The platform's standard tints of a tab button's picture: grey marks the open tab.
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->text = text;
}
void SetFill(const engine::Ref<engine::Image>& bar, float fill) {
  // Clamping keeps a stat above its scale from overfilling the bar: 1.3 shows as 1.
  if (bar) bar->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
}
void Tint(const engine::Ref<engine::Button>& button, engine::Color color) {
  // A missing button and a button without an Image both end as null here, so neither needs a check
  // at the call.
  if (auto* picture = button ? button->GetComponent<engine::Image>() : nullptr) picture->color = color;
}
void SetPicture(const engine::Ref<engine::Button>& button, const ButtonPicture& picture) {
  if (auto* image = button ? button->GetComponent<engine::Image>() : nullptr) {
    image->sprite = picture.sprite;
    image->color = picture.color;
  }
}
// Fixes the event name and its first parameter, so a caller gives just the screen and one further
// name and value.
void ButtonPressed(engine::Engine& engine, std::string_view screen, std::string_view param2, std::string_view value2) {
  TwoParamAnalyticsFunc(engine, "ButtonPressed", "ScreenName", screen, param2, value2);
}

}  // namespace

const engine::OpTable& MainMenuScript::StaticOperations() {
  // Built once, on the first call. The string and the method pointer are separate, so a method can
  // be renamed in C++ while its operation name stays the same.
  static const engine::OpTable table = engine::MakeOps<MainMenuScript>({
      {"MainMenuPlayBtn", &MainMenuScript::MainMenuPlayBtn},
      {"ModeSelectionFunc", &MainMenuScript::ModeSelectionFunc},
      {"ModeSelection_SelectMode", &MainMenuScript::ModeSelection_SelectMode},
      {"ModeSelection_PlayBtn", &MainMenuScript::ModeSelection_PlayBtn},
      {"LevelSelectionFunc", &MainMenuScript::LevelSelectionFunc},
      {"LevelSelection_SelectLevel", &MainMenuScript::LevelSelection_SelectLevel},
      {"LevelSelection_PlayBtn", &MainMenuScript::LevelSelection_PlayBtn},
      {"ModeSelection_TimeSelection", &MainMenuScript::ModeSelection_TimeSelection},
      {"ModeSelection_FreModeStartBtn", &MainMenuScript::ModeSelection_FreModeStartBtn},
      {"ShopBtn", &MainMenuScript::ShopBtn},
      {"RateUs", &MainMenuScript::RateUs},
      {"MoreGames", &MainMenuScript::MoreGames},
      {"ClickSound", &MainMenuScript::ClickSound},
      {"Exit", &MainMenuScript::Exit},
      {"LoadScene", &MainMenuScript::LoadScene},
      {"MainMenuFunc", &MainMenuScript::MainMenuFunc},
      {"WaitLoading", &MainMenuScript::WaitLoading},
      {"WeaponSelection", &MainMenuScript::WeaponSelection},
      {"WeaponSelection_SelectWeapon", &MainMenuScript::WeaponSelection_SelectWeapon},
      {"WeaponSelection_Right_LeftBtnFunc", &MainMenuScript::WeaponSelection_Right_LeftBtnFunc},
      {"WeaponSelection_BuyGunBtn", &MainMenuScript::WeaponSelection_BuyGunBtn},
      {"WeaponSelection_TurnOnGrenade", &MainMenuScript::WeaponSelection_TurnOnGrenade},
      {"WeaponSelection_BuyGanades", &MainMenuScript::WeaponSelection_BuyGanades},
      {"WeaponSelection_PlayBtn", &MainMenuScript::WeaponSelection_PlayBtn},
      {"GiveCoinsReward", &MainMenuScript::GiveCoinsReward},
      {"WatchAd", &MainMenuScript::WatchAd},
      {"RewardCoins", &MainMenuScript::RewardCoins},
      {"RewardUnlockLevel", &MainMenuScript::RewardUnlockLevel},
      {"UnlockCarsCheck", &MainMenuScript::UnlockCarsCheck},
      {"NextCar", &MainMenuScript::NextCar},
      {"PreviousCar", &MainMenuScript::PreviousCar},
      {"BuyCars", &MainMenuScript::BuyCars},
      {"SelectCar", &MainMenuScript::SelectCar},
      {"OpenScreen", &MainMenuScript::OpenScreen},
      {"Back", &MainMenuScript::Back},
      {"CloseWatchAd", &MainMenuScript::CloseWatchAd},
      {"OpenCarScreen", &MainMenuScript::OpenCarScreen},
      {"ContinueToCars", &MainMenuScript::ContinueToCars},
  });
  return table;
}

const engine::FieldTable& MainMenuScript::StaticFields() {
  // Built once like the operation table; the names are matched to members of different types, int,
  // float and string.
  static const engine::FieldTable table = engine::MakeFields<MainMenuScript>({
      {"coins", &MainMenuScript::coins},
      {"selectedModeName", &MainMenuScript::selectedModeName},
      {"timeInSeconds", &MainMenuScript::timeInSeconds},
      {"selectedTime", &MainMenuScript::selectedTime},
      {"noOfUnlockedLevels", &MainMenuScript::noOfUnlockedLevels},
      {"gunIndex", &MainMenuScript::gunIndex},
      {"grenadePrice", &MainMenuScript::grenadePrice},
      {"carIndex", &MainMenuScript::carIndex},
  });
  return table;
}

// ---- Opening the menu ----

void MainMenuScript::Awake() {
  // A match left from its pause menu leaves the clock stopped; the menu's waits need it running.
  if (engine().time().timeScale == 0) engine().time().timeScale = 1;
  // An instance that is already set is kept, so a second menu waking up does not replace it.
  if (!instance) instance = this;
}

// The limits are inclusive and tested from the smallest up: 2048 gives level 1, 3000 gives level 2
// and 6000 falls through to level 5. The two highest tiers share a name and differ in level.
std::pair<int, const char*> MainMenuScript::FirstRunQuality(int memoryMb) {
  if (memoryMb <= 2048) return {1, "Low"};
  if (memoryMb <= 3072) return {2, "Medium"};
  if (memoryMb <= 4096) return {3, "High"};
  return {5, "High"};
}

void MainMenuScript::Start() {
  BannerRequest_AppOpenShow(engine());
  auto& store = engine().store();
  coins = store.GetInt(keys::Coins);
  ShowCoins(coins);
  carIndex = store.GetInt(keys::SelectedCar);
  // The main screen becomes the bottom of the stack, the place where Back stops.
  if (mainScreen) shown_.emplace_back(*mainScreen);
  // A stored 1 means the first-run set-up below has been done, so later starts keep the player's
  // quality and volume and just make the daily check.
  if (store.GetInt(keys::Start) == 1) {
    if (DailyCheck(engine())) SetShown(dailyReward, true);
    return;
  }
  auto [level, name] = FirstRunQuality(engine().device().systemMemorySize);
  engine().device().quality.SetQualityLevel(level);
  store.SetString(keys::Quality, name);
  // The first car is given for free, so the car shop has one that can be selected without coins.
  store.SetString(keys::Car(0), keys::Unlocked);
  store.SetFloat(keys::Volume, 1.0f);
  store.SetInt(keys::Start, 1);
  // The first run shows the panel without going through DailyCheck, so the calendar does not move
  // here.
  SetShown(dailyReward, true);
}

bool MainMenuScript::DailyCheck(engine::Engine& engine) {
  auto& store = engine.store();
  const std::string today = engine.clock().Now().WeekdayName();
  // A second start on the same weekday leaves here, before the day counter or the claim is
  // touched.
  if (store.GetString(keys::RewardDay) == today) return false;
  int day = store.GetInt(keys::Day) + 1;
  store.SetInt(keys::Day, day);
  // The stored day stays within 0 to 6: from 5 it goes to 6, and from 6 it goes to 7 and is put
  // back to 0.
  if (store.GetInt(keys::Day) >= 7) store.SetInt(keys::Day, 0);
  store.SetString(keys::RewardDay, today);
  // A new day opens a new claim, whatever was claimed before.
  store.SetInt(keys::Claim, 0);
  return true;
}

void MainMenuScript::Update() {
  auto& input = engine().input();
  // Escape is handled before Return, so if both go down in one frame, Return acts on the screen
  // that Back has just uncovered.
  if (input.GetKeyDown("Escape")) Back();
  if (input.GetKeyDown("Return"))
    if (engine::Button* play = CurrentPlayButton()) play->Click();
  const bool left = input.GetKeyDown("Left"), right = input.GetKeyDown("Right");
  if (!left && !right) return;
  engine::GameObject* screen = CurrentScreen();
  // The arrow keys must not change the gun or car behind an open watch-ad panel.
  if (!screen || (watchAdPanel && watchAdPanel->activeSelf())) return;
  // gunsRoot is off while the grenade view is open, so the keys leave the hidden guns alone there.
  if (screen == gunSelectionScreen.Get() && gunsRoot && gunsRoot->activeSelf()) {
    WeaponSelection_Right_LeftBtnFunc(right ? "Right" : "Left");
  } else if (screen == carSelectionScreen.Get()) {
    // The car arrows stop at the ends (they hide there), so the keys do only what a shown arrow would.
    const auto& arrow = right ? nextButton : previousButton;
    // Going through the button's click, not NextCar or PreviousCar directly, runs whatever else is
    // attached to the arrow.
    if (arrow && arrow->IsInteractable()) arrow->Click();
  }
}

// ---- Screens ----

engine::GameObject* MainMenuScript::CurrentScreen() {
  while (!shown_.empty() && !shown_.back()) shown_.pop_back();
  // The loop above has dropped empty references from the top, so a result from here is either a
  // usable screen or null for an empty stack.
  return shown_.empty() ? nullptr : shown_.back().Get();
}

void MainMenuScript::ShowScreen(engine::GameObject* screen) {
  // An unset screen reference leaves the present screen showing instead of blanking the menu.
  if (!screen) return;
  engine::GameObject* current = CurrentScreen();
  if (current != screen) {
    if (current) current->SetActive(false);
    // Coming back to a screen further down the way drops the screens above it.
    auto at = std::find_if(shown_.begin(), shown_.end(), [&](const auto& s) { return s.Get() == screen; });
    // The erased range includes the screen itself, which is then pushed again. With main, mode,
    // level and guns stacked, showing mode leaves main and mode, and Back from there leads to
    // main.
    if (at != shown_.end()) shown_.erase(at, shown_.end());
    shown_.emplace_back(*screen);
  }
  // This also runs when the screen is already on top, since it may have been hidden without
  // leaving the stack, as ModeSelection_PlayBtn does with the mode screen.
  screen->SetActive(true);
}

void MainMenuScript::OpenScreen(const std::string& screenName) {
  // The name is looked up among this object's children; an unknown one is logged and the present
  // screen stays.
  engine::GameObject* screen = gameObject().FindChild(screenName);
  if (!screen) {
    engine().log().Error("MainMenuScript: no screen '" + screenName + "'");
    return;
  }
  ShowScreen(screen);
}

void MainMenuScript::Back() {
  // The checks run from the topmost layer down, so one press closes one layer: ad panel, daily
  // panel, then screen.
  if (watchAdPanel && watchAdPanel->activeSelf()) return CloseWatchAd();
  // Shown over the main screen by the daily check it closes by itself; opened from its button it is a screen.
  if (dailyReward && dailyReward->activeSelf() && CurrentScreen() != dailyReward.Get())
    return dailyReward->SetActive(false);
  if (loadingPanel && loadingPanel->activeSelf()) return;  // the hand-over is under way
  engine::GameObject* current = CurrentScreen();
  // The wheel's back button hides while it turns; the key must not leave a spent spin unpaid either.
  if (auto* wheel = current ? current->GetComponent<SpinWheel>() : nullptr; wheel && wheel->busy()) return;
  // At least one entry has to remain after the pop, otherwise no screen would be left to show.
  if (!current || current == mainScreen.Get() || shown_.size() < 2) return;
  current->SetActive(false);
  // The pop must come before CurrentScreen is asked again, or it would return the screen just
  // hidden.
  shown_.pop_back();
  if (engine::GameObject* previous = CurrentScreen()) previous->SetActive(true);
}

void MainMenuScript::CloseWatchAd() { SetShown(watchAdPanel, false); }

engine::Button* MainMenuScript::CurrentPlayButton() {
  if (watchAdPanel && watchAdPanel->activeSelf()) return nullptr;
  if (loadingPanel && loadingPanel->activeSelf()) return nullptr;
  engine::GameObject* screen = CurrentScreen();
  // This check also protects the comparisons below: with a null screen, every unset screen
  // reference would count as a match.
  if (!screen) return nullptr;
  // Each entry is null unless its screen is the one showing, so the loop below finds the button of
  // that screen or nothing.
  engine::Button* candidates[] = {
      screen == modeSelectionScreen.Get() ? modeSelectionPlayBtn.Get() : nullptr,
      screen == levelSelectionScreen.Get() ? levelSelectionPlayBtn.Get() : nullptr,
      screen == freeModeTimeSelectionScreen.Get() ? timeStartBtn.Get() : nullptr,
      screen == gunSelectionScreen.Get() ? gunSelection_PlayBtn.Get() : nullptr,
      screen == carSelectionScreen.Get() ? selectButton.Get() : nullptr,
  };
  for (engine::Button* button : candidates)
    if (button && button->IsInteractable()) return button;
  return nullptr;
}

void MainMenuScript::ShowCoins(int value) { SetLabel(coinsText, std::to_string(value)); }

void MainMenuScript::ShowWatchAdPanel(const std::string& text) {
  // An empty text keeps whatever the label already says; the gun and car purchases rely on this.
  if (!text.empty()) SetLabel(watchAdText, text);
  SetShown(watchAdPanel, true);
}

// ---- Main and mode screens ----

void MainMenuScript::MainMenuPlayBtn() {
  // Play is disabled before the screen appears, so a mode has to be picked on it first.
  ModeSelectionFunc();
  ShowScreen(modeSelectionScreen.Get());
  ShowInterstitial(engine());
  ButtonPressed(engine(), "MainMenu", "ButtonName", "Play");
}

void MainMenuScript::ModeSelectionFunc() {
  // selectedModeName is left as it was; just the button is reset.
  if (modeSelectionPlayBtn) modeSelectionPlayBtn->interactable = false;
}

void MainMenuScript::ModeSelection_SelectMode(const std::string& modeName) {
  selectedModeName = modeName;
  // A further pick changes the name above and stops here. The button is already on, and the event
  // is sent once until ModeSelectionFunc disables the button again.
  if (!modeSelectionPlayBtn || modeSelectionPlayBtn->interactable) return;
  modeSelectionPlayBtn->interactable = true;
  ButtonPressed(engine(), "ModeSelection", "ButtonName", modeName);
}

void MainMenuScript::ModeSelection_PlayBtn() {
  // The mode is stored before the branches, so it is saved whichever screen comes next.
  engine().store().SetString(keys::SelectedMode, selectedModeName);
  if (selectedModeName == "CareerMode") {
    LevelSelectionFunc();
  } else if (selectedModeName == "FreeMode") {
    ShowScreen(freeModeTimeSelectionScreen.Get());
    // Each entry restarts at one step. "Other" matches neither direction, so the call below just
    // refreshes the label and the minus button: with a step of 60 it shows 01:00 and minus is off.
    selectedTime = timeInSeconds;
    ModeSelection_TimeSelection("Other");
  } else if (selectedModeName == "TDMMode") {
    // The mode screen is hidden but stays in the stack, so Back from the weapon shop returns to
    // it.
    SetShown(modeSelectionScreen, false);
    WeaponSelection();
  }
  ButtonPressed(engine(), "ModeSelection", "ButtonName", "Play");
}

// ---- Level screen ----

void MainMenuScript::LevelSelectionFunc() {
  auto& store = engine().store();
  const int count = static_cast<int>(levelButtons.size());
  // The first visit has no stored count, so the branch below writes 1 and opens the first level.
  if (store.HasKey(keys::UnlockedLevel)) {
    noOfUnlockedLevels = store.GetInt(keys::UnlockedLevel);
    // The smaller of the two counts limits the loop: 12 unlocked levels with 10 buttons enable
    // indices 0 to 9 and read no further.
    for (int i = 0; i < std::min(noOfUnlockedLevels, count); ++i)
      if (levelButtons[i]) levelButtons[i]->interactable = true;
  } else {
    store.SetInt(keys::UnlockedLevel, 1);
    noOfUnlockedLevels = 1;
    if (count > 0 && levelButtons[0]) levelButtons[0]->interactable = true;
  }
  // A locked level wears a padlock strip.
  for (const auto& button : levelButtons)
    if (engine::GameObject* lock = button ? button->gameObject().FindChild("Lock") : nullptr)
      lock->SetActive(!button->interactable);
  const int active = store.GetInt(keys::ActiveLevel);
  // The range check covers a stored level for which this menu has no button.
  if (active >= 0 && active < count) SetPicture(levelButtons[active], highlightedSprite);
  // Shown last, when locks and highlight are already in place.
  ShowScreen(levelSelectionScreen.Get());
}

void MainMenuScript::LevelSelection_SelectLevel(int levelNo) {
  auto& store = engine().store();
  const int count = static_cast<int>(levelButtons.size());
  // A bad number is turned away before anything is stored, so the active level always has a slot
  // in levelButtons when it is set here.
  if (levelNo < 0 || levelNo >= count) {
    engine().log().Error("MainMenuScript: no level button " + std::to_string(levelNo));
    return;
  }
  const int previous = store.GetInt(keys::ActiveLevel);
  // The old highlight is removed before the new one is set. Picking the same level twice depends
  // on this order; reversed, the level would end up looking unselected.
  if (previous >= 0 && previous < count) SetPicture(levelButtons[previous], simpleSprite);
  store.SetInt(keys::ActiveLevel, levelNo);
  if (levelSelectionPlayBtn) levelSelectionPlayBtn->interactable = true;
  SetPicture(levelButtons[levelNo], highlightedSprite);
  ButtonPressed(engine(), "LevelSelection", "SelectedLevel", std::to_string(levelNo));
}

void MainMenuScript::LevelSelection_PlayBtn() {
  // Nothing is saved here because LevelSelection_SelectLevel stored the level when it was picked.
  WeaponSelection();
  ShowInterstitial(engine());
}

// ---- Time screen ----

std::string MainMenuScript::FormatTime(float seconds) {
  // Rounding down drops part seconds: 119.9 gives 1 minute and 59 seconds, so 01:59. Minutes are
  // not turned into hours and may grow past two digits.
  const double minutes = std::floor(static_cast<double>(seconds) / 60);
  const double rest = std::floor(static_cast<double>(seconds) - 60 * minutes);
  // Two long long values take at most 20 characters each, so with the colon and the terminator 42
  // of the 48 are needed.
  char text[48];
  std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(minutes), static_cast<long long>(rest));
  return text;
}

void MainMenuScript::ModeSelection_TimeSelection(const std::string& Plus_Minus) {
  if (Plus_Minus == "Plus") selectedTime += timeInSeconds;
  if (Plus_Minus == "Minus") selectedTime -= timeInSeconds;
  // The button holds the lower limit, as the subtraction above has none. With a step of 60, a
  // length of 120 enables it; one press gives 60 and disables it again.
  if (minusBtn) minusBtn->interactable = selectedTime > timeInSeconds;
  SetLabel(timeText, FormatTime(selectedTime));
}

void MainMenuScript::ModeSelection_FreModeStartBtn() {
  engine().store().SetFloat(keys::SelectedTime, selectedTime);
  WeaponSelection();
}

// ---- Other main-screen buttons ----

void MainMenuScript::ShopBtn() { ShowScreen(shopScreen.Get()); }

void MainMenuScript::RateUs() {
  engine().application().OpenURL(storeAddress + "/store/apps/details?id=" + engine().application().identifier);
}

void MainMenuScript::MoreGames() {
  if (!moreGamesLink.empty()) engine().application().OpenURL(moreGamesLink);
}

void MainMenuScript::ClickSound() {
  // Without a sounds manager the click is silent.
  if (SoundsManager* manager = sounds.Get()) manager->Sound("BtnClick");
}

void MainMenuScript::Exit() { engine().application().Quit(); }

void MainMenuScript::LoadScene(const std::string& name) {
  // The match comes in through the loading panel's asynchronous load, which shows its progress.
  if (name == "GamePlay" && asyncLoad) {
    asyncLoad->SetActive(true);
    return;
  }
  engine().LoadScene(name);
}

engine::Routine MainMenuScript::WaitLoading() {
  // Gives the loading panel, shown by SelectCar, time on screen before the load begins.
  co_await engine::WaitForSeconds(2.5);
  LoadScene("GamePlay");
}

// ---- Weapon shop ----

void MainMenuScript::WeaponSelection() {
  ShowScreen(gunSelectionScreen.Get());
  // The gun view is restored on every entry, as the grenade view may have been open when the
  // player left.
  SetShown(gunSelection_gunScreen, true);
  SetShown(gunSelection_grenadeScreen, false);
  Tint(gunSelection_gunBtn, kGrey);
  Tint(gunSelection_grenadeBtn, kWhite);
  SetShown(grenade, false);
  SetShown(gunsRoot, true);
  auto& store = engine().store();
  // Without a stored choice the first gun becomes both selected and owned, so there is one to play
  // with before anything is bought.
  if (store.HasKey(keys::SelectedGun)) {
    gunIndex = store.GetInt(keys::SelectedGun);
  } else {
    store.SetInt(keys::SelectedGun, 0);
    gunIndex = 0;
    store.SetString(keys::Gun(0), keys::Unlocked);
  }
  WeaponSelection_SelectWeapon(gunIndex);
}

// Shows one gun and hides the others, then sets Play or Buy by ownership. It does not change
// gunIndex, so callers set that first.
void MainMenuScript::WeaponSelection_SelectWeapon(int gunNo) {
  const int count = static_cast<int>(guns.size());
  if (gunNo < 0 || gunNo >= count) {
    engine().log().Error("MainMenuScript: no gun " + std::to_string(gunNo));
    return;
  }
  for (int i = 0; i < count; ++i) {
    engine::GameObject* gun = guns[i].Get();
    if (!gun) continue;
    if (i != gunNo) {
      // The active state is asked for in the hierarchy, so gunsRoot has to be on before this runs;
      // WeaponSelection sees to that.
      if (gun->activeInHierarchy()) gun->SetActive(false);
      continue;
    }
    if (!gun->activeInHierarchy()) {
      gun->SetActive(true);
      if (i < static_cast<int>(gunNames.size())) SetLabel(gunNameText, gunNames[i]);
    }
    // Ownership is read from the store each time, and exactly one of Play and Buy is shown to
    // match it.
    const bool owned = engine().store().GetString(keys::Gun(i)) == keys::Unlocked;
    SetShown(gunSelection_PlayBtn, owned);
    SetShown(gunSelection_BuyBtn, !owned);
    // A gun beyond the end of the price list leaves the label unchanged instead of reading past
    // the list.
    if (!owned && i < static_cast<int>(gunsPrice.size()))
      SetLabel(gunSelection_GunPriceText, std::to_string(gunsPrice[i]));
  }
  if (auto* details = guns[gunNo] ? guns[gunNo]->GetComponent<GunDetails>() : nullptr) {
    // Gun stats go to the bars unscaled, so they are meant as fractions from 0 to 1; the car stats
    // are divided by a maximum first.
    SetFill(power, details->power);
    SetFill(range, details->range);
    SetFill(accuracy, details->accuracy);
    SetFill(damage, details->damage);
  }
}

void MainMenuScript::WeaponSelection_Right_LeftBtnFunc(const std::string& btnName) {
  const int count = static_cast<int>(guns.size());
  // An empty list must leave here, since the remainder by zero below would be undefined.
  if (count == 0) return;
  if (btnName == "Right") gunIndex = (gunIndex + 1) % count;
  // Adding count before the remainder keeps the value from going negative: with 5 guns, left from
  // 0 gives 4 % 5 = 4, while -1 % 5 would be -1 in C++. Right from 4 gives 5 % 5 = 0.
  if (btnName == "Left") gunIndex = (gunIndex + count - 1) % count;
  WeaponSelection_SelectWeapon(gunIndex);
}

void MainMenuScript::WeaponSelection_BuyGunBtn() {
  if (gunIndex < 0 || gunIndex >= static_cast<int>(gunsPrice.size())) return;
  auto& store = engine().store();
  // The store holds the real balance; coins is just the last value seen here.
  const int balance = store.GetInt(keys::Coins);
  const int price = gunsPrice[gunIndex];
  // An exact balance is enough: 200 coins buy a gun for 200 and leave 0. Too few coins open the ad
  // panel and return before anything is written.
  if (balance < price) {
    ShowWatchAdPanel({});
    WatchAdPanelFunc(engine(), {});
    return;
  }
  store.SetString(keys::Gun(gunIndex), keys::Unlocked);
  store.SetInt(keys::Coins, balance - price);
  coins = balance - price;
  ShowCoins(coins);
  // The gun on display has not changed, so swapping the two buttons is enough and the selection
  // need not run again.
  SetShown(gunSelection_BuyBtn, false);
  SetShown(gunSelection_PlayBtn, true);
}

void MainMenuScript::WeaponSelection_TurnOnGrenade() {
  SetLabel(grenadePriceText, std::to_string(grenadePrice));
  SetShown(gunSelection_gunScreen, false);
  SetShown(gunSelection_grenadeScreen, true);
  Tint(gunSelection_gunBtn, kWhite);
  Tint(gunSelection_grenadeBtn, kGrey);
  // Hiding the guns also switches off the left and right keys, because Update checks gunsRoot.
  SetShown(gunsRoot, false);
  SetShown(grenade, true);
}

void MainMenuScript::WeaponSelection_BuyGanades() {
  auto& store = engine().store();
  const int balance = store.GetInt(keys::Coins);
  // Each press buys one grenade. With 450 coins and a price of 200, two presses leave 250 and then
  // 50, and the third opens the ad panel.
  if (balance < grenadePrice) {
    ShowWatchAdPanel(std::string(kEarnCoinsText));
    WatchAdPanelFunc(engine(), "EarnCoinsText");
    return;
  }
  store.SetInt(keys::Coins, balance - grenadePrice);
  ShowCoins(balance - grenadePrice);
  const int grenades = store.GetInt(keys::NoOfGrenades) + 1;
  store.SetInt(keys::NoOfGrenades, grenades);
  SetLabel(grenadesText, std::to_string(grenades));
}

void MainMenuScript::WeaponSelection_PlayBtn() {
  // The weapon is stored counting from 1, so gun index 0 is saved as 1; whoever reads it has to
  // subtract one to get the index.
  engine().store().SetInt(keys::SelectedWeapon, gunIndex + 1);
  // This prepares the car view without showing its screen; ContinueToCars makes that switch.
  UnlockCarsCheck(carIndex);
  ButtonPressed(engine(), "WeaponSelection", "ButtonName", "Play");
}

void MainMenuScript::GiveCoinsReward() {
  // The sum starts from the stored balance, so coins changed elsewhere are not lost.
  coins = engine().store().GetInt(keys::Coins) + 500;
  engine().store().SetInt(keys::Coins, coins);
  ShowCoins(coins);
}

void MainMenuScript::WatchAd() {
  ShowRewardBasedVideo(engine(), "Coins");
  // Read back after the call, so a reward already paid into the store by then appears in the
  // label.
  coins = engine().store().GetInt(keys::Coins);
  ShowCoins(coins);
}

void MainMenuScript::RewardCoins() {
  auto& store = engine().store();
  store.SetInt(keys::Coins, store.GetInt(keys::Coins) + kRewardCoinsOnAd);
  coins = store.GetInt(keys::Coins);
  ShowCoins(coins);
}

// ---- Car shop ----

void MainMenuScript::OpenCarScreen() {
  ShowScreen(carSelectionScreen.Get());
  UnlockCarsCheck(carIndex);
}

void MainMenuScript::ContinueToCars() {
  if (selectedModeName.empty()) {
    // The mode screen opens with Play disabled, as it does from the main menu, so a mode must be
    // picked to go on.
    ModeSelectionFunc();
    ShowScreen(modeSelectionScreen.Get());
    return;
  }
  OpenCarScreen();
}

// The shown car, its ownership and its price follow index, while the arrows and the stat bars
// follow carIndex. The callers here pass carIndex, so both agree; a new caller should set carIndex
// first.
void MainMenuScript::UnlockCarsCheck(int index) {
  const int count = static_cast<int>(cars.size());
  if (index < 0 || index >= count) {
    engine().log().Error("MainMenuScript: no car " + std::to_string(index));
    return;
  }
  for (const auto& each : cars)
    if (each) each->SetActive(false);
  if (cars[index]) cars[index]->SetActive(true);
  const bool owned = engine().store().GetString(keys::Car(index)) == keys::Unlocked;
  SetShown(selectButton, owned);
  SetShown(buyButton, !owned);
  if (!owned && index < static_cast<int>(carPrice.size())) SetLabel(carPriceText, std::to_string(carPrice[index]));
  // Arrows are just hidden here, at either end; NextCar and PreviousCar bring back the opposite
  // one. With a single car both are hidden.
  if (carIndex == count - 1) SetShown(nextButton, false);
  if (carIndex == 0) SetShown(previousButton, false);
  if (carIndex < 0 || carIndex >= count) return;
  if (auto* specs = cars[carIndex] ? cars[carIndex]->GetComponent<CarSpecifications>() : nullptr) {
    // The divisors are the values of a full bar: speed 250 fills half, power 400 fills 0.4 and
    // brake 1500 fills 0.3. Larger values stop at full.
    SetFill(speedImage, static_cast<float>(specs->carSpeed) / 500.0f);
    SetFill(powerImage, static_cast<float>(specs->carPower) / 1000.0f);
    SetFill(brakeImage, static_cast<float>(specs->carBrake) / 5000.0f);
    SetLabel(carName, specs->carName);
  }
}

void MainMenuScript::NextCar() {
  // Cars do not wrap round as guns do: with 3 cars, index 2 is the last and a further step is
  // ignored.
  if (carIndex + 1 >= static_cast<int>(cars.size())) return;
  ++carIndex;
  UnlockCarsCheck(carIndex);
  // After a step to the right there is a car on the left again, so its arrow returns.
  SetShown(previousButton, true);
}

void MainMenuScript::PreviousCar() {
  if (carIndex <= 0) return;
  --carIndex;
  UnlockCarsCheck(carIndex);
  SetShown(nextButton, true);
}

void MainMenuScript::BuyCars() {
  // A car without an entry in the price list cannot be bought.
  if (carIndex < 0 || carIndex >= static_cast<int>(carPrice.size())) return;
  auto& store = engine().store();
  const int balance = store.GetInt(keys::Coins);
  const int price = carPrice[carIndex];
  if (balance < price) {
    ShowWatchAdPanel({});
    WatchAdPanelFunc(engine(), {});
    return;
  }
  store.SetInt(keys::Coins, balance - price);
  store.SetString(keys::Car(carIndex), keys::Unlocked);
  // The unlock has to be stored before this call, which reads it back to replace Buy with Select.
  UnlockCarsCheck(carIndex);
  ShowCoins(balance - price);
}

void MainMenuScript::SelectCar() {
  engine().store().SetInt(keys::SelectedCar, carIndex);
  // While this panel is up, Back and CurrentPlayButton do nothing, so keys cannot leave the screen
  // or select the car a second time during the wait.
  SetShown(loadingPanel, true);
  StartCoroutine(WaitLoading());
  SetShown(car, false);
  ButtonPressed(engine(), "CarSelection", "ButtonName", "Play");
}

}  // namespace game
