/*
 * Answers questions about the installed apps and the screen, and passes toasts on, through static
 * hooks that are set from outside. Each hook accessor returns a reference to a static inside the
 * function, so it is set by assigning to the call's result and exists from its first use. A
 * missing hook is tolerated: without a board no toast is shown, without a source the scripted list
 * answers, and without an engine the density and toast time are 0 and nothing is logged.
 */
#include "game/promo/JarLoader.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/services/Device.h"
#include "platform/apps/Toast.h"

namespace game::promo {

bool JarLoader::LoggingEnabled = false;

platform::ToastBoard*& JarLoader::Toasts() {
  static platform::ToastBoard* toasts = nullptr;
  return toasts;
}

void JarLoader::DebugLog(const std::string& message) {
  if (!LoggingEnabled) return;
  if (engine::Engine* engine = DensityEngine()) engine->log().Info(message);
}

void JarLoader::DisplayToastMessage(const std::string& inString) {
  platform::ToastBoard* toasts = Toasts();
  if (!toasts) {
    DebugLog("The Java class wasn't ready when displaying a toast!");
    return;
  }
  // The device's toast is asked for 5 seconds, the length the store's plugin is given.
  constexpr int kToastSeconds = 5;
  // The engine supplies only the time here, so a toast is shown without one too. The time is
  // unscaled, so slowing the game does not affect it.
  engine::Engine* engine = DensityEngine();
  toasts->Show(inString, kToastSeconds, engine ? engine->time().unscaledTime : 0);
  DebugLog("Toast has been popped!");
}

void JarLoader::CancelToastMessage() {
  platform::ToastBoard* toasts = Toasts();
  if (!toasts) {
    DebugLog("The Java class wasn't ready when cancelling a toast!");
    return;
  }
  engine::Engine* engine = DensityEngine();
  toasts->Cancel(engine ? engine->time().unscaledTime : 0);
  DebugLog("Toast has been cancelled!");
}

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
  // An unset std::function tests false, which selects the scripted list.
  const std::vector<std::string> installed = source ? source() : ScriptedPackages();
  std::string answer;
  for (const auto& name : installed) {
    // rfind from position 0 can match only at the start, so this is a prefix test. Searching
    // "com.a" in "com.a.x" and "org.b" answers "com.a.x,"; an empty search matches every name.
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
