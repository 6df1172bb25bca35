// The analytics client's cost per logged event on the main thread, with its queue on disk (WAL,
// synchronous=NORMAL, the log copied back by a worker, as the store) and in memory: each LogEvent is
// timed on its own so the summary shows the median and the tail, not only the mean. The uploader is off:
// this is what the game pays per event.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.h"
#include "platform/analytics/AnalyticsClient.h"

namespace {

using Clock = std::chrono::steady_clock;

/// Times each LogEvent; range(0) = 1 keeps the queue on disk, 0 in memory (what the machine itself adds to
/// the tail, without a disk).
void BM_LogEvent(benchmark::State& state) {
  const bool onDisk = state.range(0) != 0;
  const std::filesystem::path folder =
      onDisk ? std::filesystem::temp_directory_path() / ("analytics_bench_" + std::to_string(::getpid()))
             : std::filesystem::path();
  if (onDisk) std::filesystem::remove_all(folder);
  engine::Log log;
  std::vector<double> micros;
  {
    platform::AnalyticsClient client(log, {folder, {}, 4096});
    client.CheckAndFixDependenciesAsync([&client](platform::DependencyStatus s) {
      if (s == platform::DependencyStatus::Available) client.DefaultInstance();
    });
    while (!client.isUp()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int level = 0;
    for (auto _ : state) {
      const auto start = Clock::now();
      client.LogEvent("ButtonPressed", {{"ScreenName", "LevelSelection"}, {"SelectedLevel", std::to_string(level++ % 15)}});
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
  }
  if (onDisk) std::filesystem::remove_all(folder);
  std::sort(micros.begin(), micros.end());
  auto at = [&](double p) { return micros[std::min(micros.size() - 1, static_cast<std::size_t>(p * (micros.size() - 1)))]; };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["p999_us"] = at(0.999);
  state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_LogEvent)->Arg(1)->Arg(0)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();
