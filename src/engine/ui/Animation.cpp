/*
 * Keeps a game object's named clips in a list and tracks the playing one by its index, with -1 for
 * none. Play sets the index and samples at 0, then Update adds each frame's delta time and samples
 * again until the clip ends or Stop resets the index.
 */
#include "engine/ui/Animation.h"

#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

const OpTable& Animation::StaticOperations() {
  static const OpTable table = MakeOps<Animation>({{"Play", &Animation::PlayByName}, {"Stop", &Animation::Stop}});
  return table;
}

void Animation::AddClip(AnimationClip added) {
  if (added.name.empty() || !added.sample) {
    engine().log().Error("Animation.AddClip on '" + gameObject().Path() +
                         "': a clip needs a name and a sample function");
    return;
  }
  // Written as a negation so that NaN, which fails every comparison, is caught along with negative
  // lengths.
  if (!(added.length >= 0) || !std::isfinite(added.length)) {
    engine().log().Error("Animation.AddClip on '" + gameObject().Path() + "': clip '" + added.name +
                         "' has a bad length; it is treated as 0");
    added.length = 0;
  }
  // Replacing in place keeps every index valid, so a clip replaced while it plays carries on from
  // the current time with its new sample function.
  for (auto& existing : clips_)
    if (existing.name == added.name) {
      existing = std::move(added);
      return;
    }
  clips_.push_back(std::move(added));
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
  for (const auto& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

bool Animation::Play(std::string_view name) {
  for (std::size_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i].name != name) continue;
    playing_ = static_cast<int>(i);
    time_ = 0;
    Sample(i, 0);
    return true;
  }
  engine().log().Error("Animation.Play on '" + gameObject().Path() + "': no clip '" + std::string(name) + "'");
  return false;
}

void Animation::Stop() { playing_ = -1; }

bool Animation::IsPlaying(std::string_view name) const {
  return playing_ >= 0 && clips_[static_cast<std::size_t>(playing_)].name == name;
}

void Animation::OnEnable() {
  if (playAutomatically && !clip.empty()) Play(clip);
}

void Animation::Update() {
  if (playing_ < 0) return;
  auto index = static_cast<std::size_t>(playing_);
  const AnimationClip& c = clips_[index];
  time_ += static_cast<float>(engine().time().deltaTime);
  // A looping clip of length 0 also ends here, which keeps a zero divisor out of the fmod below.
  if (c.length <= 0 || (!c.loop && time_ >= c.length)) {
    // An overshoot is cut back: at length 1, a step from 0.98 to 1.03 samples exactly 1.
    time_ = c.length;
    playing_ = -1;  // before sampling, so the sample may start another clip
    Sample(index, c.length);
    return;
  }
  if (c.loop) time_ = std::fmod(time_, c.length);  // wrapped, so long loops keep their precision
  Sample(index, time_);
}

void Animation::Sample(std::size_t index, float t) {
  // A copy: the sample function may add clips, which moves the stored ones.
  auto sample = clips_[index].sample;
  sample(gameObject(), t);
}

}  // namespace engine
