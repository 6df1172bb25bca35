// Runs saved inputs through a fuzz target without libFuzzer: each file once to warm up, then in three rounds
// of a few milliseconds (the fastest round counts), and prints how many ran and which was slowest, in seconds and per
// megabyte.
//   json_replay build-fuzz/corpus/json some-crash-file
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

/// Inputs smaller than this are timed but left out of the per-megabyte figure, which the fixed cost of a call
/// would dominate.
constexpr std::size_t kPerMegabyteFrom = 1024;

struct Slowest {
  double seconds = 0;
  std::string file;
};

bool Read(const fs::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    fs::path arg = argv[i];
    std::error_code ec;
    if (fs::is_directory(arg, ec)) {
      for (const auto& entry : fs::recursive_directory_iterator(arg, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    } else {
      files.push_back(arg);
    }
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::fprintf(stderr, "usage: %s FILE|FOLDER...\n", argv[0]);
    return 2;
  }

  using Clock = std::chrono::steady_clock;
  long long runs = 0;
  std::size_t largest = 0;
  Slowest slowest, slowestPerMegabyte;
  for (const fs::path& file : files) {
    std::string text;
    if (!Read(file, text)) {
      std::fprintf(stderr, "%s: cannot read\n", file.c_str());
      return 1;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    LLVMFuzzerTestOneInput(data, text.size());
    ++runs;
    // The best of three rounds: on a busy machine a round can lose its time slice, and the figure is meant to
    // be the input's cost, not the machine's load.
    double seconds = 0;
    for (int round = 0; round < 3; ++round) {
      int repeats = 0;
      Clock::time_point start = Clock::now();
      Clock::duration spent{};
      do {
        LLVMFuzzerTestOneInput(data, text.size());
        ++repeats;
        spent = Clock::now() - start;
      } while (spent < std::chrono::milliseconds(2) && repeats < 1000);
      runs += repeats;
      double perRun = std::chrono::duration<double>(spent).count() / repeats;
      seconds = round == 0 ? perRun : std::min(seconds, perRun);
    }
    largest = std::max(largest, text.size());
    if (seconds > slowest.seconds) slowest = {seconds, file.string()};
    if (text.size() >= kPerMegabyteFrom) {
      double perMegabyte = seconds / (static_cast<double>(text.size()) / (1024.0 * 1024.0));
      if (perMegabyte > slowestPerMegabyte.seconds) slowestPerMegabyte = {perMegabyte, file.string()};
    }
  }
  std::printf("%zu inputs (largest %zu bytes), %lld runs\n", files.size(), largest, runs);
  std::printf("slowest: %.6f s  %s\n", slowest.seconds, slowest.file.c_str());
  if (!slowestPerMegabyte.file.empty())
    std::printf("slowest per MB (inputs of 1 KB and more): %.4f s/MB  %s\n", slowestPerMegabyte.seconds,
                slowestPerMegabyte.file.c_str());
  return 0;
}
