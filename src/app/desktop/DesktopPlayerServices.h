#pragma once
// The desktop's player services: analytics queued under analytics/ of the app folder and uploaded only
// when --analytics-endpoint (or else HG_ANALYTICS_ENDPOINT) names an http(s) address, reminders on the
// session bus, the review opening the store page.
#include <filesystem>
#include <string>

namespace engine {
class Engine;
}

namespace desktop {

/// `analyticsFolder` empty keeps the analytics queue in memory (a run with --memory-store). `endpoint` is
/// the command line's upload address, already checked; empty: HG_ANALYTICS_ENDPOINT, if set.
void InstallDesktopPlayerServices(engine::Engine& engine, const std::filesystem::path& analyticsFolder,
                                  const std::string& endpoint = {});
/// The upload address: the command line's, else the environment's (cut to a sane length; a bad one is
/// refused with one line when the uploader would start), else none.
std::string AnalyticsEndpoint(const std::string& fromCommandLine);

}  // namespace desktop
