#pragma once
// Audio: the clip registry, the listener (master volume and pause) and the back-end that plays sources.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Handle.h"

namespace engine {

class AudioSource;
class Log;

/// A sound the game can play: its name and how long it lasts.
struct AudioClipInfo {
  std::string name;
  double lengthSeconds = 0;
};

/// Owned by the engine. Keeps the enabled sources, advances them once a frame and tells the back-end.
class AudioSystem {
 public:
  AudioSystem();
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// Master volume in 0..1; the back-end hears of a change in the frame's Update.
  float listenerVolume = 1.0f;
  /// Pauses every source (except those that ignore the listener pause) until cleared; applied in Update.
  bool pause = false;
  /// How long a clip that was never registered plays.
  double defaultClipSeconds = 1.0;

  /// Advances playing sources after the render step (game and real time of the frame).
  void Update(double deltaTime, double unscaledDeltaTime);

  /// Adds or replaces a clip. False (and nothing kept) for an empty name or a length that is not a
  /// positive number.
  bool RegisterClip(AudioClipInfo clip);
  const AudioClipInfo* FindClip(std::string_view name) const;
  /// The clip's length; an unknown clip gets defaultClipSeconds and one warning per name.
  double ClipLength(std::string_view name, Log& log);

  AudioBackend& backend() { return *backend_; }
  /// Swaps the back-end (null: a fresh NullAudioBackend). The new one hears the listener volume and
  /// every source that is playing, from where it is.
  void SetBackend(std::unique_ptr<AudioBackend> backend);

  /// Sources currently enabled (registered).
  std::size_t sourceCount() const;

 private:
  friend class AudioSource;
  /// Called by AudioSource while enabled; gives the source its id on first registration.
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);

  std::unique_ptr<AudioBackend> backend_;
  std::unordered_map<std::string, AudioClipInfo> clips_;
  std::set<std::string, std::less<>> warnedClips_;
  std::vector<Ref<AudioSource>> sources_;
  int nextSourceId_ = 1;
  float sentListenerVolume_ = 1.0f;
};

}  // namespace engine
