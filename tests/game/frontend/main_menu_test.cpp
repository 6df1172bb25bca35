// The menu scene: every screen driven through its buttons, the shops' purchases, and the keys it leaves
// for the match.
#include <gtest/gtest.h>

#include <cmath>

#include <string>

#include "engine/core/LocalClock.h"
#include "engine/scene/Engine.h"
#include "engine/services/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/MainMenuScript.h"
#include "game/frontend/ShopDetails.h"
#include "scenes/GameScenes.h"
#include "scenes/HuntWorld.h"

namespace {

/// The object at "Canvas/..." whether it is shown or not (the engine's own search sees shown ones only).
engine::GameObject* At(engine::Engine& engine, const std::string& path) {
  // The first name is looked up by the engine and must be shown; the rest is searched under it,
  // where hidden objects are found too. "Canvas/WatchAdPanel" splits into "Canvas" and
  // "WatchAdPanel". A path without a slash gives the root itself, and a missing root gives null.
  const std::size_t slash = path.find('/');
  engine::GameObject* root = engine.Find(path.substr(0, slash));
  return root && slash != std::string::npos ? root->Find(path.substr(slash + 1)) : root;
}

// The fixture's tests share one engine across repeated OpenMenu calls, so the store persists while
// the menu's objects are rebuilt. Tests that compare independent cases make their own engine for
// each case instead, so that no purchase or first-run key leaks into the next.
class MainMenuTest : public ::testing::Test {
 protected:
  MainMenuTest() {
    std::string error;
    EXPECT_TRUE(scenes::RegisterGameScenes(engine, &error)) << error;
    engine.log().SetRecording(true);
  }

  void OpenMenu() {
    ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
    engine.RunFrames(1);
  }
  // The path must name an existing object, as the result is handed back by reference; hidden
  // objects qualify.
  engine::GameObject& Object(const std::string& path) {
    engine::GameObject* found = At(engine, path);
    EXPECT_TRUE(found) << path;
    return *found;
  }
  engine::Button& ButtonAt(const std::string& path) { return *Object(path).GetComponent<engine::Button>(); }
  void Tap(const std::string& path) { ButtonAt(path).Click(); }
  std::string TextAt(const std::string& path) { return Object(path).GetComponent<engine::Text>()->text; }
  // An object counts as shown when its parents are active as well, so a panel on a hidden screen
  // is not shown even if its own flag is on. Tests that care about the object's own flag ask
  // activeSelf instead.
  bool Shown(const std::string& path) { return Object(path).activeInHierarchy(); }
  // The instance is read anew on each call because loading the menu again creates another one.
  game::MainMenuScript& menu() { return *game::MainMenuScript::instance; }
  // Counts lines containing the text anywhere, over all that was recorded since the fixture was
  // made. Counts therefore add up across visits and screens.
  int Logged(const std::string& text) {
    int n = 0;
    for (const auto& line : engine.log().Recorded())
      if (line.text.find(text) != std::string::npos) ++n;
    return n;
  }
  void SetDay(int year, int month, int day) {
    engine::LocalDateTime when;
    ASSERT_TRUE(engine::LocalClock::Parse(std::to_string(year) + "-" + (month < 10 ? "0" : "") + std::to_string(month) +
                                              "-" + (day < 10 ? "0" : "") + std::to_string(day) + " 12:00",
                                          when));
    engine.clock().Set(when, engine.time().unscaledTime);
  }

  engine::Engine engine;
};

// Each mode has its own path between the mode and weapon screens: career picks a level, free mode
// a time, and the team match goes straight on. The end panel must still be hidden two seconds
// after the arrival, which shows that the keys left by the menu give a match that can be played.
TEST_F(MainMenuTest, EachModeWalkedThroughTheButtonsStartsAMatchThatIsNotOverAtOnce) {
  struct Case {
    const char* modeButton;
    const char* mode;
    const char* runningPanel;  // hidden while the match runs
  };
  for (const Case& c :
       {Case{"CareerBtn", "CareerMode", "Canvas/FailPanel"}, Case{"FreeBtn", "FreeMode", "Canvas/TimeUpPanel"},
        Case{"TDMBtn", "TDMMode", "Canvas/WinLossPanel"}}) {
    engine::Engine fresh;
    std::string error;
    ASSERT_TRUE(scenes::RegisterGameScenes(fresh, &error)) << error;
    ASSERT_TRUE(fresh.LoadSceneNow("MainMenu"));
    fresh.RunFrames(1);
    // A tap is valid only on a button the player could see, so a screen that failed to open is
    // reported with its path instead of being clicked through.
    auto tap = [&](const std::string& path) {
      engine::GameObject* object = fresh.Find(path);
      ASSERT_TRUE(object && object->activeInHierarchy()) << c.mode << ": " << path;
      object->GetComponent<engine::Button>()->Click();
    };
    tap("Canvas/MainScreen/PlayBtn");
    tap(std::string("Canvas/ModeSelection/") + c.modeButton);
    tap("Canvas/ModeSelection/PlayBtn");
    if (std::string(c.mode) == "CareerMode") {
      tap("Canvas/LevelSelection/Level1");
      tap("Canvas/LevelSelection/PlayBtn");
    } else if (std::string(c.mode) == "FreeMode") {
      tap("Canvas/TimeSelection/StartBtn");
    }
    tap("Canvas/WeaponSelection/GunScreen/Details/PlayBtn");
    tap("Canvas/CarSelection/Details/SelectBtn");
    // The steps are 2.4 s and then 3 s, one on each side of the 2.5 s wait.
    fresh.RunSeconds(2.4);
    EXPECT_EQ(fresh.activeSceneName(), "MainMenu") << c.mode << ": the hand-over waits 2.5 s";
    fresh.RunSeconds(3);
    ASSERT_EQ(fresh.activeSceneName(), "GamePlay") << c.mode;
    EXPECT_EQ(fresh.store().GetString("SelectedMode"), c.mode);
    // The first gun has index 0 and is stored as 1.
    EXPECT_EQ(fresh.store().GetInt("SelectedWeapon"), 1);
    fresh.RunSeconds(2);
    // Find passes over hidden objects, so a null result means the end panel has not opened.
    EXPECT_FALSE(fresh.Find(c.runningPanel)) << c.mode << ": the match ended at once";
  }
}

// The memory sizes sit on the limits: 4096 MB still gives level 3 and 4097 already gives level 5,
// though both are stored under the name "High".
TEST_F(MainMenuTest, FirstRunPicksTheQualityByMemoryAndOwnsCarZero) {
  struct Case {
    int memoryMb;
    int level;
    const char* quality;
  };
  for (const Case& c : {Case{2048, 1, "Low"}, Case{3072, 2, "Medium"}, Case{4096, 3, "High"}, Case{4097, 5, "High"}}) {
    engine::Engine fresh;
    ASSERT_TRUE(scenes::RegisterGameScenes(fresh));
    // The memory size has to be set before the menu loads, since the first-run set-up picks the
    // quality then and stores it.
    fresh.device().systemMemorySize = c.memoryMb;
    ASSERT_TRUE(fresh.LoadSceneNow("MainMenu"));
    fresh.RunFrames(1);
    EXPECT_EQ(fresh.device().quality.GetQualityLevel(), c.level) << c.memoryMb;
    EXPECT_EQ(fresh.store().GetString("Quality"), c.quality) << c.memoryMb;
    EXPECT_EQ(fresh.store().GetString("Car0"), "Unlocked");
    EXPECT_EQ(fresh.store().GetFloat("Volume"), 1.0f);
    EXPECT_EQ(fresh.store().GetInt("Start"), 1);
    // The calendar starts at day 0, unclaimed, with no day stamped.
    EXPECT_FALSE(fresh.store().HasKey("Day") || fresh.store().HasKey("Claim") || fresh.store().HasKey("RewardDay"));
    EXPECT_TRUE(At(fresh, "Canvas/DailyReward")->activeSelf());
  }
}

// The visits share one store and build on each other. The first writes no stamp, so the second on
// the same Monday moves to 1 and stamps it; the third finds Monday stamped and stays; Tuesday
// gives 2. A week after the wrap it is Wednesday again, and as names are compared, not dates,
// nothing moves.
TEST_F(MainMenuTest, TheDailyCheckMovesOnePlacePerNewWeekdayName) {
  struct Visit {
    const char* date;  // 2027-01-04 is a Monday
    int dayBefore;     // -1: leave the stored day as the last visit left it
    bool panel;
    int dayAfter;
  };
  const Visit visits[] = {
      {"2027-01-04", -1, true, 0},                                // fresh store: first-run set-up, nothing written
      {"2027-01-04", -1, true, 1},                                // no day stamped yet, so the same day moves on
      {"2027-01-04", -1, false, 1}, {"2027-01-05", -1, true, 2},  // Tuesday
      {"2027-01-06", 6, true, 0},                                 // Day 6 wraps to 0
      {"2027-01-13", -1, false, 0},                               // the same weekday a week later
  };
  for (const Visit& v : visits) {
    // Only the wrap case sets a day of its own; the others test what the visit before has left.
    if (v.dayBefore >= 0) engine.store().SetInt("Day", v.dayBefore);
    engine::LocalDateTime when;
    ASSERT_TRUE(engine::LocalClock::Parse(std::string(v.date) + " 12:00", when));
    engine.clock().Set(when, engine.time().unscaledTime);
    OpenMenu();
    EXPECT_EQ(Object("Canvas/DailyReward").activeSelf(), v.panel) << v.date;
    EXPECT_EQ(engine.store().GetInt("Day"), v.dayAfter) << v.date;
    // The first visit opens the panel without stamping a day, so the stamp and the cleared claim
    // are checked only where a stamp exists.
    if (v.panel && engine.store().HasKey("RewardDay")) {
      EXPECT_EQ(engine.store().GetString("RewardDay"), engine.clock().Now().WeekdayName());
      EXPECT_EQ(engine.store().GetInt("Claim"), 0);
    }
  }
}

// Within one visit the first mode picked is logged and a change of mind is not: FreeMode is logged
// once per visit and TDMMode, picked second, not at all, although it becomes the selected mode.
TEST_F(MainMenuTest, TheModeScreenLogsOneEventPerVisitAndReEntryRestoresTheClock) {
  // The store and time scale belong to the engine, not the scene, so without a reset the menu
  // would open frozen at scale 0.
  engine.time().timeScale = 0;  // a match left from its pause menu
  OpenMenu();
  EXPECT_EQ(engine.time().timeScale, 1);
  Tap("Canvas/DailyReward/BackBtn");  // the first run's daily panel
  const std::string event = "analytics: ButtonPressed ScreenName=ModeSelection ButtonName=";
  for (int visit = 1; visit <= 2; ++visit) {
    Tap("Canvas/MainScreen/PlayBtn");
    // Coming back to the screen disables the play button again, even though a mode was chosen on
    // the visit before.
    EXPECT_FALSE(ButtonAt("Canvas/ModeSelection/PlayBtn").interactable);
    Tap("Canvas/ModeSelection/FreeBtn");
    Tap("Canvas/ModeSelection/TDMBtn");
    EXPECT_EQ(menu().selectedModeName, "TDMMode");
    EXPECT_EQ(Logged(event + "FreeMode"), visit);
    EXPECT_EQ(Logged(event + "TDMMode"), 0);
    Tap("Canvas/ModeSelection/BackBtn");
  }
}

// The time moves in steps of 60 seconds and cannot go below one step, so the minus button is off
// at 01:00. Plus, minus, plus ends at 120 seconds, the value stored for the match.
TEST_F(MainMenuTest, TheTimeScreenShowsMinutesAndSecondsAndStopsAtOneStep) {
  OpenMenu();
  Tap("Canvas/MainScreen/PlayBtn");
  Tap("Canvas/ModeSelection/FreeBtn");
  Tap("Canvas/ModeSelection/PlayBtn");
  ASSERT_TRUE(Shown("Canvas/TimeSelection"));
  EXPECT_EQ(TextAt("Canvas/TimeSelection/TimeText"), "01:00");
  EXPECT_FALSE(ButtonAt("Canvas/TimeSelection/MinusBtn").interactable);
  Tap("Canvas/TimeSelection/PlusBtn");
  EXPECT_EQ(TextAt("Canvas/TimeSelection/TimeText"), "02:00");
  EXPECT_TRUE(ButtonAt("Canvas/TimeSelection/MinusBtn").interactable);
  Tap("Canvas/TimeSelection/MinusBtn");
  EXPECT_FALSE(ButtonAt("Canvas/TimeSelection/MinusBtn").interactable);
  Tap("Canvas/TimeSelection/PlusBtn");
  Tap("Canvas/TimeSelection/StartBtn");
  EXPECT_EQ(engine.store().GetFloat("SelectedTime"), 120.0f);
  EXPECT_TRUE(Shown("Canvas/WeaponSelection"));

  // Minutes are not carried into hours: 6000 / 60 is shown as 100.
  EXPECT_EQ(game::MainMenuScript::FormatTime(6000), "100:00");
  // timeInSeconds is the size of a step and selectedTime the current value. From 30, two steps of
  // 30 give 90, shown as "01:30", which covers a time that is not a whole minute.
  menu().timeInSeconds = 30;
  menu().selectedTime = 30;
  menu().ModeSelection_TimeSelection("Plus");
  menu().ModeSelection_TimeSelection("Plus");
  EXPECT_EQ(TextAt("Canvas/TimeSelection/TimeText"), "01:30");
}

// UnlockedLevel is a count while ActiveLevel is an index: with 3 unlocked, buttons 0 to 2 are open
// and 3 to 14 show their lock. A stored 0 opens no level, and the screen must not raise it.
TEST_F(MainMenuTest, TheLevelScreenOpensTheUnlockedLevelsAndHighlightsThePickedOne) {
  // With Start set the menu skips its first-run set-up, so the keys written here are what the
  // level screen sees.
  engine.store().SetInt("Start", 1);
  engine.store().SetInt("UnlockedLevel", 0);
  OpenMenu();
  menu().LevelSelectionFunc();
  for (int i = 0; i < 15; ++i) EXPECT_FALSE(menu().levelButtons[i]->interactable) << i;
  EXPECT_EQ(engine.store().GetInt("UnlockedLevel"), 0);

  engine.store().SetInt("UnlockedLevel", 3);
  engine.store().SetInt("ActiveLevel", 2);
  OpenMenu();
  menu().LevelSelectionFunc();
  auto picture = [&](int i) { return menu().levelButtons[i]->GetComponent<engine::Image>()->color; };
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(menu().levelButtons[i]->interactable, i < 3) << i;
    EXPECT_EQ(menu().levelButtons[i]->gameObject().FindChild("Lock")->activeSelf(), i >= 3) << i;
  }
  // The stored level is highlighted as soon as the screen opens, yet the play button waits for a
  // tap in this visit.
  EXPECT_EQ(picture(2), menu().highlightedSprite.color);
  EXPECT_FALSE(ButtonAt("Canvas/LevelSelection/PlayBtn").interactable);
  // Button names count from 1 and levels from 0, so "Level1" stores ActiveLevel 0. The highlight
  // must move, leaving the earlier pick with the plain picture.
  Tap("Canvas/LevelSelection/Level1");
  EXPECT_EQ(picture(2), menu().simpleSprite.color);
  EXPECT_EQ(picture(0), menu().highlightedSprite.color);
  EXPECT_EQ(engine.store().GetInt("ActiveLevel"), 0);
  EXPECT_TRUE(ButtonAt("Canvas/LevelSelection/PlayBtn").interactable);
  EXPECT_EQ(Logged("analytics: ButtonPressed ScreenName=LevelSelection SelectedLevel=0"), 1);
}

// Both sides of the price are tried for each kind of item. A refusal must leave coins and item key
// as they were and open the ad panel; a purchase must bring the balance to exactly 0.
TEST_F(MainMenuTest, PurchasesAtExactlyThePriceSucceedAndOneCoinShortWriteNothing) {
  struct Case {
    const char* what;
    bool enough;
  };
  for (const Case& c : {Case{"gun", true}, Case{"gun", false}, Case{"car", true}, Case{"car", false},
                        Case{"grenade", true}, Case{"grenade", false}}) {
    engine::Engine fresh;
    ASSERT_TRUE(scenes::RegisterGameScenes(fresh));
    ASSERT_TRUE(fresh.LoadSceneNow("MainMenu"));
    fresh.RunFrames(1);
    game::MainMenuScript& m = *game::MainMenuScript::instance;
    const std::string what = c.what;
    // Item 1 is used for guns and cars because item 0 is already owned. Prices come from the menu
    // itself, so new shop prices need no change here.
    const int price = what == "gun" ? m.gunsPrice[1] : what == "car" ? m.carPrice[1] : m.grenadePrice;
    const int balance = c.enough ? price : price - 1;
    // The balance is written after the menu has loaded, so the shop has to go by the stored coins
    // and not by a figure taken at load.
    fresh.store().SetInt("Coins", balance);
    fresh.store().SetInt("NoOfGrenades", 3);
    const std::string key = what == "gun" ? "Gun1" : what == "car" ? "Car1" : "NoOfGrenades";
    if (what == "gun") {
      m.WeaponSelection();
      // One step to the right goes from gun 0 to gun 1, the one whose price was read above;
      // NextCar does the same for the cars.
      m.WeaponSelection_Right_LeftBtnFunc("Right");
      At(fresh, "Canvas/WeaponSelection/GunScreen/Details/BuyBtn")->GetComponent<engine::Button>()->Click();
    } else if (what == "car") {
      m.OpenCarScreen();
      m.NextCar();
      At(fresh, "Canvas/CarSelection/Details/BuyBtn")->GetComponent<engine::Button>()->Click();
    } else {
      m.WeaponSelection();
      m.WeaponSelection_TurnOnGrenade();
      At(fresh, "Canvas/WeaponSelection/GrenadeScreen/Details/BuyBtn")->GetComponent<engine::Button>()->Click();
    }
    const std::string label = what + (c.enough ? " at the price" : " one coin short");
    EXPECT_EQ(fresh.store().GetInt("Coins"), c.enough ? 0 : balance) << label;
    EXPECT_EQ(At(fresh, "Canvas/CoinsBox/CoinsText")->GetComponent<engine::Text>()->text,
              c.enough ? "0" : std::to_string(m.coins))
        << label;
    if (what == "grenade") {
      // Grenades are a number that grows by one, 3 to 4, while guns and cars are marked
      // "Unlocked"; an item not bought has no key and reads as an empty string.
      EXPECT_EQ(fresh.store().GetInt(key), c.enough ? 4 : 3) << label;
    } else {
      EXPECT_EQ(fresh.store().GetString(key), c.enough ? "Unlocked" : "") << label;
    }
    EXPECT_EQ(At(fresh, "Canvas/WatchAdPanel")->activeSelf(), !c.enough) << label;
    if (!c.enough && what == "grenade") {
      EXPECT_EQ(m.watchAdText->text, "Watch ad to earn 500 coins");
    }
    if (c.enough && what != "grenade") {
      const char* play =
          what == "gun" ? "Canvas/WeaponSelection/GunScreen/Details/PlayBtn" : "Canvas/CarSelection/Details/SelectBtn";
      // Once a gun or car is bought, its play or select button must be on display so that it can
      // be used straight away.
      EXPECT_TRUE(At(fresh, play)->activeSelf()) << label;
    }
  }
}

// With five guns, left from 0 goes to 4 and right from 4 returns to 0. The match is given the
// index plus one: gun 0 is stored as 1 and gun 4 as 5.
TEST_F(MainMenuTest, GunArrowsWrapAndPlayStoresTheIndexPlusOne) {
  OpenMenu();
  menu().WeaponSelection();
  EXPECT_EQ(engine.store().GetInt("SelectedGun"), 0);
  EXPECT_EQ(engine.store().GetString("Gun0"), "Unlocked");
  const int last = static_cast<int>(menu().guns.size()) - 1;
  ASSERT_EQ(last, 4);
  menu().WeaponSelection_Right_LeftBtnFunc("Left");
  EXPECT_EQ(menu().gunIndex, last);
  EXPECT_EQ(TextAt("Canvas/WeaponSelection/GunScreen/Details/GunName"), menu().gunNames[last]);
  EXPECT_TRUE(menu().guns[last]->activeSelf());
  EXPECT_FALSE(menu().guns[0]->activeSelf());
  const auto& details = *menu().guns[last]->GetComponent<game::GunDetails>();
  EXPECT_FLOAT_EQ(menu().range->fillAmount(), details.range);
  EXPECT_FLOAT_EQ(menu().power->fillAmount(), details.power);
  menu().WeaponSelection_Right_LeftBtnFunc("Right");
  EXPECT_EQ(menu().gunIndex, 0);
  // A marker text shows whether the label is written at all; comparing names could not tell a
  // skipped write from one with the same name.
  menu().gunNameText->text = "as it was";
  menu().WeaponSelection_SelectWeapon(0);  // already showing: the name is not written again
  EXPECT_EQ(menu().gunNameText->text, "as it was");
  Tap("Canvas/WeaponSelection/GunScreen/Details/PlayBtn");
  EXPECT_EQ(engine.store().GetInt("SelectedWeapon"), 1);
  EXPECT_EQ(Logged("analytics: ButtonPressed ScreenName=WeaponSelection ButtonName=Play"), 1);
  // Gun 4 is marked as owned before the screen opens again, so that its play button can be used
  // without a purchase.
  engine.store().SetString("Gun4", "Unlocked");
  menu().WeaponSelection();
  menu().WeaponSelection_Right_LeftBtnFunc("Left");
  Tap("Canvas/WeaponSelection/GunScreen/Details/PlayBtn");
  EXPECT_EQ(engine.store().GetInt("SelectedWeapon"), 5);
}

// Unlike the guns, the cars do not wrap around. From car 0 three steps reach car 3 with the next
// arrow still shown, and the fourth reaches car 4, the last, where it hides.
TEST_F(MainMenuTest, CarArrowsHideAtTheEndsAndTheBarsShowTheRatings) {
  OpenMenu();
  menu().OpenCarScreen();
  EXPECT_TRUE(Shown("Canvas/CarSelection/Details/SelectBtn"));
  EXPECT_FALSE(Object("Canvas/CarSelection/PreviousBtn").activeSelf());
  for (int i = 0; i < 3; ++i) menu().NextCar();
  EXPECT_TRUE(Object("Canvas/CarSelection/NextBtn").activeSelf());
  Tap("Canvas/CarSelection/NextBtn");
  EXPECT_EQ(menu().carIndex, 4);
  EXPECT_FALSE(Object("Canvas/CarSelection/NextBtn").activeSelf());
  Tap("Canvas/CarSelection/PreviousBtn");
  EXPECT_TRUE(Object("Canvas/CarSelection/NextBtn").activeSelf());

  // Known ratings replace the car's own so that the bars can be checked exactly: a speed of 250
  // fills half the bar and a brake of 6000 fills it.
  auto& specs = *menu().cars[3]->GetComponent<game::CarSpecifications>();
  specs.carSpeed = 250;
  specs.carBrake = 6000;
  menu().UnlockCarsCheck(3);
  EXPECT_FLOAT_EQ(menu().speedImage->fillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(menu().brakeImage->fillAmount(), 1.0f);
  EXPECT_EQ(TextAt("Canvas/CarSelection/Details/CarName"), specs.carName);

  // A single car hides both arrows.
  menu().cars.resize(1);
  menu().carIndex = 0;
  // With one car left, index 0 is both the first and the last. The index is reset beforehand,
  // because the list has just shrunk below the old one.
  menu().UnlockCarsCheck(0);
  EXPECT_FALSE(Object("Canvas/CarSelection/NextBtn").activeSelf());
  EXPECT_FALSE(Object("Canvas/CarSelection/PreviousBtn").activeSelf());
}

TEST_F(MainMenuTest, RateAndMoreGamesOpenTheirAddresses) {
  OpenMenu();
  Tap("Canvas/MainScreen/RateBtn");
  Tap("Canvas/MainScreen/MoreGamesBtn");
  const auto& urls = engine.application().openedUrls;
  ASSERT_EQ(urls.size(), 2u);
  // The rating address is put together from the menu's store address and the application's own
  // identifier, while the other button opens its link unchanged.
  EXPECT_EQ(urls[0], menu().storeAddress + "/store/apps/details?id=" + engine.application().identifier);
  EXPECT_EQ(urls[1], menu().moreGamesLink);
  EXPECT_EQ(Logged("ad: banner and app-open requested"), 1);
}

TEST_F(MainMenuTest, KeysGoBackPressPlayAndStepGuns) {
  OpenMenu();
  // The key is held for one frame and released for the next, so the same key pressed twice in a
  // row arrives as two separate presses.
  auto press = [&](const std::string& key) {
    engine.input().QueueKey(key, true);
    engine.RunFrames(1);
    engine.input().QueueKey(key, false);
    engine.RunFrames(1);
  };
  press("Escape");  // closes the first run's daily panel
  EXPECT_FALSE(Object("Canvas/DailyReward").activeSelf());
  press("Escape");  // on the main screen: nothing
  EXPECT_TRUE(Shown("Canvas/MainScreen"));
  Tap("Canvas/MainScreen/PlayBtn");
  // The key obeys the same rule as the button: while play cannot be pressed, Return leaves the
  // screen as it is.
  press("Return");  // no mode picked: the play button cannot be pressed
  EXPECT_TRUE(Shown("Canvas/ModeSelection"));
  Tap("Canvas/ModeSelection/TDMBtn");
  press("Return");
  ASSERT_TRUE(Shown("Canvas/WeaponSelection"));
  press("Left");
  EXPECT_EQ(menu().gunIndex, 4);
  press("Right");
  EXPECT_EQ(menu().gunIndex, 0);
  // The team match has no level or time screen, so going back from the weapons leads straight to
  // the mode screen.
  press("Escape");
  EXPECT_TRUE(Shown("Canvas/ModeSelection"));
  EXPECT_FALSE(Shown("Canvas/WeaponSelection"));
  press("Escape");
  EXPECT_TRUE(Shown("Canvas/MainScreen"));
}

// The showroom follows the menu's state a frame later, so each change is followed by a frame
// before the stand is looked at. One model at a time is expected: the grenade replaces the gun,
// and car 1 is shown without car 0.
TEST_F(MainMenuTest, TheShownItemsModelTurnsInTheShowroomAndTheCarGoesWhenSelected) {
  OpenMenu();
  engine::GameObject& backdrop = Object("Canvas/Background");
  engine::GameObject* stand = engine.Find("Showroom/Stand");
  ASSERT_TRUE(stand);
  engine.RunFrames(1);
  EXPECT_TRUE(backdrop.activeSelf()) << "no shop screen, no model";
  menu().WeaponSelection();
  engine.RunFrames(1);
  EXPECT_TRUE(stand->FindChild("Gun0")->activeSelf());
  menu().WeaponSelection_TurnOnGrenade();
  engine.RunFrames(1);
  EXPECT_FALSE(stand->FindChild("Gun0")->activeSelf());
  EXPECT_TRUE(stand->FindChild("Grenade")->activeSelf());
  menu().OpenCarScreen();
  menu().NextCar();
  engine.RunFrames(1);
  // The angle is taken after the car has appeared and compared half a second on: 20 degrees a
  // second for 0.5 s makes 10.
  const float turned = stand->transform().eulerAngles().y;
  engine.RunSeconds(0.5);
  EXPECT_NEAR(stand->transform().eulerAngles().y - turned, 10, 0.5) << "20 degrees a second";
  EXPECT_FALSE(backdrop.activeSelf());
  EXPECT_TRUE(stand->FindChild("Car1")->activeSelf());
  EXPECT_FALSE(stand->FindChild("Car0")->activeSelf());
  // Stepping back to car 0 selects the one that is owned from the first run.
  menu().PreviousCar();
  menu().SelectCar();  // hides the car display, so the model goes too
  engine.RunFrames(1);
  EXPECT_FALSE(stand->FindChild("Car0")->activeSelf());
}

// Two states of the camera are compared: it drifts while plain panels are up and holds still at
// heading 0 while a model is on show.
TEST_F(MainMenuTest, TheMenuLooksOverTheHuntingGroundAndFacesTheStandForAModel) {
  OpenMenu();
  engine::GameObject& camera = Object("Main Camera");
  ASSERT_NE(engine.Find("Terrain"), nullptr) << "the ground stands behind the panels";
  engine.RunSeconds(10);
  const float away = camera.transform().eulerAngles().y;
  // The remainder folds the heading into -180 to 180, so 358 degrees counts as -2. Without it a
  // small turn to the left would look like a large one, and the check against 0 below could fail
  // at 359.99.
  EXPECT_GT(std::abs(std::remainder(away, 360.0f)), 5) << "the view drifts while the panels are up";
  menu().OpenCarScreen();
  engine.RunFrames(2);
  EXPECT_NEAR(std::remainder(camera.transform().eulerAngles().y, 360.0f), 0, 0.01) << "facing the stand";
  engine.RunSeconds(5);
  // Five more seconds tell a camera that stays put from one that was merely passing heading 0.
  EXPECT_NEAR(std::remainder(camera.transform().eulerAngles().y, 360.0f), 0, 0.01) << "still while a model shows";
  // The stand stands on the ground rather than in it.
  const engine::Vec3 floor = engine.Find("Showroom")->transform().position();
  // The ground height is sampled at the showroom's own x and z, so the check holds wherever on the
  // terrain the stand is placed.
  EXPECT_NEAR(floor.y, scenes::OnGround(engine, {floor.x, 0, floor.z}).y, 0.01);
}

}  // namespace
