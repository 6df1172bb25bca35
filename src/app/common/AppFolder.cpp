/*
 * Turns an optional folder from the caller into the app folder, falling back on the environment;
 * it only computes paths and creates nothing on disk.
 */
#include "app/common/AppFolder.h"

#include <cstdlib>
#include <system_error>

namespace app {

std::filesystem::path DefaultDataDir(const std::string& appId) {
  // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / appId;
  // An empty HOME counts as unset, as it would otherwise give a path relative to the working
  // folder.
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / appId;
  return {};
}

std::filesystem::path ResolveAppFolder(const std::filesystem::path& dataDir, const std::string& appId) {
  if (dataDir.empty()) return DefaultDataDir(appId);
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(dataDir, error);
  // The clean-up works on the text alone and follows no symlinks: /home/u/a/../b becomes
  // /home/u/b.
  return error ? dataDir : absolute.lexically_normal();
}

}  // namespace app
