/*
 * Builds a blast as two objects, one for the fireball and light and one for the sound, and
 * animates the first. Spawn draws the opening look at once; after that each update turns the time
 * since Start into progress, and Show derives size, colour and light from it. Both objects are
 * given their removal time when they are made.
 */
#include "packages/fps/BlastEffect.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"

namespace fps {

namespace {
constexpr engine::Color kFireball{1.0f, 0.62f, 0.16f, 0.85f};
constexpr engine::Color kFlash{1.0f, 0.78f, 0.4f, 1};
constexpr float kStartDiameter = 0.4f;
}  // namespace

const engine::OpTable& BlastEffect::StaticOperations() {
  static const engine::OpTable table;
  return table;
}

BlastEffect& BlastEffect::Spawn(engine::Engine& engine, engine::Vec3 where, float diameter, const std::string& clip) {
  BlastEffect* effect = nullptr;
  // The effect is dereferenced after this call, so the lambda has to have run by the time
  // Construct returns.
  engine.Construct([&] {
    engine::GameObject& object = engine.activeScene().CreateObject(kObjectName);
    object.transform().SetPosition(where);
    auto& ball = object.AddComponent<engine::MeshRenderer>();
    ball.mesh = engine::MeshKind::Sphere;
    ball.castShadows = false;
    auto& light = object.AddComponent<engine::Light>();
    light.type = engine::LightType::Point;
    light.color = kFlash;
    effect = &object.AddComponent<BlastEffect>();
    // Never below the starting size, so the ball cannot shrink as it spreads.
    effect->diameter = std::max(diameter, kStartDiameter);
    effect->Show();
    engine.Destroy(object, effect->seconds);

    // Leaves the lambda only; the fireball is already built and Spawn still returns it.
    if (clip.empty()) return;
    engine::GameObject& sound = engine.activeScene().CreateObject(kSoundObjectName);
    sound.transform().SetPosition(where);
    auto& source = sound.AddComponent<engine::AudioSource>();
    source.clip = clip;
    source.loop = false;
    engine.Destroy(sound, engine.audio().ClipLength(clip, engine.log()));
  });
  return *effect;
}

void BlastEffect::Start() { startTime_ = engine().time().time; }

void BlastEffect::Update() {
  // The subtraction is done in double before the cast, which keeps short intervals exact late in a
  // long game. Zero seconds counts as finished.
  progress_ =
      seconds > 0 ? std::clamp(static_cast<float>((engine().time().time - startTime_) / seconds), 0.0f, 1.0f) : 1.0f;
  Show();
}

void BlastEffect::Show() {
  // Fast growth at first, as a blast front slows; the glow fades as it spreads.
  float grown = 1 - (1 - progress_) * (1 - progress_);
  // Halfway through, grown is 0.75, so a blast of diameter 8 is already 0.4 + 7.6 * 0.75 = 6.1
  // across.
  float across = kStartDiameter + (diameter - kStartDiameter) * grown;
  if (auto* ball = GetComponent<engine::MeshRenderer>()) {
    ball->size = {across, across, across};
    ball->color = kFireball;
    ball->color.a = kFireball.a * (1 - progress_);
    ball->color.g = kFireball.g + 0.3f * (1 - progress_);  // yellow at the core of the bang, orange as it spreads
  }
  if (auto* light = GetComponent<engine::Light>()) {
    light->intensity = lightIntensity * (1 - progress_);
    light->range = diameter * 1.5f;
  }
}

}  // namespace fps
