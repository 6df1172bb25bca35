#pragma once
// The gameplay scene "GamePlay": the match controller, the mode roots with their HUD groups and
// result panels, the player, the cameras, the car slots and the popup template.
#include "engine/scene/Scene.h"

namespace scenes {

void BuildGamePlay(engine::Scene& scene);

}  // namespace scenes
