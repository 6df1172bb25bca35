#pragma once
// The game's sounds, made at start: the game ships no sound files, so every clip is synthesised here.
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioSystem;
struct AudioClipInfo;
}  // namespace engine

namespace desktop {

/// Mono float PCM of one synthesised clip.
struct SynthClip {
  std::vector<float> samples;
  int sampleRate = 44100;

  double lengthSeconds() const { return static_cast<double>(samples.size()) / sampleRate; }
};

/// Builds the clip `name` lasting `seconds` (whole frames; its length in the sound catalogue). Any name that
/// starts with "Shot_" and has no sound of its own gets a gunshot whose character follows a hash of the name; a
/// name the synthesiser does not know gives a short neutral blip (never empty). The same name and length always
/// give the same samples.
SynthClip SynthesiseClip(std::string_view name, double seconds);
/// The same for a name the catalogue does not list: a short clip.
SynthClip SynthesiseClip(std::string_view name);

/// How long SynthesiseClip(name, seconds) lasts, without building it.
double SynthesisedClipSeconds(double seconds);

/// Registers each clip of the catalogue with the length its synthesised samples have, so non-looping sources end
/// on time.
void RegisterSynthesisedClips(engine::AudioSystem& audio, const std::vector<engine::AudioClipInfo>& catalogue);

}  // namespace desktop
