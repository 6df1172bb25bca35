// Audio: sources playing, ending, looping and pausing through the recording back-end, and the listener.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/Engine.h"

using namespace engine;

namespace {

// Runs audio sources inside a real engine whose back-end only records what it is told, so no sound
// device is involved. A test makes a source, lets engine time pass, then compares two views: what
// the source says of itself (isPlaying, time) and what the back-end holds for that source id (a
// voice, or null once stopped). The back-end's call list shows how often it was told something,
// which catches repeated or missing messages.
class AudioTest : public ::testing::Test {
 protected:
  // Log recording is on before anything else happens, because later tests search the log. A scene
  // has to be loaded since MakeSource creates its objects in the active one. The two clip lengths,
  // 0.5 and 2 seconds, are what the timings in the tests are measured against.
  AudioTest() {
    engine.log().SetRecording(true);
    engine.AddScene({"Empty", [](Scene&) {}});
    engine.LoadSceneNow("Empty");
    engine.audio().RegisterClip({"Shot", 0.5});
    engine.audio().RegisterClip({"Wind", 2.0});
  }

  // Looks the back-end up on each call, so it stays right after SetBackend swaps it. The cast to a
  // reference throws if another kind of back-end is installed.
  NullAudioBackend& backend() { return dynamic_cast<NullAudioBackend&>(engine.audio().backend()); }

  /// A source on a fresh object, its fields set before it wakes.
  AudioSource& MakeSource(const std::string& clip, bool loop = false, bool playOnAwake = true,
                          const std::function<void(AudioSource&)>& tweak = {}) {
    AudioSource* made = nullptr;
    // Construct holds back Awake until the lambda returns. Without it AddComponent would wake the
    // source at once, with its clip name still unset and playOnAwake not yet chosen.
    engine.Construct([&] {
      GameObject& object = engine.activeScene().CreateObject("Speaker" + std::to_string(++count));
      made = &object.AddComponent<AudioSource>();
      made->clip = clip;
      made->loop = loop;
      made->playOnAwake = playOnAwake;
      if (tweak) tweak(*made);
    });
    return *made;
  }

  Engine engine;
  int count = 0;
};

TEST_F(AudioTest, PlayOnAwakeStartsTheClipOnTheBackEnd) {
  AudioSource& source = MakeSource("Shot", false, true, [](AudioSource& s) { s.volume = 0.25f; });
  EXPECT_TRUE(source.isPlaying());
  ASSERT_NE(backend().Find(source.sourceId()), nullptr);
  EXPECT_EQ(backend().Find(source.sourceId())->clip, "Shot");
  EXPECT_FLOAT_EQ(backend().Find(source.sourceId())->volume, 0.25f);

  AudioSource& quiet = MakeSource("Wind", false, false);
  // A source that was not started has no voice on the back-end, yet it still counts as a source,
  // hence the two below.
  EXPECT_FALSE(quiet.isPlaying());
  EXPECT_EQ(backend().Find(quiet.sourceId()), nullptr);
  EXPECT_EQ(engine.audio().sourceCount(), 2u);
}

TEST_F(AudioTest, AClipThatDoesNotLoopEndsAfterItsLength) {
  AudioSource& source = MakeSource("Shot");
  engine.RunSeconds(0.4);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.4, 1e-6);
  // 0.4 + 0.2 = 0.6 seconds, past the clip's 0.5. On ending, the time goes back to exactly zero
  // and the voice is gone.
  engine.RunSeconds(0.2);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0.0);
  EXPECT_EQ(backend().Count(AudioCallKind::Stopped), 1);
  EXPECT_EQ(backend().Find(source.sourceId()), nullptr);
}

TEST_F(AudioTest, ALoopingClipWrapsAndPlaysOn) {
  AudioSource& source = MakeSource("Shot", true);
  // 1.25 seconds is two full rounds of 0.5 plus 0.25. Wrapping is not reported to the back-end as
  // a stop.
  engine.RunSeconds(1.25);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.25, 1e-6);
  EXPECT_EQ(backend().Count(AudioCallKind::Stopped), 0);
}

TEST_F(AudioTest, StopRewindsAndPlayRestarts) {
  AudioSource& source = MakeSource("Wind");
  engine.RunSeconds(1);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0.0);
  EXPECT_EQ(backend().Find(source.sourceId()), nullptr);
  source.Stop();  // a second stop tells the back-end nothing
  EXPECT_EQ(backend().Count(AudioCallKind::Stopped), 1);

  source.Play();
  engine.RunSeconds(0.5);
  source.Play();  // from the top again
  EXPECT_EQ(source.time(), 0.0);
  // The three starts are the one on awake, the Play after Stop, and the Play on a source already
  // playing, which restarts it.
  EXPECT_EQ(backend().Count(AudioCallKind::Started), 3);
}

TEST_F(AudioTest, PauseHoldsTheClipWhereItIs) {
  AudioSource& source = MakeSource("Wind");
  engine.RunSeconds(0.5);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  // A paused voice stays on the back-end, unlike a stopped one, so Find still returns it here.
  EXPECT_TRUE(backend().Find(source.sourceId())->paused);
  // Three seconds would run past the end of the 2 second clip if the pause did not hold it.
  engine.RunSeconds(3);
  EXPECT_NEAR(source.time(), 0.5, 1e-6);
  source.UnPause();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FALSE(backend().Find(source.sourceId())->paused);
  // 0.5 + 1.6 = 2.1 seconds played, just past the end.
  engine.RunSeconds(1.6);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, APausedGameHoldsTheClip) {
  AudioSource& source = MakeSource("Shot");
  engine.RunSeconds(0.25);
  engine.time().timeScale = 0;
  engine.RunSeconds(5);
  // With the time scale at zero the source still says it is playing, unlike after Pause(). Only
  // its clock stands still, so 0.25 + 0.3 later carries it over the 0.5 second end.
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.25, 1e-6);
  engine.time().timeScale = 1;
  engine.RunSeconds(0.3);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, TheListenerPauseHoldsEverySourceButThoseThatIgnoreIt) {
  AudioSource& shot = MakeSource("Wind");
  AudioSource& menu = MakeSource("Wind", false, true, [](AudioSource& s) { s.ignoreListenerPause = true; });
  engine.RunSeconds(0.5);
  engine.audio().pause = true;
  engine.RunSeconds(1);
  EXPECT_TRUE(backend().Find(shot.sourceId())->paused);
  EXPECT_FALSE(backend().Find(menu.sourceId())->paused);
  EXPECT_NEAR(shot.time(), 0.5, 1e-6);
  // The source that ignores the pause runs on from 0.5 to 1.5, still short of its 2 seconds.
  EXPECT_NEAR(menu.time(), 1.5, 1e-6);

  AudioSource& late = MakeSource("Shot");  // started during the pause: held at once
  EXPECT_TRUE(backend().Find(late.sourceId())->paused);

  engine.audio().pause = false;
  engine.RunFrames(1);
  EXPECT_FALSE(backend().Find(shot.sourceId())->paused);
  EXPECT_FALSE(backend().Find(late.sourceId())->paused);
  EXPECT_GT(shot.time(), 0.5);
}

TEST_F(AudioTest, AnExplicitPauseOutlastsTheListenerPause) {
  AudioSource& source = MakeSource("Wind");
  // The source's own pause and the listener's are separate holds. The back-end hears only a change
  // in the combined state, so the listener pause coming and going adds neither a second Paused nor
  // a Resumed.
  source.Pause();
  engine.audio().pause = true;
  engine.RunFrames(1);
  engine.audio().pause = false;
  engine.RunFrames(1);
  EXPECT_TRUE(backend().Find(source.sourceId())->paused);
  EXPECT_EQ(backend().Count(AudioCallKind::Paused), 1);
  EXPECT_EQ(backend().Count(AudioCallKind::Resumed), 0);
}

// One way to silence a source. The engine is passed along because destroying goes through it.
struct SilenceCase {
  const char* name;
  std::function<void(Engine&, AudioSource&)> act;
};

TEST_F(AudioTest, ADisabledOrDestroyedSourceStops) {
  const SilenceCase cases[] = {
      {"component disabled", [](Engine&, AudioSource& s) { s.SetEnabled(false); }},
      {"object deactivated", [](Engine&, AudioSource& s) { s.gameObject().SetActive(false); }},
      {"object destroyed", [](Engine& e, AudioSource& s) { e.Destroy(s.gameObject()); }},
      {"component destroyed", [](Engine& e, AudioSource& s) { e.Destroy(s); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AudioSource& source = MakeSource("Wind", true);
    // The id is copied first: two of the cases destroy the source, after which the reference must
    // not be used.
    int id = source.sourceId();
    engine.RunFrames(2);
    ASSERT_NE(backend().Find(id), nullptr);
    c.act(engine, source);
    // Destroying is deferred, so a frame has to run before the stop can be expected in those
    // cases.
    engine.RunFrames(1);
    EXPECT_EQ(backend().Find(id), nullptr);
    EXPECT_TRUE(backend().calls.back().kind == AudioCallKind::Stopped && backend().calls.back().sourceId == id);
  }
  // The first two cases leave their objects in the scene, so zero here shows that disabled and
  // deactivated sources leave the count too, not just destroyed ones.
  EXPECT_EQ(engine.audio().sourceCount(), 0u);
}

TEST_F(AudioTest, AReenabledSourcePlaysOnAwakeAgain) {
  AudioSource& source = MakeSource("Wind", true);
  // No frame runs between off and on, so the restart happens inside SetActive. It also shows
  // playOnAwake acting on a later enable, not just on the first Awake.
  source.gameObject().SetActive(false);
  source.gameObject().SetActive(true);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NE(backend().Find(source.sourceId()), nullptr);
}

TEST_F(AudioTest, ListenerAndSourceVolumesReachTheBackEnd) {
  AudioSource& source = MakeSource("Wind", true);
  engine.audio().listenerVolume = 0.3f;
  source.volume = 0.6f;
  // The volumes are plain fields; this frame carries them to the back-end.
  engine.RunFrames(1);
  EXPECT_FLOAT_EQ(backend().listenerVolume, 0.3f);
  EXPECT_FLOAT_EQ(backend().Find(source.sourceId())->volume, 0.6f);

  // Muting reaches the back-end as a volume of zero.
  source.mute = true;
  engine.audio().listenerVolume = 7;  // out of range: clamped
  engine.RunFrames(1);
  EXPECT_FLOAT_EQ(backend().Find(source.sourceId())->volume, 0.0f);
  EXPECT_FLOAT_EQ(backend().listenerVolume, 1.0f);

  int before = static_cast<int>(backend().calls.size());
  engine.RunFrames(3);  // nothing changed: nothing said
  EXPECT_EQ(static_cast<int>(backend().calls.size()), before);
}

TEST_F(AudioTest, AnUnknownClipPlaysForTheDefaultLengthWithOneWarning) {
  engine.audio().defaultClipSeconds = 0.5;
  AudioSource& first = MakeSource("Roar");
  MakeSource("Roar");
  int warnings = 0;
  // Counts only warnings that quote the clip's name, so unrelated log lines cannot upset the
  // result. Two sources ask for the clip, but one warning is expected.
  for (const auto& line : engine.log().Recorded())
    if (line.level == LogLevel::Warning && line.text.find("'Roar'") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
  engine.RunSeconds(0.45);
  EXPECT_TRUE(first.isPlaying());
  engine.RunSeconds(0.1);
  EXPECT_FALSE(first.isPlaying());
}

TEST_F(AudioTest, MisuseLogsAnErrorAndPlaysNothing) {
  // Neither source plays on awake, so the zero Started calls below prove that both Play calls were
  // refused.
  AudioSource& disabled = MakeSource("Wind", false, false);
  disabled.SetEnabled(false);
  disabled.Play();
  EXPECT_TRUE(engine.log().Contains("can't play"));
  AudioSource& empty = MakeSource("", false, false);
  empty.Play();
  EXPECT_TRUE(engine.log().Contains("has no clip"));
  EXPECT_FALSE(disabled.isPlaying());
  EXPECT_FALSE(empty.isPlaying());
  EXPECT_EQ(backend().Count(AudioCallKind::Started), 0);
  // A clip needs a length above zero and a name; a refused one cannot be found afterwards.
  EXPECT_FALSE(engine.audio().RegisterClip({"Broken", 0}));
  EXPECT_FALSE(engine.audio().RegisterClip({"", 1}));
  EXPECT_EQ(engine.audio().FindClip("Broken"), nullptr);
}

TEST_F(AudioTest, OperationsByNameDriveTheSource) {
  AudioSource& source = MakeSource("Wind", false, false);
  EXPECT_TRUE(engine.CallOperation(source, "Play"));
  EXPECT_TRUE(source.isPlaying());
  EXPECT_TRUE(engine.CallOperation(source, "Pause"));
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(engine.CallOperation(source, "UnPause"));
  EXPECT_TRUE(source.isPlaying());
  EXPECT_TRUE(engine.CallOperation(source, "Stop"));
  EXPECT_EQ(backend().Find(source.sourceId()), nullptr);
}

TEST_F(AudioTest, ANewBackEndHearsWhatIsPlayingFromWhereItIs) {
  AudioSource& source = MakeSource("Wind", true);
  AudioSource& held = MakeSource("Shot", true);
  held.Pause();
  engine.audio().listenerVolume = 0.5f;
  engine.RunSeconds(0.5);
  // No frame runs between the swap and the checks, so SetBackend itself must hand over voices,
  // offsets, pauses and the listener volume. The voice is fetched afterwards because it belongs to
  // the new back-end.
  engine.audio().SetBackend(std::make_unique<NullAudioBackend>());
  const NullAudioBackend::Voice* voice = backend().Find(source.sourceId());
  ASSERT_NE(voice, nullptr);
  EXPECT_NEAR(voice->offsetSeconds, 0.5, 1e-6);
  ASSERT_NE(backend().Find(held.sourceId()), nullptr);
  EXPECT_TRUE(backend().Find(held.sourceId())->paused);
  EXPECT_FLOAT_EQ(backend().listenerVolume, 0.5f);
}

}  // namespace
