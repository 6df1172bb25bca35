// The JSON reader on wide and large documents: 100,000 keys in one object (the duplicate-key check must stay
// linear), the same object with its last key repeated (the check finds it at the end), a document past the
// size cap (refused before it is read) and the shipped content folder as the game reads it at start-up.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/json/Json.h"
#include "scenes/content/Content.h"

namespace {

/// {"k0": 0, "k1": 1, ...} with `keys` members; `repeatLast` adds the last key once more.
std::string WideObject(int keys, bool repeatLast) {
  std::string text = "{";
  for (int i = 0; i < keys; ++i) text += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
  if (repeatLast) text += ", \"k" + std::to_string(keys - 1) + "\": 0";
  return text + "}";
}

void ReadWideObject(benchmark::State& state) {
  const std::string text = WideObject(static_cast<int>(state.range(0)), false);
  for (auto _ : state) {
    platform::JsonValue value;
    std::string error;
    if (!platform::ParseJson(text, value, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(ReadWideObject)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void FindDuplicateAtTheEnd(benchmark::State& state) {
  const std::string text = WideObject(static_cast<int>(state.range(0)), true);
  for (auto _ : state) {
    platform::JsonValue value;
    std::string error;
    if (platform::ParseJson(text, value, error)) state.SkipWithError("the repeated key went unseen");
    benchmark::DoNotOptimize(error);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(FindDuplicateAtTheEnd)->Arg(100000)->Unit(benchmark::kMillisecond);

void WriteWideObject(benchmark::State& state) {
  platform::JsonValue value;
  std::string error;
  platform::ParseJson(WideObject(static_cast<int>(state.range(0)), false), value, error);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = platform::WriteJson(value, 0);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(WriteWideObject)->Arg(100000)->Unit(benchmark::kMillisecond);

void RefuseOversizedArray(benchmark::State& state) {
  // 10 MB of "0, ": past the cap, so it must cost nothing like reading it would.
  std::string text = "[";
  while (text.size() < 10u * 1024 * 1024) text += "0, ";
  text += "0]";
  for (auto _ : state) {
    platform::JsonValue value;
    std::string error;
    if (platform::ParseJson(text, value, error)) state.SkipWithError("a 10 MB document was read");
    benchmark::DoNotOptimize(error);
  }
}
BENCHMARK(RefuseOversizedArray)->Unit(benchmark::kMicrosecond);

void LoadShippedContent(benchmark::State& state) {
  for (auto _ : state) {
    scenes::Content content;
    std::string error;
    if (!scenes::LoadContent(scenes::DefaultDataDir(), content, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(content);
  }
}
BENCHMARK(LoadShippedContent)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
