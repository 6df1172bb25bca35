#pragma once
// The silent back-end of the headless runner and the tests: it plays nothing and records what it was told.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

enum class AudioCallKind { Started, Paused, Resumed, Stopped, Volume, ListenerVolume };

/// One call the back-end received; `value` is the volume of Started, Volume and ListenerVolume.
struct AudioCall {
  AudioCallKind kind;
  int sourceId = 0;
  std::string clip;
  float value = 0;
};

/// Records every call and keeps the state a real back-end would have.
class NullAudioBackend : public AudioBackend {
 public:
  /// A source the back-end is playing (started and not stopped; possibly paused).
  struct Voice {
    std::string clip;
    float volume = 1;
    bool loop = false;
    bool paused = false;
    double offsetSeconds = 0;
  };

  void SourceStarted(int sourceId, const std::string& clip, float volume, bool loop, double offsetSeconds) override;
  void SourcePaused(int sourceId) override;
  void SourceResumed(int sourceId) override;
  void SourceStopped(int sourceId) override;
  void SourceVolumeChanged(int sourceId, float volume) override;
  void ListenerVolumeChanged(float volume) override;

  std::vector<AudioCall> calls;
  std::map<int, Voice> voices;
  float listenerVolume = 1;

  /// The voice of a source, or nullptr when it is not playing.
  const Voice* Find(int sourceId) const;
  /// True when some voice plays that clip and is not paused.
  bool IsAudible(std::string_view clip) const;
  int Count(AudioCallKind kind) const;

 private:
  void Record(AudioCallKind kind, int sourceId, float value = 0);
};

}  // namespace engine
