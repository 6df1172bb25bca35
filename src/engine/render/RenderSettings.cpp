/*
 * Computes how far fog lets a surface show through, and finds the settings component that governs
 * the active scene.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"

namespace engine {

float Fog::Visibility(float distance) const {
  if (!enabled) return 1.0f;
  distance = std::max(0.0f, distance);
  float visible = 1.0f;
  switch (mode) {
    case FogMode::Linear:
      // With start 0 and end 300, distance 75 gives 225 / 300 = 0.75. When end is not beyond start
      // the fog becomes a hard edge at end, which avoids dividing by zero.
      visible = end > start ? (end - distance) / (end - start) : (distance < end ? 1.0f : 0.0f);
      break;
    case FogMode::Exponential: visible = std::exp(-density * distance); break;
    case FogMode::ExponentialSquared: visible = std::exp(-(density * distance) * (density * distance)); break;
  }
  return std::clamp(visible, 0.0f, 1.0f);
}

const OpTable& RenderSettings::StaticOperations() {
  static const OpTable table = MakeOps<RenderSettings>({});
  return table;
}

RenderSettings* RenderSettings::Active(Engine& engine) {
  RenderSettings* found = nullptr;
  engine.ForEachObject([&](GameObject& object) {
    // The walk cannot be stopped early, so once something is found the remaining visits return at
    // once.
    if (found || &object.scene() != &engine.activeScene() || !object.activeInHierarchy()) return;
    for (RenderSettings* settings : object.GetComponents<RenderSettings>())
      if (settings->IsActiveAndEnabled()) {
        found = settings;
        return;
      }
  });
  return found;
}

}  // namespace engine
