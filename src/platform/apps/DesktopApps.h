#pragma once
// The desktop's installed applications by id: the reverse-DNS names of the .desktop files under the XDG
// data folders, as sandboxed desktop apps are named.
#include <string>
#include <vector>

namespace platform {

/// Ids found under $XDG_DATA_HOME (or ~/.local/share) and $XDG_DATA_DIRS (or /usr/local/share:/usr/share),
/// in their applications/ folders; only names shaped like "org.example.App", at most a few thousand.
std::vector<std::string> ListDesktopAppIds();

/// True for a reverse-DNS id: two or more dot-separated parts of letters, digits, "-" and "_".
bool IsReverseDnsId(const std::string& id);

}  // namespace platform
