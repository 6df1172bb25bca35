#pragma once
// What a grenade's blast leaves to see and hear: a growing fireball, a flash of light and the bang.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace fps {

/// A fireball that grows from a small ball to `diameter` while fading out, lit by a point light that dies with
/// it; the object destroys itself after `seconds` of game time. The bang plays from a separate object that
/// lives as long as its clip, so the sound is not cut off with the fireball.
class BlastEffect : public engine::Component {
  HG_COMPONENT(BlastEffect)

  /// The object name of a blast, and of its sound.
  static constexpr const char* kObjectName = "GrenadeBlast";
  static constexpr const char* kSoundObjectName = "GrenadeBlastSound";

  float seconds = 0.6f;
  /// How wide the fireball grows, world units.
  float diameter = 8.0f;
  /// Peak brightness of the light.
  float lightIntensity = 4.0f;

  /// Makes a blast at `where` (the fireball and its light) and the bang `clip` there (none when empty).
  static BlastEffect& Spawn(engine::Engine& engine, engine::Vec3 where, float diameter, const std::string& clip);

  /// 0 at the blast, 1 when it is over.
  float progress() const { return progress_; }

  void Start() override;
  void Update() override;

 private:
  void Show();

  double startTime_ = 0;
  float progress_ = 0;
};

}  // namespace fps
