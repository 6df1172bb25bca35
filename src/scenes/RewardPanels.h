#pragma once
// The menu's reward panels: the seven-day calendar with its congratulation card, the spin wheel with its
// pointer and offer, and the spin-availability line on the main screen.
#include "engine/scene/GameObject.h"

namespace game {
class MainMenuScript;
}

namespace scenes {

/// Builds "DailyReward" and "SpinWheel" onto the menu's canvas and wires them into `menu`.
void BuildRewardPanels(engine::GameObject& canvas, game::MainMenuScript& menu);

}  // namespace scenes
