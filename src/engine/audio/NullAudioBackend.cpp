/*
 * Turns each back-end call into a log entry in calls and an update of voices, the map of sources
 * now playing. The log answers what was said and how often, the map what holds at this moment.
 * Record takes the clip name from the map, so the order of recording and updating matters in each
 * method.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

namespace engine {

void NullAudioBackend::Record(AudioCallKind kind, int sourceId, float value) {
  // An id without a voice is still logged, with an empty clip name.
  auto it = voices.find(sourceId);
  calls.push_back({kind, sourceId, it != voices.end() ? it->second.clip : std::string(), value});
}

void NullAudioBackend::SourceStarted(int sourceId, const std::string& clip, float volume, bool loop,
                                     double offsetSeconds) {
  // Set before recording so that the entry carries the new clip. Starting an id again replaces its
  // voice, which also clears a pause.
  voices[sourceId] = Voice{clip, volume, loop, false, offsetSeconds};
  Record(AudioCallKind::Started, sourceId, volume);
}

void NullAudioBackend::SourcePaused(int sourceId) {
  Record(AudioCallKind::Paused, sourceId);
  if (auto it = voices.find(sourceId); it != voices.end()) it->second.paused = true;
}

void NullAudioBackend::SourceResumed(int sourceId) {
  Record(AudioCallKind::Resumed, sourceId);
  if (auto it = voices.find(sourceId); it != voices.end()) it->second.paused = false;
}

void NullAudioBackend::SourceStopped(int sourceId) {
  // Recorded before the erase, which would leave the entry without its clip name.
  Record(AudioCallKind::Stopped, sourceId);
  voices.erase(sourceId);
}

void NullAudioBackend::SourceVolumeChanged(int sourceId, float volume) {
  Record(AudioCallKind::Volume, sourceId, volume);
  if (auto it = voices.find(sourceId); it != voices.end()) it->second.volume = volume;
}

void NullAudioBackend::ListenerVolumeChanged(float volume) {
  // Bypasses Record because the listener is not a source; id 0 is never given to a registered one.
  calls.push_back({AudioCallKind::ListenerVolume, 0, {}, volume});
  listenerVolume = volume;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(int sourceId) const {
  // The returned pointer is good until that source stops, as map entries stay in place when others
  // come and go.
  auto it = voices.find(sourceId);
  return it != voices.end() ? &it->second : nullptr;
}

bool NullAudioBackend::IsAudible(std::string_view clip) const {
  // Volume is ignored: a muted voice at 0 still counts as audible.
  return std::any_of(voices.begin(), voices.end(),
                     [&](const auto& entry) { return entry.second.clip == clip && !entry.second.paused; });
}

int NullAudioBackend::Count(AudioCallKind kind) const {
  // Counts over the whole log, including the listener volume that AudioSystem::SetBackend sends on
  // installing a back-end.
  return static_cast<int>(
      std::count_if(calls.begin(), calls.end(), [&](const AudioCall& c) { return c.kind == kind; }));
}

}  // namespace engine
