#pragma once
// The game's sounds, made at start: the game ships no sound files, so every clip is synthesised here.
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioSystem;
}

namespace desktop {

/// Mono float PCM of one synthesised clip.
struct SynthClip {
  std::vector<float> samples;
  int sampleRate = 44100;

  double lengthSeconds() const { return static_cast<double>(samples.size()) / sampleRate; }
};

/// The clip names the game plays.
const std::vector<std::string>& SynthesisedClipNames();

/// Builds a clip by name; an unknown name gives a short neutral blip (never empty). Any other name that
/// starts with "Shot_" gets a gunshot whose character follows a hash of the name. The same name always
/// gives the same samples.
SynthClip SynthesiseClip(std::string_view name);

/// How long SynthesiseClip(name) lasts, without building it.
double SynthesisedClipSeconds(std::string_view name);

/// Registers every synthesised clip's length with the audio system so non-looping sources end on time.
void RegisterSynthesisedClips(engine::AudioSystem& audio);

}  // namespace desktop
