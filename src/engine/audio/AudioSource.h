#pragma once
// A sound emitter on a scene object: plays one clip, once or looping, at its own volume.
#include <string>

#include "engine/scene/Component.h"

namespace engine {

class AudioBackend;

/// Plays `clip` through the engine's audio system. Registered while enabled; disabling or destroying
/// it stops the sound. A clip that does not loop ends after its length in game time, so a paused game
/// (time scale 0) holds it.
class AudioSource : public Component {
  HG_COMPONENT(AudioSource)

  /// Name of a clip registered with the audio system.
  std::string clip;
  /// 0..1; a change reaches the back-end in the frame's audio update.
  float volume = 1.0f;
  bool loop = false;
  /// Plays the clip each time the source is enabled.
  bool playOnAwake = true;
  /// Silences the source without stopping it.
  bool mute = false;
  /// Keeps playing through AudioSystem::pause and counts real time (sounds of a pause menu).
  bool ignoreListenerPause = false;

  /// Starts the clip from the beginning (also when it is playing or paused).
  void Play();
  /// Holds the clip where it is; UnPause carries on from there.
  void Pause();
  void UnPause();
  /// Stops the clip and rewinds it.
  void Stop();

  /// Playing and not paused.
  bool isPlaying() const { return playing_ && !paused_; }
  /// Seconds into the clip.
  double time() const { return time_; }
  /// The id the back-end knows this source by (0 until first enabled).
  int sourceId() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;

  /// Volume as the back-end hears it: mute and the 0..1 range applied.
  float EffectiveVolume() const;
  bool Held() const { return paused_ || listenerHeld_; }
  void SetListenerHeld(bool held);
  /// One frame of the clip: advances time, ends or wraps it, and passes on a volume change.
  void Advance(double deltaTime, double unscaledDeltaTime);
  /// Tells a (new) back-end what this source is doing.
  void Announce(AudioBackend& backend) const;

  int id_ = 0;
  bool registered_ = false;
  bool playing_ = false;
  bool paused_ = false;        // by Pause()
  bool listenerHeld_ = false;  // by AudioSystem::pause
  double time_ = 0;
  double length_ = 0;
  float sentVolume_ = 1.0f;
};

}  // namespace engine
