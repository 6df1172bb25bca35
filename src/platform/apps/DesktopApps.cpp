#include "platform/apps/DesktopApps.h"

#include <cstdlib>
#include <filesystem>
#include <set>

namespace platform {

namespace fs = std::filesystem;

bool IsReverseDnsId(const std::string& id) {
  if (id.empty() || id.size() > 255 || id.front() == '.' || id.back() == '.') return false;
  bool dot = false;
  char previous = 0;
  for (char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.';
    if (!ok || (c == '.' && previous == '.')) return false;
    dot = dot || c == '.';
    previous = c;
  }
  return dot;
}

std::vector<std::string> ListDesktopAppIds() {
  constexpr std::size_t kMaxIds = 4096;
  std::vector<fs::path> roots;
  const char* home = std::getenv("XDG_DATA_HOME");
  if (home && *home == '/')
    roots.emplace_back(home);
  else if (const char* user = std::getenv("HOME"); user && *user == '/')
    roots.push_back(fs::path(user) / ".local" / "share");
  std::string dirs = std::getenv("XDG_DATA_DIRS") ? std::getenv("XDG_DATA_DIRS") : "";
  if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t colon = std::min(dirs.find(':', start), dirs.size());
    const std::string dir = dirs.substr(start, colon - start);
    if (!dir.empty() && dir.front() == '/') roots.emplace_back(dir);
    start = colon + 1;
  }
  std::set<std::string> ids;
  for (const auto& root : roots) {
    std::error_code code;
    const fs::path folder = root / "applications";
    if (!fs::is_directory(folder, code)) continue;
    for (fs::directory_iterator it(folder, code), end; !code && it != end && ids.size() < kMaxIds; it.increment(code)) {
      const fs::path& path = it->path();
      if (path.extension() != ".desktop") continue;
      const std::string id = path.stem().string();
      if (IsReverseDnsId(id)) ids.insert(id);
    }
  }
  return {ids.begin(), ids.end()};
}

}  // namespace platform
