// The cross-promotion feed reader and both banner choices under any bytes: never a crash, never an index
// outside a list, exactly one place per main screen, and each chosen link from its own screen.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "game/promo/Feed.h"

namespace {

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "promofeed_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace game::promo;
  // The first byte picks the flags and the saved positions, the rest is the document.
  const std::uint8_t knobs = size ? data[0] : 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + (size ? 1 : 0), size ? size - 1 : 0);
  std::vector<FeedEntry> served;
  std::string error;
  std::vector<std::string> skipped;
  if (!ReadFeed(text, served, error, skipped)) {
    Check(!error.empty(), "a failed read without a reason");
    return 0;
  }
  for (const auto& e : served) Check(e.screen >= 1 && e.screen <= 9 && e.slotid.size() >= 2, "an unchecked entry");

  MainSettings settings;
  for (std::size_t i = 0; i < 5; ++i) settings.isAd[i] = (knobs >> i) & 1;
  // Some entries count as installed, and one as this app.
  for (std::size_t i = 0; i < served.size(); i += 3) settings.installed.push_back(AppKey(served[i].adurl));
  if (!served.empty() && (knobs & 0x20)) settings.bundleId = served.back().adurl;
  std::map<int, int> saved;
  const int start = (knobs & 0x40) ? -7 : static_cast<int>(knobs >> 3);
  auto ordered = OrderForMain(served, skipped);
  const MainChoice choice = SelectMain(
      ordered, settings, [&](int screen) { return saved.count(screen) ? saved[screen] : start + screen; },
      [&](int screen, int position) {
        Check(screen >= 1 && screen <= 5, "a write outside screens 1 to 5");
        saved[screen] = position;
      },
      [](const std::string&) {});
  const std::size_t screens = ordered.empty() ? 0 : static_cast<std::size_t>(ordered.back().screen);
  Check(choice.urls.size() == screens && choice.imageUrls.size() == screens, "not one place per screen");
  for (std::size_t s = 0; s < screens; ++s) {
    if (choice.urls[s].empty()) continue;
    bool found = false;
    for (const auto& e : ordered)
      found = found || (e.screen == static_cast<int>(s) + 1 && e.adurl == choice.urls[s] && e.imgurl == choice.imageUrls[s]);
    Check(found, "a chosen link from another screen");
  }

  engine::Random random(knobs);
  const BackscreenChoice back = SelectBackscreen(served, settings.installed, 3, random, [](const std::string&) {});
  Check(back.urls.size() == back.imageUrls.size(), "back-screen lists out of step");
  std::set<std::string> keys;
  for (const auto& url : back.urls) Check(keys.insert(AppKey(url)).second && !AppKey(url).empty(), "a duplicate app");
  return 0;
}
