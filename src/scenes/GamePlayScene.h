#pragma once
// The gameplay scene "GamePlay": the match controller, the mode roots with their HUD groups and
// result panels, the player, the cameras, the car slots and the popup template.
#include <memory>

#include "engine/scene/Scene.h"
#include "scenes/content/Content.h"

namespace scenes {

void BuildGamePlay(engine::Scene& scene, const std::shared_ptr<const Content>& content);

}  // namespace scenes
