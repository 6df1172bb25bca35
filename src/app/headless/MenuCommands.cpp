/*
 * Reads the main menu's state for scripts: whether a button can be pressed, how many levels are
 * open and which is picked, and the gun on show. The button commands work on an object path, while
 * the level and gun commands go through the current MainMenuScript and fail with a ScriptError
 * when there is none. For levels and guns, print and expect share one reader, so a script can copy
 * what a print shows into an expectation.
 */
#include "app/headless/MenuCommands.h"

#include <ostream>
#include <string>

#include "app/headless/Automation.h"
#include "app/headless/CommandArgs.h"
#include "platform/json/Json.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/MainMenuScript.h"

namespace headless {

namespace {

// Throws for an object without a Button, so callers may use the result unchecked.
engine::Button& ButtonAt(Automation& a, const std::string& path) {
  auto* button = a.FindObject(path).GetComponent<engine::Button>();
  if (!button) throw ScriptError(path + " is not a button");
  return *button;
}

game::MainMenuScript& Menu() {
  // Looked up anew on each call, so no pointer to a menu is kept from one scene to the next.
  game::MainMenuScript* menu = game::MainMenuScript::instance.Get();
  if (!menu) throw ScriptError("no menu in this scene");
  return *menu;
}

struct Levels {
  int open = 0;         // level buttons that can be pressed
  int highlighted = 0;  // the picked level's number (1-based); 0 when none wears the picked picture
};

Levels ReadLevels() {
  game::MainMenuScript& menu = Menu();
  Levels levels;
  for (std::size_t i = 0; i < menu.levelButtons.size(); ++i) {
    engine::Button* button = menu.levelButtons[i].Get();
    // An empty slot is passed over but keeps its place in the numbering, so later buttons do not
    // shift.
    if (!button) continue;
    if (button->IsInteractable()) ++levels.open;
    const auto* picture = button->GetComponent<engine::Image>();
    // The game is not asked which level is picked; it is told by the look. Sprite and colour must
    // both equal the menu's highlighted pair, as either alone could also belong to another button.
    // A match at index 2 gives level 3, and if several match the last one counts.
    if (picture && picture->sprite == menu.highlightedSprite.sprite && picture->color == menu.highlightedSprite.color)
      levels.highlighted = static_cast<int>(i) + 1;
  }
  return levels;
}

std::string Describe(const Levels& levels) {
  return "open " + std::to_string(levels.open) + ", highlighted " + std::to_string(levels.highlighted);
}

std::string ShownGun() {
  game::MainMenuScript& menu = Menu();
  // A menu without the name text reads as an empty name, so the result then ends in "" instead of
  // failing.
  const std::string name = menu.gunNameText ? menu.gunNameText->text : std::string();
  return std::to_string(menu.gunIndex) + " " + platform::QuoteJson(name);
}

void InteractablePrint(Automation& a, const Command& c) {
  a.out() << c.Text(0) << " interactable: " << (ButtonAt(a, c.Text(0)).IsInteractable() ? "true" : "false") << '\n';
}
void InteractableExpect(Automation& a, const Command& c) {
  const bool actual = ButtonAt(a, c.Text(0)).IsInteractable();
  if (actual != c.Bool(1)) throw ExpectationFailed{c.Bool(1) ? "true" : "false", actual ? "true" : "false"};
}

void LevelsPrint(Automation& a, const Command&) { a.out() << "levels: " << Describe(ReadLevels()) << '\n'; }
void LevelsExpect(Automation&, const Command& c) {
  const Levels actual = ReadLevels();
  // The table limits both numbers to 0 to 1000, so narrowing them to int loses nothing.
  const Levels expected{static_cast<int>(c.Int(0)), static_cast<int>(c.Int(1))};
  if (actual.open != expected.open || actual.highlighted != expected.highlighted)
    throw ExpectationFailed{Describe(expected), Describe(actual)};
}

void GunPrint(Automation& a, const Command&) { a.out() << "gun: " << ShownGun() << '\n'; }
void GunExpect(Automation&, const Command& c) {
  // Put together exactly as ShownGun() does it, for example 0 "Rifle", so one text comparison
  // covers both index and name. A change of format must be made in both places.
  const std::string expected = std::to_string(c.Int(0)) + " " + platform::QuoteJson(c.Text(1));
  const std::string actual = ShownGun();
  if (actual != expected) throw ExpectationFailed{expected, actual};
}

}  // namespace

const std::vector<CommandEntry>& MenuCommands() {
  // The true in each row goes with handlers that need a loaded scene: all of them look up a button
  // or the menu.
  static const std::vector<CommandEntry> table = {
      {"interactable print",
       {TextArg("PATH")},
       "print whether the button at PATH can be pressed",
       true,
       InteractablePrint},
      {"interactable expect",
       {TextArg("PATH"), BoolArg("BOOL")},
       "expect the button at PATH to be pressable, or not",
       true,
       InteractableExpect},
      {"menu levels print", {}, "print how many level buttons are open and which level is picked", true, LevelsPrint},
      {"menu levels expect",
       {IntArg("OPEN", 0, 1000), IntArg("HIGHLIGHTED", 0, 1000)},
       "expect OPEN level buttons open and level HIGHLIGHTED (1-based, 0: none) picked",
       true,
       LevelsExpect},
      {"menu gun print", {}, "print the index and name of the gun the weapon screen shows", true, GunPrint},
      {"menu gun expect",
       {IntArg("INDEX", 0, 1000), TextArg("NAME")},
       "expect the weapon screen to show gun INDEX named NAME",
       true,
       GunExpect},
  };
  return table;
}

}  // namespace headless
