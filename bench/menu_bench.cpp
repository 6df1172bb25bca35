// The hand-over between the menu and the match, on a quiet store: the car's select button to the
// match's first frame (its 2.5 s wait left out: what is timed is the scene build and the content it
// loads), and the match's menu button back to the menu's first frame. The asynchronous load that runs
// in between is timed frame by frame: the slowest frame while it runs is the figure that matters.
// Game logic only, nothing drawn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "game/frontend/MainMenuScript.h"
#include "scenes/GameScenes.h"

namespace {

using Clock = std::chrono::steady_clock;

void Register(engine::Engine& engine) {
  std::string error;
  if (!scenes::RegisterGameScenes(engine, &error)) {
    std::fprintf(stderr, "menu_bench: the content is not valid: %s\n", error.c_str());
    std::exit(2);
  }
}

/// The menu opened on a store that has seen one run, on the car screen with car 0 shown.
void OpenCarScreen(engine::Engine& engine) {
  engine.store().SetInt("Start", 1);
  engine.store().SetString("SelectedMode", "CareerMode");
  engine.LoadSceneNow("MainMenu");
  engine.RunFrames(1);
  game::MainMenuScript::instance->WeaponSelection();
  game::MainMenuScript::instance->OpenCarScreen();
}

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

/// Select to the match's first frame: the wait is run through untimed, then the frames of the load.
void BM_SelectToFirstMatchFrame(benchmark::State& state) {
  double slowestLoadFrame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Engine engine;
    Register(engine);
    OpenCarScreen(engine);
    game::MainMenuScript::instance->SelectCar();
    engine.RunSeconds(2.5);
    state.ResumeTiming();
    while (engine.activeSceneName() != "GamePlay") {
      const auto start = Clock::now();
      engine.RunFrames(1);
      slowestLoadFrame = std::max(slowestLoadFrame, Seconds(start));
    }
    engine.RunFrames(1);  // the match's first frame
  }
  state.counters["slowest_frame_ms"] = slowestLoadFrame * 1000;
}
BENCHMARK(BM_SelectToFirstMatchFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

/// Only the frame in which the match is built and its first frame, without the load's frames.
void BM_MatchSceneBuild(benchmark::State& state) {
  engine::Engine engine;
  Register(engine);
  engine.store().SetString("SelectedMode", "CareerMode");
  for (auto _ : state) {
    engine.LoadSceneNow("GamePlay");
    engine.RunFrames(1);
  }
}
BENCHMARK(BM_MatchSceneBuild)->Unit(benchmark::kMillisecond)->Iterations(20);

/// The match's menu button to the menu's first frame.
void BM_MatchToMenu(benchmark::State& state) {
  engine::Engine engine;
  Register(engine);
  engine.store().SetInt("Start", 1);
  engine.store().SetString("SelectedMode", "CareerMode");
  for (auto _ : state) {
    state.PauseTiming();
    engine.LoadSceneNow("GamePlay");
    engine.RunFrames(2);
    engine::GameObject* button = engine.Find("Canvas/HUD/PauseBtn");
    if (button) button->GetComponent<engine::Button>()->Click();
    engine.RunFrames(1);
    state.ResumeTiming();
    engine.LoadScene("MainMenu");
    engine.RunFrames(2);  // the load at the end of the first, the menu's first frame in the second
  }
}
BENCHMARK(BM_MatchToMenu)->Unit(benchmark::kMillisecond)->Iterations(20);

/// A menu frame on the weapon screen (game logic only).
void BM_MenuFrame(benchmark::State& state) {
  engine::Engine engine;
  Register(engine);
  OpenCarScreen(engine);
  game::MainMenuScript::instance->WeaponSelection();
  for (auto _ : state) engine.RunFrames(1);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
