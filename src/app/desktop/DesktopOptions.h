#pragma once
// The desktop game's command line.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class SavedData;
}

namespace desktop {

/// A synthetic tap for smoke runs: at `frame`, a click in the middle of the UI object at `path`.
struct ScriptedTap {
  std::string path;
  int frame = 0;
};

/// The parsed command line of hunt-desktop.
struct DesktopOptions {
  bool help = false;
  std::filesystem::path dataDir;  // --data-dir DIR; empty: the default app folder
  std::string adsConfig;          // --ads FILE; empty: data/ads.json
  bool noAds = false;             // --no-ads: nothing fills
  std::string analyticsEndpoint;  // --analytics-endpoint URL; empty: HG_ANALYTICS_ENDPOINT, else no upload
  bool memoryStore = false;       // --memory-store: nothing is saved (smoke runs, benchmarks)
  int windowWidth = 1280;         // --window WxH
  int windowHeight = 720;
  bool fullscreen = false;     // --fullscreen
  std::uint64_t seed = 0;      // --seed N; 0: from the clock
  std::optional<int> quality;  // --quality N (0..5)
  // Quick start into a match, written to the store as the menu writes it.
  std::optional<std::string> mode;   // --mode career|free|tdm -> "SelectedMode"
  std::optional<int> level;          // --level 1..15 -> "ActiveLevel" (0-based)
  std::optional<float> timeSeconds;  // --time SECONDS -> "SelectedTime"
  std::optional<int> weapon;         // --weapon SLOT -> "SelectedWeapon"
  std::optional<int> car;            // --car N -> "SelectedCar"
  // Smoke runs and benchmarks.
  std::filesystem::path screenshot;  // --screenshot FILE: save the last frame as PNG, then quit
  std::optional<int> frames;         // --frames N: quit after N frames
  std::vector<ScriptedTap> taps;     // --tap PATH@FRAME
  bool fixedStep = false;            // --fixed-step: 1/60 s per frame whatever the clock says
  bool stats = false;                // --stats: print frame rate, draw calls and triangles at the end
  std::filesystem::path script;      // --script FILE: run an automation script in the window, then quit
  bool overlay = false;              // --overlay: start with the frame-rate overlay (F3) shown

  /// True when any quick-start option is given.
  bool quickStart() const { return mode.has_value(); }
};

/// Parses the arguments after the program name ("--seed 5" and "--seed=5" alike). False with a one-line
/// message in `error` on an unknown option, a missing value or a value out of range.
bool ParseDesktopOptions(int argc, const char* const* argv, DesktopOptions& options, std::string& error);

/// The --help text.
std::string DesktopUsage();

/// The free hunt's length when --time is not given.
inline constexpr float kDefaultFreeHuntSeconds = 120.0f;

/// Writes the quick-start choices to the store as the menu would: the mode name the game speaks
/// ("CareerMode", "FreeMode", "TDMMode"), the 0-based level, time, weapon slot and car.
void WriteQuickStart(const DesktopOptions& options, engine::SavedData& store);

}  // namespace desktop
