#pragma once
// The ad manager's object: the manager with its unit ids and its own canvas of panels (the ad-loading
// panel, no ad available, the congratulations, the banner's backdrop, the status line). Every scene adds
// one; the first survives scene loads and later copies remove themselves.
#include "engine/scene/Scene.h"

namespace scenes {

void AddAdManager(engine::Scene& scene);

}  // namespace scenes
