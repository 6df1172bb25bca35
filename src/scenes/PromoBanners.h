#pragma once
// The cross-promotion banners of the game's screens: each scene's manager and its banner views. Main-set
// screen numbers: 1 the main screen, 2 the mode, level and time choice, 3 the shops (weapons, cars, coins),
// 4 the pause panel, 5 the daily reward and the wheel. The back-screen set, three banners in a row, is on
// the panels that end a match, the way back out of it. Every banner stays hidden until its set has loaded,
// so offline nothing shows, and each sits where it covers no control at 4:3 and 16:9.
#include "engine/scene/GameObject.h"

namespace scenes {

/// The menu's manager and banners: screens 1, 2, 3 and 5, on their screens under `canvas` (built first).
void AddPromoBanners(engine::GameObject& canvas);

/// The match's manager, the pause panel's banner (screen 4) and the back-screen row on each result panel.
void AddMatchPromoBanners(engine::GameObject& canvas);

}  // namespace scenes
