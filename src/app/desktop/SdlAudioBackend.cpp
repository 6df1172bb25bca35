/*
 * Plays the engine's sounds by handing source events to a mixer that SDL's audio thread drains.
 * Open brings up the subsystem, then the device, then the clips, and starts playback last. From
 * then on the engine's calls change the mixer's sources while Fill pulls finished samples out of
 * the same mixer. A failure part-way returns null, and the destructor undoes just the steps that
 * were reached.
 */
#include "app/desktop/SdlAudioBackend.h"

#include <SDL.h>

namespace desktop {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(const std::vector<engine::AudioClipInfo>& catalogue,
                                                       std::string& error) {
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  backend->subsystemUp_ = true;
  SDL_AudioSpec want{};
  want.freq = Mixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // ~23 ms: short enough for shots to feel tied to the trigger
  want.callback = &SdlAudioBackend::Fill;
  want.userdata = backend.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device really takes.
  backend->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (backend->device_ == 0) {
    error = std::string("no audio device: ") + SDL_GetError();
    return nullptr;  // the destructor releases the subsystem
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  backend->driver_ = driver ? driver : "";
  for (const engine::AudioClipInfo& clip : catalogue)
    backend->mixer_.AddClip(clip.name, SynthesiseClip(clip.name, clip.lengthSeconds));
  // SDL opens a device paused, so the callback does not run until here, when the catalogue's clips
  // are already in the mixer.
  SDL_PauseAudioDevice(backend->device_, 0);
  return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
  // The device goes first: its callback uses `mixer_`, which is destroyed only after this body
  // ends.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Fill(void* self, std::uint8_t* stream, int bytes) {
  auto* backend = static_cast<SdlAudioBackend*>(self);
  // A stereo frame is two floats, 8 bytes, so a buffer of 8192 bytes asks for 1024 frames.
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  backend->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

// Synthesis of an unlisted clip happens on the calling thread, so its first play costs more than
// later ones.
void SdlAudioBackend::SourceStarted(int sourceId, const std::string& clip, float volume, bool loop,
                                    double offsetSeconds) {
  // A name the catalogue does not list: made the first time it plays.
  if (!mixer_.HasClip(clip)) mixer_.AddClip(clip, SynthesiseClip(clip));
  mixer_.Start(sourceId, clip, volume, loop, offsetSeconds);
}

void SdlAudioBackend::SourcePaused(int sourceId) { mixer_.Pause(sourceId); }
void SdlAudioBackend::SourceResumed(int sourceId) { mixer_.Resume(sourceId); }
void SdlAudioBackend::SourceStopped(int sourceId) { mixer_.Stop(sourceId); }
void SdlAudioBackend::SourceVolumeChanged(int sourceId, float volume) { mixer_.SetVolume(sourceId, volume); }
void SdlAudioBackend::ListenerVolumeChanged(float volume) { mixer_.SetListenerVolume(volume); }

}  // namespace desktop
