#pragma once
// The launch scene and the stand-in menu, until the real front end is built: "Launch" hands over to
// "MainMenu", whose buttons pick a mode and start "GamePlay".
#include "engine/scene/Scene.h"

namespace scenes {

void BuildLaunch(engine::Scene& scene);
void BuildMainMenu(engine::Scene& scene);

}  // namespace scenes
