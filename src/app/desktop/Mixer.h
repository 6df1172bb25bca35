#pragma once
// The desktop game's software mixer: the engine's sources as voices, summed into stereo float.
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/desktop/ClipSynth.h"

namespace desktop {

/// Mixes voices into interleaved stereo float; thread-safe (the SDL callback runs on its own thread).
/// What it writes depends only on the clips and the voices, so it is tested without a sound device.
class Mixer {
 public:
  static constexpr int kSampleRate = 44100;
  /// Frames over which a pause, stop or volume change is eased in, so none of them clicks (~3 ms).
  static constexpr int kRampFrames = 128;
  /// Below this level the sum passes unchanged; above it bends smoothly towards, never past, full scale.
  static constexpr float kLimiterKnee = 0.75f;

  /// Adds or replaces a clip (resampled to kSampleRate if it is at another rate). Voices already playing
  /// the old samples keep them.
  void AddClip(const std::string& name, const SynthClip& clip);
  bool HasClip(std::string_view name) const;

  /// Starts (or restarts) the source's voice `offsetSeconds` into the clip. An unknown clip, or an offset
  /// past the end of a clip that does not loop, starts nothing.
  void Start(int sourceId, const std::string& clip, float volume, bool loop, double offsetSeconds);
  void Pause(int sourceId);
  void Resume(int sourceId);
  /// Drops the voice; what it was playing fades out over kRampFrames.
  void Stop(int sourceId);
  void SetVolume(int sourceId, float volume);
  void SetListenerVolume(float volume);

  /// Writes `frames` interleaved stereo frames (2 floats each) and advances the voices by as many.
  void Mix(float* out, int frames);

  /// Voices the engine's sources have (paused ones included; fading stops not).
  std::size_t voiceCount() const;
  /// The frame a source's voice has reached in its clip; -1 when it has none.
  long long VoicePosition(int sourceId) const;

 private:
  /// One clip playing for one source.
  struct Voice {
    std::shared_ptr<const std::vector<float>> samples;
    std::size_t position = 0;
    float volume = 1;
    /// The gain in effect, moving towards volume (or 0 when paused or stopping) a ramp step per frame.
    float gain = 1;
    bool loop = false;
    bool paused = false;
  };

  /// Adds the voice into the mono sum, its gain moving towards `target`; false once it has ended (the end
  /// of a clip that does not loop, or the end of a stop's fade).
  static bool Render(Voice& voice, float target, bool fadingOut, float* sum, int frames);
  void Retire(Voice&& voice);

  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const std::vector<float>>> clips_;
  std::map<int, Voice> voices_;
  /// Voices that were stopped or restarted, fading out.
  std::vector<Voice> fading_;
  float listenerVolume_ = 1;
  float listenerGain_ = 1;
  std::vector<float> sum_;
};

}  // namespace desktop
