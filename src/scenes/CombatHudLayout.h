#pragma once
// The combat readouts laid over the gameplay HUD: ammunition and reload, hit and kill marks, the hurt edges, the
// map-edge warning, the match's coins and the team match's score captions.
#include "engine/scene/GameObject.h"
#include "game/hud/CombatHud.h"

namespace fps {
class WeaponSet;
}

namespace scenes {

/// Adds the readouts under `hud` (its "Controls", "CoinsText" and "TdmHud" children are used when present) and
/// the CombatHud that drives them, following `weapons` and the FPSPlayer on `playerInner`, as seen from `camera`.
game::CombatHud& BuildCombatHud(engine::GameObject& hud, engine::GameObject& playerInner, engine::GameObject& camera,
                                fps::WeaponSet& weapons);

}  // namespace scenes
