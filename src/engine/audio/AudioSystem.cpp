/*
 * Holds the list of enabled sources and steps them once a frame, passing listener changes to the
 * current back-end. Sources add and remove themselves through Register and Unregister, and ask for
 * their clip's length when they start. The list holds Ref handles that can go empty, so walks over
 * it skip or first drop the empty ones.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Infinity counts as invalid and gives 0, not 1.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

// Installs the silent back-end so that backend(), which dereferences the pointer, works from the
// start.
AudioSystem::AudioSystem() { SetBackend(nullptr); }

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // The old back-end is destroyed here without a stop for its playing sources.
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
  sentListenerVolume_ = Clamp01(listenerVolume);
  backend_->ListenerVolumeChanged(sentListenerVolume_);
  for (const auto& ref : sources_)
    if (AudioSource* source = ref.Get()) source->Announce(*backend_);
}

bool AudioSystem::RegisterClip(AudioClipInfo clip) {
  if (clip.name.empty() || !std::isfinite(clip.lengthSeconds) || clip.lengthSeconds <= 0) return false;
  // The key is copied first because the clip, name included, is moved into the map. Replacing a
  // clip leaves sources already playing with the length they read in Play.
  std::string name = clip.name;
  clips_[name] = std::move(clip);
  return true;
}

const AudioClipInfo* AudioSystem::FindClip(std::string_view name) const {
  auto it = clips_.find(std::string(name));
  return it != clips_.end() ? &it->second : nullptr;
}

double AudioSystem::ClipLength(std::string_view name, Log& log) {
  if (const AudioClipInfo* info = FindClip(name)) return info->lengthSeconds;
  // The insert succeeds only the first time a name is seen, which limits the warning to one.
  if (warnedClips_.insert(std::string(name)).second)
    log.Warning("audio: clip '" + std::string(name) + "' is not registered; it plays for " +
                std::to_string(defaultClipSeconds) + " s");
  // A zero, negative or NaN default falls back to 1 s, because looping sources divide by the
  // length.
  return defaultClipSeconds > 0 ? defaultClipSeconds : 1.0;
}

std::size_t AudioSystem::sourceCount() const {
  return static_cast<std::size_t>(
      std::count_if(sources_.begin(), sources_.end(), [](const Ref<AudioSource>& s) { return bool(s); }));
}

void AudioSystem::Register(AudioSource& source) {
  // A second entry would advance the source twice per frame.
  if (source.registered_) return;
  // Ids start at 1, leaving 0 to mean "none yet", and a source keeps its id when it registers
  // again.
  if (source.id_ == 0) source.id_ = nextSourceId_++;
  source.registered_ = true;
  sources_.emplace_back(source);
}

void AudioSystem::Unregister(AudioSource& source) {
  if (!source.registered_) return;
  source.registered_ = false;
  std::erase_if(sources_, [&](const Ref<AudioSource>& s) { return !s || s.Get() == &source; });
}

void AudioSystem::Update(double deltaTime, double unscaledDeltaTime) {
  float volume = Clamp01(listenerVolume);
  if (volume != sentListenerVolume_) {
    sentListenerVolume_ = volume;
    backend_->ListenerVolumeChanged(volume);
  }
  // Sources never call game code from here, so the list cannot change while it is walked.
  std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
  for (const auto& ref : sources_) {
    AudioSource& source = *ref.Get();
    // The hold is settled before the advance, so a source gains no time in the frame that pauses
    // it and moves again in the frame that releases it.
    source.SetListenerHeld(pause && !source.ignoreListenerPause);
    source.Advance(deltaTime, unscaledDeltaTime);
  }
}

}  // namespace engine
