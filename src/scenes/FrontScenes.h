#pragma once
// The front end's scenes: "Launch" (the slideshow and loading bar, then the consent screen) and
// "MainMenu" (the menu's screens, the weapon and car shops, the hand-over to "GamePlay").
#include <memory>

#include "engine/scene/Scene.h"

namespace scenes {

struct Content;

void BuildLaunch(engine::Scene& scene);
/// The shops' guns and cars, their prices and ratings come from `content`.
void BuildMainMenu(engine::Scene& scene, const std::shared_ptr<const Content>& content);

}  // namespace scenes
