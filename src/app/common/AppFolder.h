#pragma once
// Where a front end keeps the game's saved data: the app folder both executables use.
#include <filesystem>
#include <string>

namespace app {

/// The default app folder: $XDG_DATA_HOME/<appId>/, else $HOME/.local/share/<appId>/; empty when neither
/// variable is set.
std::filesystem::path DefaultDataDir(const std::string& appId);

/// The app folder for a run: `dataDir` made absolute (against the working folder at start), or the default
/// when it is empty. Also with an in-memory store, so that the persistent data folder is never a path
/// relative to wherever the process happens to be. Empty only when there is no default.
std::filesystem::path ResolveAppFolder(const std::filesystem::path& dataDir, const std::string& appId);

}  // namespace app
