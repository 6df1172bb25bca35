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

namespace game::promo {

class JarLoader {
 public:
  /// Answers the installed package names that start with the search text, each followed by ",".
  static std::string GetPackageList(const std::string& searchString);
  /// The screen's dots per inch, rounded to the nearest integer (halves to even); 0 with no engine.
  static int GetDensity();

  /// Where the installed apps come from: the desktop sets its lister here. Without one, `scriptedPackages`
  /// is the list (tests and scripts set it).
  static std::function<std::vector<std::string>()>& PackageSource();
  static std::vector<std::string>& ScriptedPackages();
  /// The engine whose device density GetDensity answers (set by the manager's scene).
  static engine::Engine*& DensityEngine();
};

}  // namespace game::promo
