// Game logic per frame in the busiest matches: a team match with 10 friends against 10 animals, and
// a free hunt with a herd of 30. Each frame is timed on its own (median and p99 in the summary), with
// a fixed 1/60 s step, a seeded random source and nothing drawn: the figure is the frame function's
// cost, which the renderer adds to.
//
// For an instruction count that does not depend on the machine's load:
//   valgrind --tool=callgrind --toggle-collect='*MeasuredFrames*' build-bench/bench/match_bench
//       --benchmark_filter=TeamMatch   (one command line)
// and divide the Ir total by the frames the summary reports.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "game/core/GameManager.h"
#include "game/modes/FreeModeManager.h"
#include "game/modes/TDMMode.h"
#include "packages/fps/Npc.h"
#include "scenes/GameScenes.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kStep = 1.0 / 60.0;

struct Summary {
  std::string name;
  std::vector<double> micros;
  std::size_t live = 0;
};
std::vector<Summary>& Summaries() {
  static std::vector<Summary> all;
  return all;
}

/// A match started the way the menu starts one, then set to its busiest size.
struct Match {
  engine::Engine engine{[] {
    engine::EngineOptions options;
    options.seed = 7;
    return options;
  }()};

  explicit Match(const std::string& mode) {
    std::string error;
    if (!scenes::RegisterGameScenes(engine, &error)) {
      std::fprintf(stderr, "match_bench: the content is not valid: %s\n", error.c_str());
      std::exit(2);
    }
    engine.store().SetString("SelectedMode", mode);
    engine.store().SetFloat("SelectedTime", 3600);
    engine.store().SetFloat("PlayerHealth", 1e9f);  // nobody ends the match early
  }
};

/// Counts the NPCs and animals alive in the scene.
std::size_t Live(engine::Engine& engine) {
  std::size_t live = 0;
  for (const auto& root : engine.activeScene().roots())
    if (root->activeInHierarchy() && (root->GetComponent<fps::Npc>() || root->FindChild("Body"))) ++live;
  return live;
}

__attribute__((noinline)) void MeasuredFrames(engine::Engine& engine, benchmark::State& state,
                                              std::vector<double>& micros) {
  for (auto _ : state) {
    auto start = Clock::now();
    engine.Frame(kStep);
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
}

void Publish(benchmark::State& state, const std::string& name, std::vector<double> micros, std::size_t live) {
  std::sort(micros.begin(), micros.end());
  auto at = [&](double p) { return micros[static_cast<std::size_t>(p * static_cast<double>(micros.size() - 1))]; };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["live"] = static_cast<double>(live);
  Summaries().push_back({name, std::move(micros), live});
}

void BM_TeamMatchFrame(benchmark::State& state) {
  Match match("TDMMode");
  auto& engine = match.engine;
  engine.LoadSceneNow("GamePlay");
  engine.RunFrames(2, kStep);
  auto& tdm = *game::TDMMode::instance;
  tdm.TotalKillCountToWin = 1000000;
  tdm.noOfFriendsToSpawn = 0;
  tdm.noOfEnemiesToSpawn = 0;
  game::GameManager::instance->OK();
  for (int i = 0; i < 10; ++i) {
    tdm.Spawn(tdm.friendsAi, tdm.friendsAiSpawnPoint[i % tdm.friendsAiSpawnPoint.size()], "Player");
    tdm.Spawn(tdm.enemyAi[i % tdm.enemyAi.size()], tdm.enemyAiSpawnPoint[i % tdm.enemyAiSpawnPoint.size()], "Enemy");
  }
  engine.RunSeconds(2, kStep);  // the sides close in
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  MeasuredFrames(engine, state, micros);
  Publish(state, "team match, 10 friends v 10 animals", std::move(micros), Live(engine));
}
BENCHMARK(BM_TeamMatchFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_FreeHuntFrame(benchmark::State& state) {
  Match match("FreeMode");
  auto& engine = match.engine;
  engine.LoadSceneNow("GamePlay");
  game::FreeModeManager::instance->maxEnemeiesInScene = 30;
  engine.RunSeconds(16, kStep);  // the herd, one every half second
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  MeasuredFrames(engine, state, micros);
  Publish(state, "free hunt, herd of 30", std::move(micros), Live(engine));
}
BENCHMARK(BM_FreeHuntFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nGame logic per frame (fixed 1/60 s step, nothing drawn):\n");
  for (auto& s : Summaries()) {
    std::sort(s.micros.begin(), s.micros.end());
    auto at = [&](double p) {
      return s.micros[static_cast<std::size_t>(p * static_cast<double>(s.micros.size() - 1))];
    };
    std::printf("  %-38s median %8.1f us   p99 %8.1f us   (%zu frames, %zu alive)   goal: median <= 200 us\n",
                s.name.c_str(), at(0.5), at(0.99), s.micros.size(), s.live);
  }
  return 0;
}
