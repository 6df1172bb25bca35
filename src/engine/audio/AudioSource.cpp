/*
 * Runs one source's playback as a small state machine and reports its changes to the back-end. Two
 * independent holds, the source's own pause and the listener's, combine in Held(), and the
 * back-end hears only when the combined result flips. AudioSystem::Update drives each frame,
 * setting the listener hold first and then calling Advance, which moves the time and ends or wraps
 * the clip.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// Absorbs rounding in summed frame times: ten steps of 0.1 add up to slightly under 1.0, which
// would otherwise cost a 1 s clip an extra frame.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

const OpTable& AudioSource::StaticOperations() {
  static const OpTable table = MakeOps<AudioSource>({
      {"Play", &AudioSource::Play},
      {"Pause", &AudioSource::Pause},
      {"UnPause", &AudioSource::UnPause},
      {"Stop", &AudioSource::Stop},
  });
  return table;
}

float AudioSource::EffectiveVolume() const {
  // NaN must not get through: it differs from itself, so Advance would report a volume change
  // every frame.
  if (mute || !std::isfinite(volume)) return 0.0f;
  return std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::OnEnable() {
  engine().audio().Register(*this);
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
  // Stops while still registered; the id outlives unregistering, so enabling again reuses it.
  Stop();
  engine().audio().Unregister(*this);
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    engine().log().Error("AudioSource on '" + gameObject().Path() +
                         "' can't play: the source is disabled or its object is inactive");
    return;
  }
  if (clip.empty()) {
    engine().log().Error("AudioSource on '" + gameObject().Path() + "' has no clip to play");
    return;
  }
  AudioSystem& audio = engine().audio();
  audio.Register(*this);  // Play may come before OnEnable while the object is being built
  length_ = audio.ClipLength(clip, engine().log());
  playing_ = true;
  paused_ = false;
  // Takes the listener pause at once instead of waiting for the next Update, so a source started
  // during a pause is held from its first moment.
  listenerHeld_ = audio.pause && !ignoreListenerPause;
  time_ = 0;
  sentVolume_ = EffectiveVolume();
  audio.backend().SourceStarted(id_, clip, sentVolume_, loop, 0);
  if (listenerHeld_) audio.backend().SourcePaused(id_);
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  // Read before paused_ changes: if the listener already holds the source, the back-end has been
  // told to pause.
  bool wasHeld = Held();
  paused_ = true;
  if (!wasHeld) engine().audio().backend().SourcePaused(id_);
}

void AudioSource::UnPause() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  // If the listener still holds the source, the resume is sent later by SetListenerHeld.
  if (!Held()) engine().audio().backend().SourceResumed(id_);
}

void AudioSource::Stop() {
  bool wasPlaying = playing_;
  playing_ = false;
  paused_ = false;
  time_ = 0;
  if (wasPlaying) engine().audio().backend().SourceStopped(id_);
}

void AudioSource::SetListenerHeld(bool held) {
  if (listenerHeld_ == held) return;
  bool wasHeld = Held();
  listenerHeld_ = held;
  // The flag is stored even for an idle source, but a source paused by the game stays held either
  // way, so nothing is sent.
  if (!playing_ || wasHeld == Held()) return;
  AudioBackend& backend = engine().audio().backend();
  if (held)
    backend.SourcePaused(id_);
  else
    backend.SourceResumed(id_);
}

void AudioSource::Advance(double deltaTime, double unscaledDeltaTime) {
  if (!playing_) return;
  // Comes before the hold check so that a paused source also passes on volume and mute changes.
  float effective = EffectiveVolume();
  if (effective != sentVolume_) {
    sentVolume_ = effective;
    engine().audio().backend().SourceVolumeChanged(id_, effective);
  }
  if (Held()) return;
  time_ += ignoreListenerPause ? unscaledDeltaTime : deltaTime;
  if (time_ + kTimeEpsilon < length_) return;
  // Subtracts whole lengths, so a long frame may skip several rounds: 5.1 s into a 2 s clip
  // becomes 1.1 s. When the tolerance counts a round slightly early the result is just below zero,
  // hence the max.
  if (loop)
    time_ = std::max(0.0, time_ - length_ * std::floor((time_ + kTimeEpsilon) / length_));
  else
    Stop();
}

void AudioSource::Announce(AudioBackend& backend) const {
  if (!playing_) return;
  // Sends the last reported volume; a newer one follows in the next Advance. The start must
  // precede the pause, as a new back-end does not know the source yet.
  backend.SourceStarted(id_, clip, sentVolume_, loop, time_);
  if (Held()) backend.SourcePaused(id_);
}

}  // namespace engine
