#pragma once
// The engine's audio back-end on the desktop: the mixer played through an SDL2 audio device.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/Mixer.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"

namespace desktop {

/// The engine audio back-end that plays through SDL2 audio.
class SdlAudioBackend : public engine::AudioBackend {
 public:
  /// Opens the default output device (44.1 kHz float stereo) and synthesises each clip of the sound catalogue
  /// into the mixer. Null with a one-line reason when there is no audio device (then the game keeps the silent
  /// back-end).
  static std::unique_ptr<SdlAudioBackend> Open(const std::vector<engine::AudioClipInfo>& catalogue, std::string& error);
  /// Closes the device (waiting out a callback in progress) and releases SDL's audio subsystem.
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  void SourceStarted(int sourceId, const std::string& clip, float volume, bool loop, double offsetSeconds) override;
  void SourcePaused(int sourceId) override;
  void SourceResumed(int sourceId) override;
  void SourceStopped(int sourceId) override;
  void SourceVolumeChanged(int sourceId, float volume) override;
  void ListenerVolumeChanged(float volume) override;

  Mixer& mixer() { return mixer_; }
  /// The driver SDL picked ("pulseaudio", "alsa", "dummy", ...), for the log.
  const std::string& driverName() const { return driver_; }

 private:
  SdlAudioBackend() = default;
  /// SDL's callback, on its audio thread: fills `bytes` of stereo float from the mixer.
  static void Fill(void* self, std::uint8_t* stream, int bytes);

  Mixer mixer_;
  std::uint32_t device_ = 0;
  bool subsystemUp_ = false;
  std::string driver_;
};

}  // namespace desktop
