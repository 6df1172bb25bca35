// The ad manager's cost on the main thread per frame, with every slot loading and the house network's
// answers and events arriving from its worker: the frame of an engine that holds nothing but the
// manager, while videos and interstitials are shown, closed and reloaded without pause. The figure is
// the median frame (goal: 20 µs or less) and the slowest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/scene/Engine.h"
#include "game/services/AdmobManager.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "scenes/AdManagerObject.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_AdsFrameWhileEverythingLoads(benchmark::State& state) {
  engine::Engine engine;
  platform::ads::AdsConfig config;
  config.fillUnlisted = true;
  config.latencySeconds = 0.05;  // a few frames: some slot is always loading
  config.videoSeconds = 0.1;
  config.autoCloseSeconds = 0.15;
  auto net = std::make_unique<platform::ads::SimulatedAdNetwork>(engine.mainThread(), engine.log(), config);
  platform::ads::SetActiveNetwork(net.get());
  engine.AddScene({"Ads", [](engine::Scene& s) { scenes::AddAdManager(s); }});
  engine.LoadSceneNow("Ads");
  engine.RunFrames(3);
  game::AdmobManager& m = *game::AdmobManager::instance;
  std::vector<double> frames;
  frames.reserve(1 << 16);
  int frame = 0;
  for (auto _ : state) {
    // Something new every few frames: a video, an interstitial, a banner request.
    if (frame % 12 == 0) m.WatchAdBtnFunc("Bogus");
    if (frame % 30 == 0) m.ShowInterstitial();
    if (frame % 45 == 0) m.RequestBanner();
    const auto start = Clock::now();
    engine.Frame(1.0 / 60);
    frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    ++frame;
  }
  std::sort(frames.begin(), frames.end());
  if (!frames.empty()) {
    state.counters["median_us"] = frames[frames.size() / 2];
    state.counters["p99_us"] = frames[frames.size() * 99 / 100];
    state.counters["max_us"] = frames.back();
  }
  net->WaitIdle();
  platform::ads::SetActiveNetwork(nullptr);
  net.reset();
}
BENCHMARK(BM_AdsFrameWhileEverythingLoads)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
