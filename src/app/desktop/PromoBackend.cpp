/*
 * Plugs the desktop's implementations into the promo code's shared hooks and clears them again.
 * Installing hands over a raw pointer to the engine, which must stay alive until
 * RemovePromoBackend has run. CurrentToast reads the same board that the loader was given.
 */
#include "app/desktop/PromoBackend.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "game/promo/JarLoader.h"
#include "game/promo/PromoNet.h"
#include "platform/apps/DesktopApps.h"
#include "platform/apps/Toast.h"
#include "platform/http/Http.h"

namespace desktop {

namespace {

platform::ToastBoard& Toasts() {
  // Built on first use and kept until the program exits, so the pointer given to JarLoader does
  // not depend on an engine's lifetime.
  static platform::ToastBoard board;
  return board;
}

}  // namespace

void InstallPromoBackend(engine::Engine& engine) {
  game::promo::PromoHttp() = platform::MakeCurlHttpClient(engine.mainThread());
  game::promo::JarLoader::PackageSource() = [] { return platform::ListDesktopAppIds(); };
  game::promo::JarLoader::DensityEngine() = &engine;
  game::promo::JarLoader::Toasts() = &Toasts();
  // An unset or empty variable leaves the override untouched.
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
  game::promo::JarLoader::Toasts() = nullptr;
}

std::optional<std::string> CurrentToast(const engine::Engine& engine) {
  return Toasts().Current(engine.time().unscaledTime);
}

}  // namespace desktop
