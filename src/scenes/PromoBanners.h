#pragma once
// The cross-promotion banners of a front screen: the scene's manager and its banner views.
#include "engine/scene/GameObject.h"

namespace scenes {

/// Adds a manager and two main-set banners (screens 1 and 2) in the lower corners of `canvas`; they stay
/// hidden until the feed has loaded, so offline nothing shows.
void AddPromoBanners(engine::GameObject& canvas);

}  // namespace scenes
