#pragma once
// The desktop's side of the cross-promotion banners: the download client, the installed applications and
// the screen density. HG_PROMO_FEED (an http or https URL) points the feeds elsewhere, e.g. at
// scripts/promo-server.
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace desktop {

void InstallPromoBackend(engine::Engine& engine);
/// Stops the downloads; before the engine goes, since their answers are posted to it.
void RemovePromoBackend();
/// The toast the bridge has on show, for the renderer to draw.
std::optional<std::string> CurrentToast(const engine::Engine& engine);

}  // namespace desktop
