#include "app/desktop/PromoBackend.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "game/promo/JarLoader.h"
#include "game/promo/PromoNet.h"
#include "platform/apps/DesktopApps.h"
#include "platform/http/Http.h"

namespace desktop {

void InstallPromoBackend(engine::Engine& engine) {
  game::promo::PromoHttp() = platform::MakeCurlHttpClient(engine.mainThread());
  game::promo::JarLoader::PackageSource() = [] { return platform::ListDesktopAppIds(); };
  game::promo::JarLoader::DensityEngine() = &engine;
  if (const char* feed = std::getenv("HG_PROMO_FEED"); feed && *feed) {
    if (platform::IsWebUrl(feed))
      game::promo::PromoFeedOverride() = feed;
    else
      engine.log().Warning("HG_PROMO_FEED is not an http or https URL; the banners use their own feed");
  }
}

void RemovePromoBackend() {
  game::promo::PromoHttp().reset();
  game::promo::JarLoader::PackageSource() = nullptr;
  game::promo::JarLoader::DensityEngine() = nullptr;
}

}  // namespace desktop
