#include "game/promo/JarLoader.h"

#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/services/Device.h"

namespace game::promo {

std::function<std::vector<std::string>()>& JarLoader::PackageSource() {
  static std::function<std::vector<std::string>()> source;
  return source;
}

std::vector<std::string>& JarLoader::ScriptedPackages() {
  static std::vector<std::string> packages;
  return packages;
}

engine::Engine*& JarLoader::DensityEngine() {
  static engine::Engine* engine = nullptr;
  return engine;
}

std::string JarLoader::GetPackageList(const std::string& searchString) {
  const auto& source = PackageSource();
  const std::vector<std::string> installed = source ? source() : ScriptedPackages();
  std::string answer;
  for (const auto& name : installed) {
    if (name.rfind(searchString, 0) == 0) answer += name + ",";
  }
  return answer;
}

int JarLoader::GetDensity() {
  engine::Engine* engine = DensityEngine();
  if (!engine) return 0;
  // nearbyint follows the rounding mode, which is to-nearest-even unless someone changed it.
  return static_cast<int>(std::nearbyint(static_cast<double>(engine->device().screen.dpi)));
}

}  // namespace game::promo
