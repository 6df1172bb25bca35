#pragma once
// The desktop's installed applications by id: the reverse-DNS names of the .desktop files under the XDG
// data folders, as sandboxed desktop apps are named.
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

/// How far a listing goes: a folder of a million files or a data path of a hundred folders costs a bounded
/// time, whatever the machine holds.
struct DesktopAppLimits {
  std::size_t maxIds = 4096;
  std::size_t maxEntriesPerFolder = 20000;
  std::size_t maxFolders = 32;
};

struct DesktopAppScan {
  std::vector<std::string> ids;  // sorted, each once
  std::size_t entriesSeen = 0;   // directory entries looked at, over all folders
  bool capped = false;           // some limit stopped the listing early
};

/// Ids found under $XDG_DATA_HOME (or ~/.local/share) and $XDG_DATA_DIRS (or /usr/local/share:/usr/share),
/// in their applications/ folders; only names shaped like "org.example.App". Relative paths in the
/// variables are ignored, subfolders are not entered, and only names are read (a link is never followed
/// into: an exported app is often a link to a file elsewhere, and its name is all that counts).
DesktopAppScan ScanDesktopApps(const DesktopAppLimits& limits = {});
std::vector<std::string> ListDesktopAppIds();

/// True for a reverse-DNS id: two or more dot-separated parts of letters, digits, "-" and "_".
bool IsReverseDnsId(const std::string& id);

}  // namespace platform
