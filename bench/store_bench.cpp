// The saved-data store against the classic atomic save (rewrite a temp file, fsync, rename, fsync the
// folder) for the same ~50 keys. Each write is timed on its own, so the summary shows the median and
// the 99th and 99.9th percentiles and the slowest write, not only the mean: one slow write is a dropped frame.
//
// A write during which the system took the CPU away (an involuntary context switch of the thread, read
// before and after it, outside the timed span) is counted apart: on a loaded machine such a write lasts a
// scheduler slice (4 ms and more) whatever the store does, so the summary gives the slowest write the
// system left alone next to the slowest of all.
//
// Durability differs and the summary says so: the store (WAL, synchronous=NORMAL) keeps every returned
// write through a crash or kill of the game; the atomic save also keeps it through a power cut.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SqliteSavedData.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kKeys = 50;

/// Per-write times of one benchmark, in microseconds.
struct Samples {
  std::vector<double> micros;
  std::vector<bool> preempted;  // the system switched the thread out during that write
  double Percentile(double p) const {
    if (micros.empty()) return 0;
    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    auto at = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(at, sorted.size() - 1)];
  }
  double Max() const { return micros.empty() ? 0 : *std::max_element(micros.begin(), micros.end()); }
  std::size_t Preempted() const { return static_cast<std::size_t>(std::count(preempted.begin(), preempted.end(), true)); }
  /// The slowest write the system did not switch out.
  double MaxRunning() const {
    double most = 0;
    for (std::size_t i = 0; i < micros.size(); ++i)
      if (i >= preempted.size() || !preempted[i]) most = std::max(most, micros[i]);
    return most;
  }
};

/// The last run of each benchmark, for the summary printed after all of them.
std::map<std::string, Samples>& Results() {
  static std::map<std::string, Samples> results;
  return results;
}

fs::path BenchFolder() {
  const char* base = std::getenv("HG_BENCH_DIR");
  fs::path folder =
      (base && *base ? fs::path(base) : fs::current_path() / "bench-tmp") / ("store-" + std::to_string(::getpid()));
  return folder;
}

/// A fresh folder for one benchmark run, removed afterwards.
struct Folder {
  fs::path path = BenchFolder();
  Folder() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

std::string KeyName(int i) { return i % 2 ? "Gun" + std::to_string(i) : "Level" + std::to_string(i) + "Stars"; }

/// Times each iteration of `body`, publishes median and p99 as counters and keeps the samples.
template <class Body>
void TimeEach(benchmark::State& state, const std::string& name, Body body) {
  Samples samples;
  samples.micros.reserve(static_cast<std::size_t>(state.max_iterations));
  samples.preempted.reserve(static_cast<std::size_t>(state.max_iterations));
  auto switches = [] {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nivcsw;
  };
  long i = 0;
  for (auto _ : state) {
    const long before = switches();
    auto start = Clock::now();
    body(i++);
    auto end = Clock::now();
    samples.preempted.push_back(switches() != before);
    samples.micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  state.counters["median_us"] = samples.Percentile(0.5);
  state.counters["p99_us"] = samples.Percentile(0.99);
  state.counters["p999_us"] = samples.Percentile(0.999);
  state.counters["max_us"] = samples.Max();
  state.counters["max_running_us"] = samples.MaxRunning();
  state.counters["preempted"] = static_cast<double>(samples.Preempted());
  Results()[name] = std::move(samples);
}

/// A store holding the game's ~50 keys, as a save would.
std::unique_ptr<engine::SavedData> OpenFilledStore(const fs::path& folder, engine::Log& log) {
  auto store = engine::SqliteSavedData::Open(folder, log);
  for (int k = 0; k < kKeys; ++k) store->SetInt(KeyName(k), k);
  return store;
}

void BM_StoreSetInt(benchmark::State& state) {
  Folder folder;
  engine::Log log;
  auto store = OpenFilledStore(folder.path, log);
  TimeEach(state, "store SetInt", [&](long i) { store->SetInt(KeyName(static_cast<int>(i % kKeys)), int(i)); });
}

void BM_StoreSetString(benchmark::State& state) {
  Folder folder;
  engine::Log log;
  auto store = OpenFilledStore(folder.path, log);
  TimeEach(state, "store SetString", [&](long i) {
    store->SetString("Name" + std::to_string(i % 8), "Hunter of the ridge #" + std::to_string(i));
  });
}

void BM_StoreGetInt(benchmark::State& state) {
  Folder folder;
  engine::Log log;
  auto store = OpenFilledStore(folder.path, log);
  TimeEach(state, "store GetInt",
           [&](long i) { benchmark::DoNotOptimize(store->GetInt(KeyName(static_cast<int>(i % kKeys)))); });
}

void BM_StoreHasKey(benchmark::State& state) {
  Folder folder;
  engine::Log log;
  auto store = OpenFilledStore(folder.path, log);
  TimeEach(state, "store HasKey",
           [&](long i) { benchmark::DoNotOptimize(store->HasKey(KeyName(static_cast<int>(i % (2 * kKeys))))); });
}

/// The classic atomic save: the whole set of keys rewritten per write, made durable before it returns.
class AtomicFileSave {
 public:
  explicit AtomicFileSave(fs::path folder) : folder_(std::move(folder)) {}

  bool Set(const std::string& key, int value) {
    values_[key] = std::to_string(value);
    std::string text;
    for (const auto& [k, v] : values_) text += k + "\ti\t" + v + "\n";
    const fs::path temp = folder_ / "prefs.txt.tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), (folder_ / "prefs.txt").c_str()) != 0) return false;
    int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    ok = ::fsync(dir) == 0;
    return ::close(dir) == 0 && ok;
  }

 private:
  fs::path folder_;
  std::map<std::string, std::string> values_;
};

void BM_AtomicFileSaveSetInt(benchmark::State& state) {
  Folder folder;
  AtomicFileSave save(folder.path);
  for (int k = 0; k < kKeys; ++k) save.Set(KeyName(k), k);
  bool failed = false;
  TimeEach(state, "atomic file save",
           [&](long i) { failed |= !save.Set(KeyName(static_cast<int>(i % kKeys)), int(i)); });
  if (failed) state.SkipWithError("a write of the atomic save failed");
}

BENCHMARK(BM_StoreSetInt)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreSetString)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreGetInt)->Iterations(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreHasKey)->Iterations(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AtomicFileSaveSetInt)->Iterations(1000)->Unit(benchmark::kMicrosecond);

std::string FileSystemOf(const fs::path& folder) {
  std::error_code ignored;
  fs::create_directories(folder.parent_path(), ignored);
  struct statfs info {};
  if (::statfs(folder.parent_path().c_str(), &info) != 0) return "unknown";
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53: return "ext2/3/4";
    case 0x01021994: return "tmpfs (fsync costs nothing here: the baseline is too kind)";
    case 0x9123683E: return "btrfs";
    case 0x58465342: return "xfs";
    case 0x794C7630: return "overlayfs";
    default:
      return "type 0x" + [&] {
        char hex[32];
        std::snprintf(hex, sizeof hex, "%lx", static_cast<unsigned long>(info.f_type));
        return std::string(hex);
      }();
  }
}

void PrintSummary() {
  auto& r = Results();
  auto line = [&](const char* name, const char* goal) {
    auto it = r.find(name);
    if (it == r.end()) return;
    std::printf("  %-18s median %8.2f us   p99 %8.2f us   p99.9 %8.2f us   max %8.2f us   (%zu calls)%s\n", name,
                it->second.Percentile(0.5), it->second.Percentile(0.99), it->second.Percentile(0.999),
                it->second.Max(), it->second.micros.size(), goal);
    if (const std::size_t preempted = it->second.Preempted(); preempted > 0)
      std::printf("  %-18s %zu calls switched out by the system; the slowest of the others %.2f us\n", "",
                  preempted, it->second.MaxRunning());
  };
  std::printf("\nSaved-data store, per operation (folder on %s):\n", FileSystemOf(BenchFolder()).c_str());
  line("store SetInt", "   goal: median <= 20, p99 <= 50, max <= 1000");
  line("store SetString", "   goal: median <= 20, p99 <= 50, max <= 1000");
  line("store GetInt", "   goal: <= 5");
  line("store HasKey", "   goal: <= 5");
  line("atomic file save", "");
  auto store = r.find("store SetInt");
  auto baseline = r.find("atomic file save");
  if (store != r.end() && baseline != r.end() && store->second.Percentile(0.5) > 0) {
    std::printf("  baseline / store SetInt: %.0fx at the median, %.0fx at p99   goal: >= 20x\n",
                baseline->second.Percentile(0.5) / store->second.Percentile(0.5),
                baseline->second.Percentile(0.99) / std::max(1e-9, store->second.Percentile(0.99)));
  }
  std::printf(
      "  Durability: the store keeps each returned write through a crash or kill of the game (WAL,\n"
      "  synchronous=NORMAL: no fsync per write); the atomic save keeps it through a power cut too.\n");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary();
  std::error_code ignored;
  fs::remove(BenchFolder().parent_path(), ignored);  // only when empty
  return 0;
}
