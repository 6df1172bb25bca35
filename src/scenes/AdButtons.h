#pragma once
// The result panels' watch-ad offers: a revive on the career failure and the free hunt's death, a minute
// more when the free hunt's time is up.
#include "engine/scene/GameObject.h"

namespace scenes {

/// A button on the panel's card that asks for a video granting `reward`.
void AddWatchAdButton(engine::GameObject& panel, const std::string& reward, const std::string& label, float y);

}  // namespace scenes
