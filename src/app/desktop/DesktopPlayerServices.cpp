/*
 * Builds the desktop's settings for the player services and hands them to the game's installer,
 * after choosing the upload address.
 */
#include "app/desktop/DesktopPlayerServices.h"

#include <cstdlib>

#include "engine/scene/Engine.h"
#include "game/services/PlayerServiceCalls.h"

namespace desktop {

// A variable that is set but empty counts as unset. The value is copied and cut to 4096
// characters; the command line's is returned whole.
std::string AnalyticsEndpoint(const std::string& fromCommandLine) {
  if (!fromCommandLine.empty()) return fromCommandLine;
  if (const char* endpoint = std::getenv("HG_ANALYTICS_ENDPOINT"); endpoint && *endpoint)
    return std::string(endpoint).substr(0, 4096);
  return {};
}

void InstallDesktopPlayerServices(engine::Engine& engine, const std::filesystem::path& analyticsFolder,
                                  const std::string& endpoint) {
  platform::PlayerServicesSetup setup;
  setup.desktop = true;
  setup.analytics.appFolder = analyticsFolder;
  // Off unless asked for.
  setup.analytics.upload.endpoint = AnalyticsEndpoint(endpoint);
  game::InstallPlayerServices(engine, std::move(setup));
}

}  // namespace desktop
