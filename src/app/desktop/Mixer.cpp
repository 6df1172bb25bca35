/*
 * Turns clips and per-source voices into one mono sum, limits it and writes it alike to both
 * channels. Callers add, move or retarget voices under the mutex, and Mix then moves the gains one
 * ramp step per frame. A voice stays in voices_ until its clip ends, or goes through Retire into
 * fading_, where Mix fades it out and drops it. A clip has to be added before Start, which looks
 * it up once and then shares its samples.
 */
#include "app/desktop/Mixer.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

// A full swing between 0 and 1 takes 128 frames; a smaller one ends sooner, 0 to 0.5 in 64.
constexpr float kRampStep = 1.0f / Mixer::kRampFrames;
/// Enough for every shot of a burst to die away; past it the oldest fade is cut.
constexpr std::size_t kMaxFading = 32;

// NaN and infinities become 0, since std::clamp would let a NaN through into the sum.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// The min and max land exactly on the target, so a fading gain does reach 0 and can be tested for
// silence.
float Approach(float gain, float target) {
  if (gain < target) return std::min(target, gain + kRampStep);
  return std::max(target, gain - kRampStep);
}

float SoftLimit(float x) {
  const float magnitude = std::abs(x);
  if (magnitude <= Mixer::kLimiterKnee) return x;
  constexpr float room = 1 - Mixer::kLimiterKnee;
  const float bent = Mixer::kLimiterKnee + room * std::tanh((magnitude - Mixer::kLimiterKnee) / room);
  return std::copysign(std::min(bent, 1.0f), x);
}

// Interpolates linearly between neighbouring samples. At 22050 Hz the step is 0.5, so 3 samples
// give floor(2 / 0.5) + 1 = 5 frames, the last one falling on the last sample.
std::vector<float> Resample(const SynthClip& clip) {
  if (clip.sampleRate == Mixer::kSampleRate || clip.sampleRate <= 0 || clip.samples.empty()) return clip.samples;
  const double step = static_cast<double>(clip.sampleRate) / Mixer::kSampleRate;
  const auto frames = static_cast<std::size_t>(std::floor((clip.samples.size() - 1) / step)) + 1;
  std::vector<float> out(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double at = i * step;
    const auto left = static_cast<std::size_t>(at);
    const std::size_t right = std::min(left + 1, clip.samples.size() - 1);
    const auto mix = static_cast<float>(at - left);
    out[i] = clip.samples[left] * (1 - mix) + clip.samples[right] * mix;
  }
  return out;
}

}  // namespace

void Mixer::AddClip(const std::string& name, const SynthClip& clip) {
  // Resampled before the lock is taken, so a long clip does not hold up Mix.
  auto samples = std::make_shared<const std::vector<float>>(Resample(clip));
  std::lock_guard lock(mutex_);
  clips_[name] = std::move(samples);
}

bool Mixer::HasClip(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return clips_.contains(std::string(name));
}

void Mixer::Start(int sourceId, const std::string& clip, float volume, bool loop, double offsetSeconds) {
  std::lock_guard lock(mutex_);
  // The old voice goes first, so a Start that then finds no clip still silences the source.
  if (auto old = voices_.find(sourceId); old != voices_.end()) {
    Retire(std::move(old->second));
    voices_.erase(old);
  }
  auto found = clips_.find(clip);
  // An empty clip has no sample to read, and length - 1 below would wrap around.
  if (found == clips_.end() || found->second->empty()) return;
  Voice voice;
  voice.samples = found->second;
  voice.volume = Clamp01(volume);
  voice.loop = loop;
  const std::size_t length = voice.samples->size();
  const double offset = std::isfinite(offsetSeconds) && offsetSeconds > 0 ? offsetSeconds * kSampleRate : 0;
  if (offset >= static_cast<double>(length)) {
    if (!loop) return;
    // Rounding can reach the length itself: with 100 samples, a remainder of 99.7 rounds to 100,
    // which the modulo takes back to 0.
    voice.position = static_cast<std::size_t>(std::llround(std::fmod(offset, static_cast<double>(length)))) % length;
  } else {
    voice.position = std::min(length - 1, static_cast<std::size_t>(std::llround(offset)));
  }
  // A clip that begins quiet starts at full gain, keeping a shot's attack sharp; one picked up midway (or a
  // loop, whose first sample carries on from its last) eases in instead of clicking.
  const bool quietStart = voice.position == 0 && std::abs((*voice.samples)[0]) < 0.01f;
  voice.gain = quietStart ? voice.volume : 0;
  voices_[sourceId] = std::move(voice);
}

void Mixer::Pause(int sourceId) {
  std::lock_guard lock(mutex_);
  if (auto it = voices_.find(sourceId); it != voices_.end()) it->second.paused = true;
}

void Mixer::Resume(int sourceId) {
  std::lock_guard lock(mutex_);
  if (auto it = voices_.find(sourceId); it != voices_.end()) it->second.paused = false;
}

void Mixer::Stop(int sourceId) {
  std::lock_guard lock(mutex_);
  if (auto it = voices_.find(sourceId); it != voices_.end()) {
    Retire(std::move(it->second));
    voices_.erase(it);
  }
}

void Mixer::SetVolume(int sourceId, float volume) {
  std::lock_guard lock(mutex_);
  if (auto it = voices_.find(sourceId); it != voices_.end()) it->second.volume = Clamp01(volume);
}

void Mixer::SetListenerVolume(float volume) {
  std::lock_guard lock(mutex_);
  listenerVolume_ = Clamp01(volume);
}

void Mixer::Retire(Voice&& voice) {
  // A voice at zero gain is already silent, so it needs no fade.
  if (voice.gain <= 0) return;
  if (fading_.size() >= kMaxFading) fading_.erase(fading_.begin());
  fading_.push_back(std::move(voice));
}

bool Mixer::Render(Voice& voice, float target, bool fadingOut, float* sum, int frames) {
  const std::vector<float>& samples = *voice.samples;
  for (int f = 0; f < frames; ++f) {
    voice.gain = Approach(voice.gain, target);
    // A playing voice at volume 0 passes both checks and keeps advancing, so it is still in step
    // when turned up again.
    if (voice.gain <= 0 && target <= 0) {
      if (fadingOut) return false;    // the stop's fade is over
      if (voice.paused) return true;  // a pause holds the clip here
    }
    sum[f] += samples[voice.position] * voice.gain;
    if (++voice.position >= samples.size()) {
      if (!voice.loop) return false;
      voice.position = 0;
    }
  }
  return true;
}

void Mixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  std::lock_guard lock(mutex_);
  // Refilling the member reuses its storage, so the callback allocates only when a block is larger
  // than before.
  sum_.assign(static_cast<std::size_t>(frames), 0.0f);
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& voice = it->second;
    const float target = voice.paused ? 0.0f : voice.volume;
    if (voice.paused && voice.gain <= 0) {
      ++it;
      continue;
    }
    it = Render(voice, target, false, sum_.data(), frames) ? std::next(it) : voices_.erase(it);
  }
  std::erase_if(fading_, [&](Voice& voice) { return !Render(voice, 0.0f, true, sum_.data(), frames); });
  for (int f = 0; f < frames; ++f) {
    listenerGain_ = Approach(listenerGain_, listenerVolume_);
    // The limiter comes after the listener gain, so a quiet listener volume can keep a loud sum
    // below the knee.
    const float value = SoftLimit(sum_[f] * listenerGain_);
    out[2 * f] = value;
    out[2 * f + 1] = value;
  }
}

std::size_t Mixer::voiceCount() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

long long Mixer::VoicePosition(int sourceId) const {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(sourceId);
  return it != voices_.end() ? static_cast<long long>(it->second.position) : -1;
}

}  // namespace desktop
