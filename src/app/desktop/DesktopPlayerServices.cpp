#include "app/desktop/DesktopPlayerServices.h"

#include <cstdlib>

#include "engine/scene/Engine.h"
#include "game/services/PlayerServiceCalls.h"

namespace desktop {

void InstallDesktopPlayerServices(engine::Engine& engine, const std::filesystem::path& analyticsFolder) {
  platform::PlayerServicesSetup setup;
  setup.desktop = true;
  setup.analytics.appFolder = analyticsFolder;
  // Off unless asked for; a bad address is refused with one line when the uploader would start.
  if (const char* endpoint = std::getenv("HG_ANALYTICS_ENDPOINT"); endpoint && *endpoint)
    setup.analytics.upload.endpoint = std::string(endpoint).substr(0, 4096);
  game::InstallPlayerServices(engine, std::move(setup));
}

}  // namespace desktop
