// The main-thread watchdog: quiet while frames finish, one warning when they stop for its stall time, one
// line when they come again; the launch scene starts it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "game/services/AdTimeGuards.h"
#include "platform/services/ANRSupervisor.h"
#include "platform/services/PlayerServices.h"
#include "scenes/GameScenes.h"

namespace {

using namespace std::chrono_literals;

// Both conditions must hold for a line to count; the comparison yields 0 or 1, which is added to
// n.
int Lines(const engine::Log& log, engine::LogLevel level, const std::string& part) {
  int n = 0;
  for (const engine::LogLine& line : log.Recorded()) n += line.level == level && line.text.find(part) != std::string::npos;
  return n;
}

TEST(Watchdog, OneWarningForAStallAndOneLineWhenFramesComeBack) {
  engine::Log log;
  log.SetRecording(true);
  platform::ANRSupervisor watchdog(log, 0.15, 5);
  watchdog.start();  // not created yet: nothing runs
  EXPECT_FALSE(watchdog.running());
  watchdog.create();
  watchdog.start();
  ASSERT_TRUE(watchdog.running());
  // Beats about every 2 ms with rising frame numbers, far inside the 0.15 s stall limit. The first
  // call lasts 300 ms, twice that limit, so only the beats can be keeping the watchdog quiet.
  auto beat = [&](long long from, std::chrono::milliseconds length) {
    const auto end = std::chrono::steady_clock::now() + length;
    for (long long frame = from; std::chrono::steady_clock::now() < end; ++frame) {
      watchdog.Beat(frame, "GamePlay");
      std::this_thread::sleep_for(2ms);
    }
  };
  beat(1, 300ms);
  EXPECT_EQ(watchdog.stallsReported(), 0);
  // The last beat before the silence uses a frame and scene of its own, so the warning can be
  // shown to name the latest beat and not an earlier GamePlay one.
  watchdog.Beat(42, "MainMenu");
  std::this_thread::sleep_for(500ms);  // a stall three times the limit: still one line
  EXPECT_EQ(watchdog.stallsReported(), 1);
  EXPECT_EQ(Lines(log, engine::LogLevel::Warning, "has not finished a frame"), 1);
  EXPECT_EQ(Lines(log, engine::LogLevel::Warning, "(frame 42, scene MainMenu)"), 1);
  // The beats resume for 100 ms before the stop, giving the watchdog time to notice them and log
  // the return.
  beat(43, 100ms);
  watchdog.stop();
  EXPECT_FALSE(watchdog.running());
  EXPECT_EQ(Lines(log, engine::LogLevel::Info, "the main thread is back after"), 1);
}

TEST(Watchdog, TheLaunchSceneStartsItAndTheFramesFeedIt) {
  engine::Engine engine;
  std::string error;
  ASSERT_TRUE(scenes::RegisterGameScenes(engine, &error)) << error;
  ASSERT_TRUE(engine.LoadSceneNow("Launch"));
  engine.RunFrames(2);
  EXPECT_TRUE(game::Preempt_anrs::instance);
  platform::ANRSupervisor& watchdog = platform::PlayerServices::Of(engine).anrSupervisor();
  EXPECT_TRUE(watchdog.running());
  // Each AdHandler here is a temporary, yet both act on the one supervisor held by the engine's
  // services: finalizing stops it and showing an ad starts it again.
  game::AdHandler(engine).FinalizeAdSequence();
  EXPECT_FALSE(watchdog.running());
  game::AdHandler(engine).ShowAd();
  EXPECT_TRUE(watchdog.running());
}

TEST(Adload, SlowsAndMutesWhileShownAndLeavesAPauseAlone) {
  for (double scale : {1.0, 0.0}) {
    SCOPED_TRACE(scale);
    engine::Engine engine;
    engine::GameObject* object = nullptr;
    // The object is made inactive before Adload is added, so the component takes effect only at
    // SetActive(true), after the time scale under test is set.
    engine.Construct([&] {
      object = &engine.activeScene().CreateObject("AdScreen");
      object->SetActive(false);
      object->AddComponent<game::Adload>();
    });
    engine.time().timeScale = scale;
    object->SetActive(true);
    // A running game drops from 1 to 0.01, but a paused one must stay at 0, since 0.01 would set
    // it moving again. Hiding the object brings back the scale found at the start, 1 or 0.
    EXPECT_DOUBLE_EQ(engine.time().timeScale, scale > 0 ? 0.01 : 0.0);
    EXPECT_EQ(engine.audio().listenerVolume, 0);
    object->SetActive(false);
    EXPECT_DOUBLE_EQ(engine.time().timeScale, scale);
    EXPECT_EQ(engine.audio().listenerVolume, 1);
  }
}

}  // namespace
