// The cross-promotion work: a feed of 1,000 slots read, filtered against 200 installed names and rotated
// (what runs off the main thread and what on it, timed apart), the same feed downloaded from loopback, and
// the longest frame while 20 banner images download and decode compared with an idle frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Application.h"
#include "game/promo/Feed.h"
#include "game/promo/IAS_Manager.h"
#include "game/promo/PromoNet.h"
#include "platform/http/Http.h"
#include "support/LoopbackServer.h"

namespace {

using namespace game::promo;

/// 1,000 slots: 9 screens as served (9 down to 1), apps com.lumenfield.appN; images under `images`.
std::string BigFeed(const std::string& images = "http://img.test") {
  std::string text = "{\"slots\":[";
  for (int i = 0; i < 1000; ++i) {
    const int screen = 9 - i * 9 / 1000;
    if (i) text += ",";
    text += "{\"slotid\":\"slot" + std::to_string(screen) + static_cast<char>('a' + i % 26) +
            "\",\"adurl\":\"https://store.test/details?id=com.lumenfield.app" + std::to_string(i) +
            "\",\"imgurl\":\"" + images + "/banners/app" + std::to_string(i) + ".png?" + std::to_string(i) + "\"}";
  }
  return text + "]}";
}

std::vector<std::string> Installed() {
  std::vector<std::string> names;
  for (int i = 0; i < 200; ++i) names.push_back("com.lumenfield.app" + std::to_string(i * 5 + 1000));
  return names;
}

void FeedReadOffMain(benchmark::State& state) {
  const std::string text = BigFeed();
  for (auto _ : state) {
    std::vector<FeedEntry> entries;
    std::string error;
    std::vector<std::string> skipped;
    if (!ReadFeed(text, entries, error, skipped)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(entries);
  }
}
BENCHMARK(FeedReadOffMain)->Unit(benchmark::kMillisecond);

void SelectionOffMain(benchmark::State& state) {
  std::vector<FeedEntry> entries;
  std::string error;
  std::vector<std::string> skipped;
  ReadFeed(BigFeed(), entries, error, skipped);
  const auto ordered = OrderForMain(entries, skipped);
  MainSettings settings;
  settings.installed = Installed();
  settings.isAd = {true, true, true, true, true};
  std::map<int, int> saved;
  engine::Random random(1);
  for (auto _ : state) {
    auto choice = SelectMain(
        ordered, settings, [&](int s) { return saved[s]; }, [&](int s, int p) { saved[s] = p; },
        [](const std::string&) {});
    auto back = SelectBackscreen(entries, settings.installed, 3, random, [](const std::string&) {});
    benchmark::DoNotOptimize(choice);
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(SelectionOffMain)->Unit(benchmark::kMicrosecond);

void FeedFromLoopback(benchmark::State& state) {
  test_support::LoopbackServer server;
  server.Answer("/ad/1.json", test_support::Canned(200, BigFeed()));
  engine::MainThreadQueue queue;
  auto client = platform::MakeCurlHttpClient(queue);
  for (auto _ : state) {
    bool done = false;
    client->Fetch({server.Url("/ad/1.json"), kMaxFeedBytes}, {}, [&](platform::HttpResponse r) {
      if (!r.ok()) state.SkipWithError(r.error.c_str());
      done = true;
    });
    while (!done) queue.Drain();
  }
}
BENCHMARK(FeedFromLoopback)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A 512x256 BMP with a pattern, `seed` making each one different.
std::string Picture(int seed) {
  const int width = 512, height = 256, row = width * 3;
  std::string out(static_cast<std::size_t>(54 + row * height), '\0');
  const auto put32 = [&](int at, std::uint32_t v) {
    for (int b = 0; b < 4; ++b) out[static_cast<std::size_t>(at + b)] = static_cast<char>((v >> (8 * b)) & 0xff);
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<std::uint32_t>(out.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, width);
  put32(22, height);
  out[26] = 1;
  out[28] = 24;
  for (std::size_t i = 54; i < out.size(); ++i) out[i] = static_cast<char>((i * 7 + static_cast<std::size_t>(seed)) & 0xff);
  return out;
}

double FrameMs(engine::Engine& engine) {
  const auto start = std::chrono::steady_clock::now();
  engine.Frame(1.0 / 60.0);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void FramesWhileImagesLoad(benchmark::State& state) {
  test_support::LoopbackServer server;
  std::string feed = "{\"slots\":[";
  for (int i = 0; i < 20; ++i) {
    const std::string path = "/img/b" + std::to_string(i) + ".bmp";
    server.Answer(path, test_support::Canned(200, Picture(i)));
    feed += std::string(i ? "," : "") + "{\"slotid\":\"b1" + static_cast<char>('a' + i) + "\",\"adurl\":\"https://s/?id=app" +
            std::to_string(100 + i) + "&v=1\",\"imgurl\":\"" + server.Url(path) + "\"}";
  }
  // Arg 0: 20 back-screen banners with their images; arg 1: the 1,000-slot feed end to end, its 12 images
  // (9 screens, 3 back-screen banners) missing on the server (404), so each is looked for on disk, fetched
  // and given up on.
  const bool big = state.range(0) == 1;
  server.Answer("/ad/1.json", test_support::Canned(200, big ? BigFeed(server.Url("/missing")) : feed + "]}"));
  const auto folder = std::filesystem::temp_directory_path() / "promo_bench";
  double worstLoading = 0, worstIdle = 0, mainThreadMs = 0;
  int runs = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    engine::Engine engine;
    engine.application().appFolder = folder;
    PromoHttp() = platform::MakeCurlHttpClient(engine.mainThread());
    IAS_Manager* manager = nullptr;
    engine.Construct([&] {
      manager = &engine.activeScene().CreateObject("IAS").AddComponent<IAS_Manager>();
      manager->IAS_AdURL = manager->IAS_AdURL_Backscreen = server.Url("/ad/1.json");
      manager->Backscreen_AdLimit = big ? 3 : 20;
      manager->isAd1 = manager->isAd2 = true;
    });
    // An idle frame of this engine first, the floor that the loading frames are measured above.
    std::vector<double> idle;
    for (int i = 0; i < 60; ++i) idle.push_back(FrameMs(engine));
    std::nth_element(idle.begin(), idle.begin() + 30, idle.end());
    const double floor = idle[30];
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(manager->Backscreen_IASReady() && manager->Main_IASReady()) && std::chrono::steady_clock::now() < until) {
      const double ms = FrameMs(engine);
      worstLoading = std::max(worstLoading, ms);
      mainThreadMs += std::max(0.0, ms - floor);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    ++runs;
    if (!big && manager->Backscreen_BannerTextures.size() != 20) state.SkipWithError("the images did not all load");
    if (big && manager->Main_BannerURLs.size() != 9) state.SkipWithError("the big feed did not load");
    for (int i = 0; i < 120; ++i) worstIdle = std::max(worstIdle, FrameMs(engine));
    PromoHttp().reset();
  }
  std::filesystem::remove_all(folder);
  state.counters["worst_loading_frame_ms"] = worstLoading;
  state.counters["worst_idle_frame_ms"] = worstIdle;
  // The main thread's share of one whole load: every loading frame's time above an idle frame, summed.
  state.counters["main_thread_ms_per_load"] = runs ? mainThreadMs / runs : 0;
}
BENCHMARK(FramesWhileImagesLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
