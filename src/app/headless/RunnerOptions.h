#pragma once
// The headless runner's command line: what to run, on which store, with which step and seed.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace headless {

/// How much of the log is echoed to standard error.
enum class LogEcho {
  Quiet,    // nothing
  Normal,   // warnings and errors
  Verbose,  // every line, and each script command as it runs
};

/// The parsed command line of hunt-headless.
struct RunnerOptions {
  bool help = false;
  std::string scriptPath;         // --script FILE
  std::optional<int> frames;      // --frames N
  double step = 1.0 / 60.0;       // --step SECONDS
  std::uint64_t seed = 1;         // --seed N
  std::filesystem::path dataDir;  // --data-dir DIR; empty: app::DefaultDataDir()
  std::string adsConfig;          // --ads FILE; empty: data/ads.json
  bool noAds = false;             // --no-ads
  std::string analyticsEndpoint;  // --analytics-endpoint URL; empty: analytics are not uploaded
  bool memoryStore = false;       // --memory-store
  std::string scene = "Launch";   // --scene NAME
  LogEcho logEcho = LogEcho::Normal;
};

/// Parses the arguments after the program name ("--seed 5" and "--seed=5" alike). False with a
/// one-line message in `error` on an unknown option, a missing value or a bad number.
bool ParseCommandLine(int argc, const char* const* argv, RunnerOptions& options, std::string& error);

/// The --help text: the options, then every script command with its arguments.
std::string UsageText();

}  // namespace headless
