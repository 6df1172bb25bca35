/*
 * Builds the list of installed app ids from file names alone. ScanDesktopApps first collects the
 * data folders, the user's own ahead of the system ones, then walks the applications folder under
 * each, keeping names IsReverseDnsId accepts in a set that sorts them and drops repeats.
 */
#include "platform/apps/DesktopApps.h"

#include <cstdlib>
#include <filesystem>
#include <set>

namespace platform {

namespace fs = std::filesystem;

// "org.example.App" passes; "editor" has no dot and "org..App" has an empty part, so both fail.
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

DesktopAppScan ScanDesktopApps(const DesktopAppLimits& limits) {
  DesktopAppScan scan;
  std::vector<fs::path> roots;
  const char* home = std::getenv("XDG_DATA_HOME");
  if (home && *home == '/')
    roots.emplace_back(home);
  else if (const char* user = std::getenv("HOME"); user && *user == '/')
    roots.push_back(fs::path(user) / ".local" / "share");
  std::string dirs = std::getenv("XDG_DATA_DIRS") ? std::getenv("XDG_DATA_DIRS") : "";
  if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
  // In "/a::/c" the pieces are "/a", an empty one that is skipped, and "/c", after which start is
  // 7, past the size of 6.
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t colon = std::min(dirs.find(':', start), dirs.size());
    const std::string dir = dirs.substr(start, colon - start);
    if (!dir.empty() && dir.front() == '/') roots.emplace_back(dir);
    start = colon + 1;
  }
  if (roots.size() > limits.maxFolders) {
    roots.resize(limits.maxFolders);
    scan.capped = true;
  }
  std::set<std::string> ids;
  for (const auto& root : roots) {
    // The error_code overloads keep a missing or unreadable folder from throwing; the scan moves
    // on to the next root.
    std::error_code code;
    const fs::path folder = root / "applications";
    if (!fs::is_directory(folder, code)) continue;
    std::size_t seen = 0;
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
      // Tested before counting, so a folder holding exactly maxEntriesPerFolder entries does not
      // count as cut short by that limit.
      if (ids.size() >= limits.maxIds || seen >= limits.maxEntriesPerFolder) {
        scan.capped = true;
        break;
      }
      ++seen;
      const fs::path& path = it->path();
      if (path.extension() != ".desktop") continue;
      const std::string id = path.stem().string();
      if (IsReverseDnsId(id)) ids.insert(id);
    }
    scan.entriesSeen += seen;
  }
  scan.ids.assign(ids.begin(), ids.end());
  return scan;
}

std::vector<std::string> ListDesktopAppIds() { return ScanDesktopApps().ids; }

}  // namespace platform
