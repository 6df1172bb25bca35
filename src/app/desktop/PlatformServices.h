#pragma once
// The desktop's platform services for the game: reading pictures from PNG files and opening web
// addresses in the system browser.
#include "engine/services/Application.h"

namespace desktop {

/// Sets the application's picture reader, and its address opener when `openUrls` (scripted runs record
/// the addresses without opening them).
void InstallPlatformServices(engine::Application& application, bool openUrls);

/// True for an address the browser may be given: http or https, printable, at most 2048 characters.
bool IsOpenableUrl(const std::string& url);

}  // namespace desktop
