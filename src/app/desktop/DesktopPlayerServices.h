#pragma once
// The desktop's player services: analytics queued under analytics/ of the app folder and uploaded only
// when HG_ANALYTICS_ENDPOINT names an http(s) address, reminders on the session bus, the review opening
// the store page.
#include <filesystem>

namespace engine {
class Engine;
}

namespace desktop {

/// `analyticsFolder` empty keeps the analytics queue in memory (a run with --memory-store).
void InstallDesktopPlayerServices(engine::Engine& engine, const std::filesystem::path& analyticsFolder);

}  // namespace desktop
