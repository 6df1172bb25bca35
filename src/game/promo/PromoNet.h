#pragma once
// What the cross-promotion system takes from the program around it: the download client (one per
// process, made by the executable for its engine) and a feed address that replaces the scenes' one.
#include <memory>
#include <string>

#include "platform/http/Http.h"

namespace game::promo {

/// The client the managers download through; null means no network, so the banners stay hidden.
std::shared_ptr<platform::HttpClient>& PromoHttp();
/// When not empty, every manager downloads both feeds from here instead of its scene's address.
std::string& PromoFeedOverride();

/// Where a feed may weigh at most, and an image.
inline constexpr std::size_t kMaxImageBytes = 4 * 1024 * 1024;

}  // namespace game::promo
