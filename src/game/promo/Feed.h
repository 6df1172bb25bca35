#pragma once
// The cross-promotion feed: reading and checking a downloaded document, and choosing which entries the
// two banner sets show. Pure functions of their inputs, so tests and fuzzers drive them directly.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"

namespace game::promo {

/// One promoted app in a slot, checked: `screen` is 1..9, `label` the slot's last character.
struct FeedEntry {
  std::string slotid;
  std::string adurl;
  std::string imgurl;
  int screen = 0;
  char label = 0;
  int index = 0;  // position in the document as served, for log lines
};

/// A feed is refused whole when it is over this size.
inline constexpr std::size_t kMaxFeedBytes = 1024 * 1024;

/// Reads `text`. False with `error` when it is not JSON or has no "slots" array (a failed download). Entries
/// with a missing or non-text member or an unusable "slotid" are skipped, each with one line in `skipped`
/// naming its index.
bool ReadFeed(std::string_view text, std::vector<FeedEntry>& out, std::string& error,
              std::vector<std::string>& skipped);

/// The main set's order: the served entries reversed, then only entries whose screens run 1, 2, 3 ...
/// contiguously; an entry that breaks the order is skipped with a line in `skipped`.
std::vector<FeedEntry> OrderForMain(std::vector<FeedEntry> served, std::vector<std::string>& skipped);

/// "a.b,c.d," -> {"a.b", "c.d"}: trimmed, only a trailing separator dropped, empty pieces discarded.
std::vector<std::string> ParsePackageList(std::string_view answer);

/// True when some installed name occurs in `adurl`.
bool IsInstalled(const std::string& adurl, const std::vector<std::string>& installed);

struct MainSettings {
  std::string bundleId;
  std::vector<std::string> installed;
  std::array<bool, 5> isAd{};  // isAd1 ... isAd5
};

/// The chosen entry per screen; entry k - 1 belongs to screen k. A screen with no eligible entry at all
/// keeps its place with empty texts, so later screens stay on their index.
struct MainChoice {
  std::vector<std::string> urls;
  std::vector<std::string> imageUrls;
  /// Per screen: installed apps were let back in because every entry of it was installed.
  std::vector<bool> reran;
};

/// Saved rotation positions, by screen (1-based).
using ReadSlot = std::function<int(int screen)>;
using WriteSlot = std::function<void(int screen, int position)>;

/// Groups the (ordered) main entries by screen, filters them, and advances each screen's rotation by one,
/// writing the new position back for screens 1 to 5 whose flag is set. `log` gets the diagnostic lines.
MainChoice SelectMain(const std::vector<FeedEntry>& ordered, const MainSettings& settings, const ReadSlot& read,
                      const WriteSlot& write, const std::function<void(const std::string&)>& log);

struct BackscreenChoice {
  std::vector<std::string> urls;
  std::vector<std::string> imageUrls;
  bool reran = false;
};

/// The text between the first and the second "=" of a link (to its end when there is no second one); empty
/// when the link has no "=".
std::string AppKey(std::string_view adurl);

/// Filters the back-screen entries (installed apps, duplicate apps by AppKey), lets installed apps back in
/// once when fewer than `limit` remain, and shuffles the lists in step.
BackscreenChoice SelectBackscreen(const std::vector<FeedEntry>& served, const std::vector<std::string>& installed,
                                  int limit, engine::Random& random,
                                  const std::function<void(const std::string&)>& log);

}  // namespace game::promo
