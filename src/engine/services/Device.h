#pragma once
// Device facts the game reads: quality level, screen, memory size. Settable for tests.
#include <string>
#include <vector>

namespace engine {

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight, AutoRotation };

/// The screen: size in pixels, orientation, density and the sleep setting.
struct Screen {
  static constexpr int kNeverSleep = -1;
  int width = 1280;
  int height = 720;
  float dpi = 160;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  int sleepTimeout = 0;  // kNeverSleep keeps the screen on
};

/// The quality presets, by index; names as the settings screen lists them.
class QualitySettings {
 public:
  static const std::vector<std::string>& Names();
  int GetQualityLevel() const { return level_; }
  /// Clamped to the presets.
  void SetQualityLevel(int level);

 private:
  int level_ = 3;
};

struct Device {
  Screen screen;
  QualitySettings quality;
  int systemMemorySize = 4096;  // in MB
  std::string deviceModel = "Desktop";
};

}  // namespace engine
