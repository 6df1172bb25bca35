#pragma once
// The house ad network's settings: how each ad unit answers (fills, fails, fails a few times then fills,
// never answers), how long a load takes, how long a video runs. Read from data/ads.json or the file given
// on the command line; bounded, and every problem is one line naming the field.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace platform::ads {

enum class FillRule { Fills, Fails, FailsThenFills, Never };
/// "fills", "fails", "failsThenFills", "never".
const char* ToString(FillRule rule);
bool ParseFillRule(std::string_view text, FillRule& out);

struct UnitRule {
  FillRule fill = FillRule::Fills;
  /// The load error's text when the unit fails.
  std::string message = "No fill.";
  /// Failures before the first fill (FailsThenFills); counts down as loads fail.
  int failCount = 0;
  /// Seconds a load takes; negative: the network's default.
  double latencySeconds = -1;
};

struct AdsConfig {
  /// False fills nothing at all (the player switched ads off).
  bool enabled = true;
  double latencySeconds = 0.5;
  /// Length of a rewarded video.
  double videoSeconds = 5;
  /// When the close button of an interstitial or app-open ad appears.
  double closeButtonSeconds = 3;
  /// Full-screen ads close by themselves after this long (0: only the player closes them).
  double autoCloseSeconds = 0;
  std::string paidCurrency = "USD";
  std::int64_t paidValue = 1200;
  /// Units not listed here fail with a message saying so (and one log line).
  std::map<std::string, UnitRule, std::less<>> units;
  /// What an unlisted unit does when `fillUnlisted` is set (tests, scripts that do not list units).
  bool fillUnlisted = false;

  static constexpr std::size_t kMaxUnits = 64;
  static constexpr std::size_t kMaxIdLength = 128;
  static constexpr std::size_t kMaxMessageLength = 200;
  static constexpr double kMaxSeconds = 600;
  static constexpr int kMaxFailCount = 1000;
  static constexpr std::size_t kMaxFileBytes = 64 * 1024;
};

/// Reads the JSON text; false with one line in `error` on the first problem.
bool ParseAdsConfig(std::string_view text, AdsConfig& out, std::string& error);
/// Reads a file (at most kMaxFileBytes); the error names the file.
bool LoadAdsConfig(const std::string& path, AdsConfig& out, std::string& error);

}  // namespace platform::ads
