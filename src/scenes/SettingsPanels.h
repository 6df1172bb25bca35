#pragma once
// The settings screens of the menu and the match, and the layout editor of the match's controls.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "scenes/SceneKit.h"

namespace game {
class GameManager;
class MainMenuScript;
}  // namespace game

namespace scenes {

struct Content;

/// A control of the match's HUD as the layout editor shows it: its object name, caption and place.
struct HudControlPlace {
  const char* name;
  const char* label;
  Place place;
  bool round = false;
  /// Shown in the car (in place of the controls on foot).
  bool inCar = false;
};

/// The clips of the sounds manager's named sounds, each in the sound catalogue.
const std::vector<std::string>& NamedSoundClips();

/// The controls the editor offers, placed as the match builds them.
const std::vector<HudControlPlace>& HudControlPlaces();

/// The menu's settings screen, the layout editor behind it, the sound switches' manager and the main
/// screen's Settings button.
void BuildMenuSettings(engine::GameObject& canvas, game::MainMenuScript& menu, const Content& content);

/// The match's settings panel behind the pause panel's Settings button, the player's look preferences,
/// the sound switches' manager (the match's named sounds and every button's click), and the saved layout on
/// the HUD's controls.
void BuildMatchSettings(engine::GameObject& canvas, engine::GameObject& player, game::GameManager& gm);

}  // namespace scenes
