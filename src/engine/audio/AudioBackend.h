#pragma once
// The sound output behind the audio system: one interface, a back-end per platform, a recording double.
#include <string>

namespace engine {

/// What plays the sound. The audio system tells it every change of a source and of the listener; it
/// never asks anything back, so a back-end may mix on its own thread.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  /// A source starts its clip `offsetSeconds` into it (0 for a fresh Play; more when a back-end is
  /// swapped while sources play).
  virtual void SourceStarted(int sourceId, const std::string& clip, float volume, bool loop, double offsetSeconds) = 0;
  virtual void SourcePaused(int sourceId) = 0;
  virtual void SourceResumed(int sourceId) = 0;
  /// Stopped by the game, or the end of a clip that does not loop.
  virtual void SourceStopped(int sourceId) = 0;
  /// The source's volume in 0..1, mute already applied.
  virtual void SourceVolumeChanged(int sourceId, float volume) = 0;
  /// The master volume in 0..1 that scales every source.
  virtual void ListenerVolumeChanged(float volume) = 0;
};

}  // namespace engine
