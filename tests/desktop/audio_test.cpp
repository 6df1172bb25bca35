// The desktop sound: every synthesised clip is usable as it is made, and the mixer plays the engine's
// sources as the back-end is told (start, offset, pause, resume, stop, volumes, the end of a clip, limiting).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/desktop/ClipSynth.h"
#include "app/desktop/Mixer.h"
#include "app/desktop/SdlAudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "scenes/SettingsPanels.h"
#include "scenes/content/Content.h"

namespace {

using desktop::Mixer;
using desktop::SynthClip;

// These names are checked for a seamless join, and the rest for silence at both ends.
bool IsLoop(const std::string& name) { return name == "Music" || name == "EngineHum"; }

/// The game's sound catalogue, as the desktop build synthesises it.
const std::vector<engine::AudioClipInfo>& Catalogue() {
  // Loaded once, on the first call, and shared by the tests. If loading fails, the failure is
  // recorded and the list may be empty, which the registration test checks for.
  static const std::vector<engine::AudioClipInfo> catalogue = [] {
    scenes::Content content;
    std::string error;
    EXPECT_TRUE(scenes::LoadContent(scenes::DefaultDataDir(), content, error)) << error;
    std::vector<engine::AudioClipInfo> clips;
    for (const scenes::SoundInfo& sound : content.sounds) clips.push_back({sound.name, sound.seconds});
    return clips;
  }();
  return catalogue;
}

// A missing name fails the test but returns 0, so the caller can run on and report more.
double CatalogueSeconds(const std::string& name) {
  for (const engine::AudioClipInfo& clip : Catalogue())
    if (clip.name == name) return clip.lengthSeconds;
  ADD_FAILURE() << name << " is not in the catalogue";
  return 0;
}

std::vector<engine::AudioClipInfo> ClipsToCheck() {
  // Works on a copy, so the two extra names stay out of the shared catalogue.
  std::vector<engine::AudioClipInfo> clips = Catalogue();
  clips.push_back({"Shot_Harpoon Gun", 0.9});  // a gun the data may add later
  clips.push_back({"NoSuchSound", 0.5});       // falls back to a blip
  return clips;
}

class SynthesisedClipTest : public ::testing::TestWithParam<engine::AudioClipInfo> {};

TEST_P(SynthesisedClipTest, IsAudibleFiniteWithinFullScaleAndOfItsCatalogueLength) {
  const std::string& name = GetParam().name;
  const double seconds = GetParam().lengthSeconds;
  const SynthClip clip = desktop::SynthesiseClip(name, seconds);
  ASSERT_FALSE(clip.samples.empty());
  EXPECT_EQ(clip.sampleRate, 44100);
  float peak = 0;
  for (float v : clip.samples) {
    // Checked before the peak is taken: std::max keeps the old peak when compared with NaN, so a
    // NaN sample would slip past the limits below.
    ASSERT_TRUE(std::isfinite(v));
    peak = std::max(peak, std::abs(v));
  }
  EXPECT_LE(peak, 1.0f);
  EXPECT_GT(peak, 0.5f) << "normalised to be heard";
  // The length promised without synthesising must equal that of the real samples. Rounding to
  // whole frames may move it from the catalogue's value by up to one frame, about 23 microseconds.
  EXPECT_DOUBLE_EQ(desktop::SynthesisedClipSeconds(seconds), clip.lengthSeconds());
  EXPECT_NEAR(clip.lengthSeconds(), seconds, 1.0 / 44100);

  const float first = clip.samples.front(), last = clip.samples.back();
  if (IsLoop(name)) {
    EXPECT_NEAR(first, last, 0.05f) << "the loop joins without a step";
  } else {
    EXPECT_NEAR(first, 0.0f, 0.01f) << "fades in";
    EXPECT_NEAR(last, 0.0f, 1e-4f) << "fades out";
  }
  // Synthesis has to be repeatable down to the last bit, so noise in a clip can't come from a seed
  // that changes between runs.
  EXPECT_EQ(desktop::SynthesiseClip(name, seconds).samples, clip.samples) << "the same every start";
}

INSTANTIATE_TEST_SUITE_P(Clips, SynthesisedClipTest, ::testing::ValuesIn(ClipsToCheck()), [](const auto& info) {
  // GoogleTest accepts only letters, digits and underscores in these names, so "Shot_Hunting
  // Rifle" becomes "Shot_Hunting_Rifle".
  std::string id = info.param.name;
  std::replace(id.begin(), id.end(), ' ', '_');
  return id;
});

TEST(ClipSynthTest, RegistersEveryClipWithTheLengthOfItsSamples) {
  engine::AudioSystem audio;
  desktop::RegisterSynthesisedClips(audio, Catalogue());
  ASSERT_FALSE(Catalogue().empty());
  for (const engine::AudioClipInfo& clip : Catalogue()) {
    const engine::AudioClipInfo* info = audio.FindClip(clip.name);
    ASSERT_NE(info, nullptr) << clip.name;
    // The engine must be given the length of the samples, not the catalogue's figure, as the two
    // can differ by the rounding to whole frames.
    EXPECT_DOUBLE_EQ(info->lengthSeconds, desktop::SynthesiseClip(clip.name, clip.lengthSeconds).lengthSeconds())
        << clip.name;
  }
  const double music = audio.FindClip("Music")->lengthSeconds;
  EXPECT_GE(music, 8.0);
  EXPECT_LE(music, 16.0);
}

TEST(ClipSynthTest, EachGunSoundsItsOwn) {
  std::vector<std::vector<float>> shots;
  for (const char* name :
       {"Shot", "Shot_Pistol", "Shot_Hunting Rifle", "Shot_Shotgun", "Shot_Assault Rifle", "Shot_Sniper Rifle"})
    shots.push_back(desktop::SynthesiseClip(name, CatalogueSeconds(name)).samples);
  for (const char* name : {"Shot_Harpoon Gun", "Shot_Flare Gun"})
    shots.push_back(desktop::SynthesiseClip(name, 0.8).samples);
  // Compares each pair once, 28 for the eight guns. Clips of different length already count as
  // different, but the harpoon and flare guns are both made at 0.8 s, so those two must differ in
  // their samples.
  for (std::size_t a = 0; a < shots.size(); ++a)
    for (std::size_t b = a + 1; b < shots.size(); ++b) EXPECT_NE(shots[a], shots[b]) << a << " vs " << b;
  EXPECT_GT(CatalogueSeconds("Shot_Sniper Rifle"), CatalogueSeconds("Shot_Pistol"));
}

TEST(ClipSynthTest, EachNamedSoundIsItsOwnClipAndTheMixerPlaysItUntilTheMasterVolumeIsZero) {
  const std::vector<std::string>& named = scenes::NamedSoundClips();
  ASSERT_EQ(named.size(), 5u);
  for (const std::string& name : named) {
    SCOPED_TRACE(name);
    const double seconds = CatalogueSeconds(name);
    const SynthClip clip = desktop::SynthesiseClip(name, seconds);
    EXPECT_NE(clip.samples, desktop::SynthesiseClip("NoSuchSound", seconds).samples);  // not the fallback blip
    EXPECT_LE(clip.lengthSeconds(), 2.0);                                              // a cue, not a tune

    Mixer mixer;
    mixer.AddClip(name, clip);
    mixer.Start(1, name, 1, false, 0);
    // Two floats per frame, left and right interleaved, hence twice the frame count.
    std::vector<float> out(2 * 2048);
    mixer.Mix(out.data(), 2048);
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.05f);
    // The sound switched off mid-clip: once the master volume has eased down, nothing more is heard.
    mixer.Start(1, name, 1, false, 0);
    // The voice was started again just above, so it is sounding from its beginning when the volume
    // falls and can't be silent merely because it ended.
    mixer.SetListenerVolume(0);
    // The volume eases down over this many frames, so sound is still allowed here. The next block
    // must be exactly silent.
    mixer.Mix(out.data(), Mixer::kRampFrames);
    mixer.Mix(out.data(), 2048);
    // Compares by magnitude, because the plain maximum would overlook negative samples.
    EXPECT_EQ(*std::max_element(out.begin(), out.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }),
              0.0f);
  }
}

// Test clips: a slow ramp whose level tells how far into it a voice is, a steady level, a full-scale tone.
constexpr int kRampFrames = 4000;
// The test clip's 4000 frames are unrelated to Mixer::kRampFrames, the length of the mixer's own
// volume easing; keep the qualifier where that one is meant.
constexpr float kRampStep = 2e-5f;
// Counting from frame + 1 keeps even the first frame above silence: frame 0 is 0.00002 and frame
// 3999, the last, is 0.08. Any level can thus be turned back into a position.
float RampLevel(int frame) { return (frame + 1) * kRampStep; }

SynthClip Make(int frames, const std::function<float(int)>& at, int rate = 44100) {
  SynthClip clip;
  clip.sampleRate = rate;
  for (int i = 0; i < frames; ++i) clip.samples.push_back(at(i));
  return clip;
}

/// Mixes `frames` and gives the left channel, checking the right one matches it.
std::vector<float> MixLeft(Mixer& mixer, int frames) {
  std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
  mixer.Mix(stereo.data(), frames);
  std::vector<float> left(static_cast<std::size_t>(frames));
  for (int f = 0; f < frames; ++f) {
    left[f] = stereo[2 * f];
    EXPECT_EQ(stereo[2 * f + 1], left[f]);
  }
  return left;
}

// Moves the mixer on and drops the sound, though both channels are still compared on the way.
void Advance(Mixer& mixer, int frames) { MixLeft(mixer, frames); }

// "dc" is a steady 0.2 for 1000 frames. "half-rate" has 2000 frames at 22050 Hz and so fills 4000
// output frames. "loud" is one whole sine cycle in 441 frames, 100 Hz, so it loops without a jump.
Mixer& WithTestClips(Mixer& mixer) {
  mixer.AddClip("ramp", Make(kRampFrames, RampLevel));
  mixer.AddClip("dc", Make(1000, [](int) { return 0.2f; }));
  mixer.AddClip("half-rate", Make(
                                 2000, [](int) { return 0.2f; }, 22050));
  mixer.AddClip("loud", Make(441, [](int i) { return static_cast<float>(std::sin(i * 2 * 3.14159265 / 441)); }));
  return mixer;
}

// One output frame in seconds, as Start takes its offset in seconds while the cases below count in
// frames.
constexpr double kFrame = 1.0 / 44100;
/// How far a pause's fade out and back in may shift a voice.
constexpr float kRampSlack = 2 * Mixer::kRampFrames * kRampStep;

struct MixerCase {
  const char* name;
  /// What the engine told the mixer, with mixing in between.
  std::function<void(Mixer&)> play;
  /// The level of the next frame mixed, and how close it must be.
  float level;
  float tolerance;
  // Voices the mixer still counts after play, before the next frame is mixed. A paused voice is
  // included.
  std::size_t voices;
};

const MixerCase kMixerCases[] = {
    {"StartedVoiceSounds",
     [](Mixer& m) {
       m.Start(1, "dc", 1, false, 0);
       // Gives the easing time to finish, as the tight tolerance would show what is left of it.
       // The clip has 1000 frames, so it is still sounding.
       Advance(m, 300);
     },
     0.2f, 1e-6f, 1},
    {"QuietStartKeepsItsAttack", [](Mixer& m) { m.Start(1, "ramp", 1, false, 0); }, RampLevel(0), 1e-8f, 1},
    {"LoudStartEasesIn", [](Mixer& m) { m.Start(1, "dc", 1, false, 0); }, 0.0f, 0.01f, 1},
    {"VoiceVolumeScales",
     [](Mixer& m) {
       m.Start(1, "dc", 0.5f, false, 0);
       Advance(m, 300);
     },
     0.1f, 1e-6f, 1},
    {"VolumeChangeTakesHold",
     [](Mixer& m) {
       m.Start(1, "dc", 1, false, 0);
       Advance(m, 10);
       // Changed while the voice sounds, so the level must move from 0.2 to 0.2 * 0.25 = 0.05.
       m.SetVolume(1, 0.25f);
       Advance(m, 300);
     },
     0.05f, 1e-6f, 1},
    {"ListenerVolumeScalesEveryVoice",
     [](Mixer& m) {
       // Set before either voice starts, and it must still reach both: (0.2 * 0.5 + 0.2 * 1) * 0.5
       // = 0.15.
       m.SetListenerVolume(0.5f);
       m.Start(1, "dc", 0.5f, true, 0);
       m.Start(2, "dc", 1, true, 0);
       Advance(m, 300);
     },
     0.15f, 1e-6f, 2},
    {"VoicesAdd",
     [](Mixer& m) {
       m.Start(1, "dc", 1, false, 0);
       m.Start(2, "dc", 0.5f, false, 0);
       Advance(m, 300);
     },
     0.3f, 1e-6f, 2},
    {"OffsetStartsIntoTheClip",
     [](Mixer& m) {
       // Starting at frame 1000 and mixing 300 makes frame 1300 the next one, with level 1301 *
       // 0.00002 = 0.02602.
       m.Start(1, "ramp", 1, false, 1000 * kFrame);
       Advance(m, 300);
     },
     RampLevel(1300), 1e-6f, 1},
    {"LoopOffsetPastTheEndWraps",
     [](Mixer& m) {
       // An offset of 4100 frames wraps to frame 100 of the 4000, and 300 more lead to frame 400.
       // Without looping, such an offset plays nothing, as the next case shows.
       m.Start(1, "ramp", 1, true, (kRampFrames + 100) * kFrame);
       Advance(m, 300);
     },
     RampLevel(400), 1e-6f, 1},
    {"OffsetPastTheEndPlaysNothing", [](Mixer& m) { m.Start(1, "ramp", 1, false, (kRampFrames + 1) * kFrame); }, 0.0f,
     0.0f, 0},
    {"PausedIsSilent",
     [](Mixer& m) {
       m.Start(1, "ramp", 1, false, 0);
       Advance(m, 100);
       m.Pause(1);
       // Long enough for the fade out to end, so the expected level is exactly zero while the
       // voice stays counted.
       Advance(m, 2000);
     },
     0.0f, 0.0f, 1},
    {"ResumesWhereItWas",
     [](Mixer& m) {
       m.Start(1, "ramp", 1, false, 0);
       Advance(m, 100);
       m.Pause(1);
       Advance(m, 2000);
       // The 2000 frames spent paused must not count: 100 before and 200 after lead to frame 300.
       // The wide tolerance covers the few frames that play during the fades.
       m.Resume(1);
       Advance(m, 200);
     },
     RampLevel(300), kRampSlack, 1},
    {"StopDropsTheVoice",
     [](Mixer& m) {
       // A looping voice can't run out by itself, so its absence afterwards is due to the stop.
       m.Start(1, "dc", 1, true, 0);
       Advance(m, 10);
       m.Stop(1);
       Advance(m, 300);
     },
     0.0f, 0.0f, 0},
    {"RestartBeginsAgain",
     [](Mixer& m) {
       m.Start(1, "ramp", 1, false, 0);
       Advance(m, 2000);
       // The same id replaces its voice instead of adding one: the count stays at 1 and the level
       // is that of frame 200, not 2200.
       m.Start(1, "ramp", 1, false, 0);
       Advance(m, 200);
     },
     RampLevel(200), 1e-6f, 1},
    {"StillSoundsOnItsLastFrame",
     [](Mixer& m) {
       m.Start(1, "ramp", 1, false, 0);
       // Leaves a single frame to play, number 3999, which must come out at its full 0.08.
       Advance(m, kRampFrames - 1);
     },
     RampLevel(kRampFrames - 1), 1e-6f, 1},
    {"EndsAfterItsLength",
     [](Mixer& m) {
       m.Start(1, "ramp", 1, false, 0);
       // One frame more than the case before. The voice must already be gone when the block that
       // used up its last frame ends, not one block later.
       Advance(m, kRampFrames);
     },
     0.0f, 0.0f, 0},
    {"LoopCarriesOnFromTheStart",
     [](Mixer& m) {
       m.Start(1, "ramp", 1, true, 0);
       // After 4009 frames the second pass has reached frame 9, at 10 * 0.00002 = 0.0002. A gap or
       // repeated frame at the join would shift this.
       Advance(m, kRampFrames + 9);
     },
     RampLevel(9), 1e-6f, 1},
    {"ClipAtHalfTheRateLastsTwiceAsLong",
     [](Mixer& m) {
       m.Start(1, "half-rate", 1, false, 0);
       // Ten frames short of the 4000 that the clip fills at the output rate. Played at the wrong
       // speed it would have ended after 2000.
       Advance(m, 3990);
     },
     0.2f, 1e-6f, 1},
    {"UnknownClipPlaysNothing", [](Mixer& m) { m.Start(1, "nope", 1, false, 0); }, 0.0f, 0.0f, 0},
};

// Lets GoogleTest name the case in its messages instead of dumping the bytes of the struct.
void PrintTo(const MixerCase& c, std::ostream* os) { *os << c.name; }

class MixerCaseTest : public ::testing::TestWithParam<MixerCase> {};

TEST_P(MixerCaseTest, NextFrameHasTheExpectedLevel) {
  const MixerCase& c = GetParam();
  Mixer mixer;
  // The clips go in before the case plays, since starting an unknown clip makes no voice.
  WithTestClips(mixer);
  c.play(mixer);
  // Counted before the next frame is mixed, because that frame can itself end a voice, as in
  // StillSoundsOnItsLastFrame.
  EXPECT_EQ(mixer.voiceCount(), c.voices);
  EXPECT_NEAR(MixLeft(mixer, 1)[0], c.level, c.tolerance);
}

// The case names become part of the test names, so they must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, MixerCaseTest, ::testing::ValuesIn(kMixerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MixerTest, PauseHoldsThePositionAndStopsFadeWithoutAStep) {
  Mixer mixer;
  WithTestClips(mixer);
  mixer.Start(1, "ramp", 1, false, 0);
  Advance(mixer, 100);
  mixer.Pause(1);
  // The voice still moves while it fades out, so the position is read after the fade has had time
  // to end.
  Advance(mixer, 500);
  const long long held = mixer.VoicePosition(1);
  Advance(mixer, 1000);
  EXPECT_EQ(mixer.VoicePosition(1), held);

  // Voice 1 is paused and silent by now, so what follows is the sound of voice 2 alone.
  mixer.Start(2, "dc", 1, true, 0);
  Advance(mixer, 10);
  mixer.Stop(2);
  const std::vector<float> fade = MixLeft(mixer, 2 * Mixer::kRampFrames);
  // A step of at most 0.002 means that falling from 0.2 takes at least 100 frames, slow enough to
  // avoid a click.
  for (std::size_t f = 1; f < fade.size(); ++f) EXPECT_LE(std::abs(fade[f] - fade[f - 1]), 0.2f / 100) << f;
  EXPECT_EQ(fade.back(), 0.0f);
}

TEST(MixerTest, ManyLoudVoicesStayWithinFullScale) {
  Mixer mixer;
  WithTestClips(mixer);
  // The voices start 7 frames apart, so their peaks are spread over the cycle. Even so, the plain
  // sum would reach about 18 times full scale, far beyond what the limiter may let out.
  for (int id = 1; id <= 40; ++id) mixer.Start(id, "loud", 1, true, id * 7 * kFrame);
  Advance(mixer, 200);
  float peak = 0;
  // Ten cycles of the tone, mixed after the start has settled, so the peak found is that of the
  // steady sound.
  for (float v : MixLeft(mixer, 4410)) {
    ASSERT_GE(v, -1.0f);
    ASSERT_LE(v, 1.0f);
    peak = std::max(peak, std::abs(v));
  }
  EXPECT_GT(peak, 0.9f) << "limited, not muted";
}

TEST(SdlAudioBackendTest, PlaysTheEnginesSourcesThroughTheDummyDevice) {
  // The hint has to be set before the device is opened. The dummy driver lets the test run on
  // machines without sound hardware.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  std::string error;
  auto backend = desktop::SdlAudioBackend::Open(Catalogue(), error);
  ASSERT_NE(backend, nullptr) << error;
  EXPECT_EQ(backend->driverName(), "dummy");
  for (const engine::AudioClipInfo& clip : Catalogue()) EXPECT_TRUE(backend->mixer().HasClip(clip.name)) << clip.name;
  backend->SourceStarted(7, "Shot_Harpoon Gun", 1, false, 0);
  // Looped, so it can't end by itself between the two counts below.
  backend->SourceStarted(8, "Music", 0.35f, true, 2.5);
  EXPECT_TRUE(backend->mixer().HasClip("Shot_Harpoon Gun")) << "made when first played";
  EXPECT_EQ(backend->mixer().voiceCount(), 2u);
  backend->SourceStopped(7);
  EXPECT_EQ(backend->mixer().voiceCount(), 1u);
  // Closes the back-end while SDL is still running; shutting SDL down first would leave it holding
  // a dead device.
  backend.reset();
  SDL_Quit();  // also drops the driver hint, so nothing of SDL outlives the test
}

}  // namespace
