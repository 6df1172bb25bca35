#pragma once
// The bridge to the device's list of installed apps and its screen density. On a phone this is the
// store's plugin; on the desktop a back-end lists the installed applications; headless runs and tests set
// the list themselves.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}
namespace platform {
class ToastBoard;
}

namespace game::promo {

class JarLoader {
 public:
  /// Answers the installed package names that start with the search text, each followed by ",".
  static std::string GetPackageList(const std::string& searchString);
  /// The screen's dots per inch, rounded to the nearest integer (halves to even); 0 with no engine.
  static int GetDensity();
  /// Shows the text as a toast for 5 seconds through the device's toasts; logs whether it could.
  static void DisplayToastMessage(const std::string& inString);
  /// Takes the toast on show down; logs whether it could.
  static void CancelToastMessage();

  /// The bridge's diagnostic lines reach the engine's log only while this is set (nothing in the game sets
  /// it; scripts and tests do).
  static bool LoggingEnabled;
  /// The device's toasts: the desktop's strip or the runner's record. Null until the platform sets it, and
  /// the toast calls then only log that the bridge was not ready.
  static platform::ToastBoard*& Toasts();

  /// Where the installed apps come from: the desktop sets its lister here. Without one, `scriptedPackages`
  /// is the list (tests and scripts set it).
  static std::function<std::vector<std::string>()>& PackageSource();
  static std::vector<std::string>& ScriptedPackages();
  /// The engine whose device density GetDensity answers, whose real time the toasts run on and whose log
  /// the diagnostic lines go to (set by the platform's back-end).
  static engine::Engine*& DensityEngine();

 private:
  static void DebugLog(const std::string& message);
};

}  // namespace game::promo
