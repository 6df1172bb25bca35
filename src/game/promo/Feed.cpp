/*
 * Turns a banner feed into the links and images for the main screens and the back screen. ReadFeed
 * checks the JSON and fills the entries; OrderForMain reverses them into rising screen order, and
 * SelectMain picks one per screen, rotating with the help of the caller's read and write
 * callbacks. SelectMain depends on that order, because it takes the last entry's screen as the
 * highest and expects a screen's entries side by side. SelectBackscreen has no such need and
 * shuffles its picks. Unusable entries are dropped with a line in the skipped list, so one bad
 * entry does not cost the rest.
 */
#include "game/promo/Feed.h"

#include <algorithm>

#include "platform/json/Json.h"

namespace game::promo {

namespace {

// Returns a view into the caller's text, so that text must outlive the result. Input of nothing
// but whitespace comes back empty.
std::string_view Trim(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// Null covers both a missing key and a value of another type, so callers need one test. The
// pointer belongs to the parsed document and is valid only as long as that is.
const std::string* TextMember(const platform::JsonValue& entry, std::string_view key) {
  const platform::JsonValue* value = entry.Find(key);
  return value && value->IsString() ? &value->AsString() : nullptr;
}

}  // namespace

// Fails only on unparsable JSON or a missing "slots" array, and leaves out empty then. A feed
// whose entries were all skipped still returns true. Lines are added to skipped without clearing
// it.
bool ReadFeed(std::string_view text, std::vector<FeedEntry>& out, std::string& error,
              std::vector<std::string>& skipped) {
  out.clear();
  platform::JsonOptions options;
  options.maxBytes = kMaxFeedBytes;
  options.maxDepth = 16;
  options.allowDuplicateKeys = true;  // a feed server's quirk is not worth losing every banner over
  platform::JsonValue root;
  if (!platform::ParseJson(text, root, error, options)) return false;
  const platform::JsonValue* slots = root.Find("slots");
  if (!slots || !slots->IsArray()) {
    error = "no \"slots\" array";
    return false;
  }
  const auto& items = slots->AsArray();
  out.reserve(items.size());
  // The entry's place goes into a line only when it is skipped: most feeds skip nothing.
  const auto skip = [&](std::size_t i, const char* why) {
    skipped.push_back("slots[" + std::to_string(i) + "]: " + why);
  };
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string* slotid = TextMember(items[i], "slotid");
    const std::string* adurl = TextMember(items[i], "adurl");
    const std::string* imgurl = TextMember(items[i], "imgurl");
    if (!slotid || !adurl || !imgurl) {
      skip(i, "\"slotid\", \"adurl\" and \"imgurl\" must all be texts");
      continue;
    }
    // Guards the index below: size() - 2 is unsigned and would wrap around for a shorter text.
    if (slotid->size() < 2) {
      skip(i, "\"slotid\" is shorter than two characters");
      continue;
    }
    // The last character is the label and the one before it the screen: "main3b" gives screen 3,
    // label b. A single digit is read, so "x12a" means screen 2.
    const char digit = (*slotid)[slotid->size() - 2];
    // Zero is refused as well, so later code can index with screen - 1 without going negative.
    if (digit < '1' || digit > '9') {
      skip(i, "\"slotid\" has no screen digit 1-9 before its label");
      continue;
    }
    FeedEntry& entry = out.emplace_back();
    entry.slotid = *slotid;
    entry.adurl = *adurl;
    entry.imgurl = *imgurl;
    entry.screen = digit - '0';
    entry.label = slotid->back();
    // The position in the feed as served, kept so that messages still point to the right slot
    // after reordering.
    entry.index = static_cast<int>(i);
  }
  return true;
}

// Accepts an entry only if its screen equals the last accepted one or follows it directly, so the
// result starts at screen 1 and has no gaps. If the reversed screens read 1, 1, 3, 2, the 3 is
// skipped and 1, 1, 2 remain. The list is taken by value, so the caller's order survives.
std::vector<FeedEntry> OrderForMain(std::vector<FeedEntry> served, std::vector<std::string>& skipped) {
  std::reverse(served.begin(), served.end());
  std::vector<FeedEntry> ordered;
  int last = 0;
  for (auto& entry : served) {
    if (entry.screen != last && entry.screen != last + 1) {
      skipped.push_back("slots[" + std::to_string(entry.index) + "]: screen " + std::to_string(entry.screen) +
                        " out of order (after screen " + std::to_string(last) + ")");
      continue;
    }
    last = entry.screen;
    ordered.push_back(std::move(entry));
  }
  return ordered;
}

// Splits a comma-separated answer and drops blank pieces: " a.b, c.d,," gives a.b and c.d.
std::vector<std::string> ParsePackageList(std::string_view answer) {
  std::vector<std::string> names;
  answer = Trim(answer);
  if (!answer.empty() && answer.back() == ',') answer.remove_suffix(1);
  while (!answer.empty()) {
    const std::size_t comma = answer.find(',');
    // Without a comma the count is npos, and substr then takes everything that is left.
    const std::string_view piece = Trim(answer.substr(0, comma));
    if (!piece.empty()) names.emplace_back(piece);
    if (comma == std::string_view::npos) break;
    answer.remove_prefix(comma + 1);
  }
  return names;
}

// A name counts wherever it occurs in the link. Empty names are ignored, since an empty text is
// found in every string and would mark each link as installed.
bool IsInstalled(const std::string& adurl, const std::vector<std::string>& installed) {
  return std::any_of(installed.begin(), installed.end(),
                     [&](const std::string& name) { return !name.empty() && adurl.find(name) != std::string::npos; });
}

// Works in two stages: count the eligible entries per screen, then walk them again and take the
// one whose position equals the rotation. A screen with nothing eligible keeps empty texts in the
// result.
MainChoice SelectMain(const std::vector<FeedEntry>& ordered, const MainSettings& settings, const ReadSlot& read,
                      const WriteSlot& write, const std::function<void(const std::string&)>& log) {
  const int screens = ordered.empty() ? 0 : ordered.back().screen;
  const auto own = [&](const FeedEntry& e) {
    // An empty bundle id has to be excluded, because searching for it would succeed in every link
    // and rule out all entries.
    return !settings.bundleId.empty() && e.adurl.find(settings.bundleId) != std::string::npos;
  };
  // Grouping: the eligible labels per screen. A screen whose every entry is installed lets installed apps
  // back in, once; one with nothing but this app stays empty.
  std::vector<bool> letInstalled(static_cast<std::size_t>(screens), false);
  std::vector<int> eligibleCount;
  // Each entry's own-app and installed tests, once: they are substring searches over every name.
  std::vector<char> ownApp(ordered.size()), installed(ordered.size());
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    ownApp[i] = own(ordered[i]);
    installed[i] = !ownApp[i] && IsInstalled(ordered[i].adurl, settings.installed);
  }
  // Reads letInstalled at the time of the call, so the same entry can be refused in the first pass
  // and accepted afterwards.
  const auto eligibleAt = [&](std::size_t i) {
    if (ownApp[i]) return false;
    return letInstalled[static_cast<std::size_t>(ordered[i].screen - 1)] || !installed[i];
  };
  // The second pass only recounts, because the first left 0 for each reopened screen and the
  // rotation needs the true number. It reopens nothing, so it always ends the loop.
  for (int pass = 0; pass < 2; ++pass) {
    eligibleCount.assign(static_cast<std::size_t>(screens), 0);
    for (std::size_t i = 0; i < ordered.size(); ++i)
      if (eligibleAt(i)) ++eligibleCount[static_cast<std::size_t>(ordered[i].screen - 1)];
    bool rerun = false;
    for (int s = 0; s < screens && pass == 0; ++s) {
      if (eligibleCount[static_cast<std::size_t>(s)] == 0) {
        letInstalled[static_cast<std::size_t>(s)] = true;
        log("All games in slot installed (Main) Screen ID: " + std::to_string(s + 1));
        rerun = true;
      }
    }
    if (!rerun) break;
    log("(This is a re-run to include apps already installed)");
  }

  MainChoice choice;
  choice.urls.assign(static_cast<std::size_t>(screens), "");
  choice.imageUrls.assign(static_cast<std::size_t>(screens), "");
  choice.reran = letInstalled;
  int last = 0, counter = 0, rotation = 0;
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    if (!eligibleAt(i)) continue;
    const FeedEntry& e = ordered[i];
    // Counter is the entry's position among the eligible ones of its screen; a new screen starts
    // again at 0.
    if (e.screen == last) {
      ++counter;
    } else {
      const int count = eligibleCount[static_cast<std::size_t>(e.screen - 1)];
      const int saved = read(e.screen);
      // Steps to the next banner and wraps: with 3 eligible, a saved 0 gives 1, 1 gives 2, and 2
      // gives 0. A negative or outdated value, such as 7, also restarts at 0. The result stays
      // below count, so exactly one entry per counted screen matches.
      rotation = (saved >= 0 && saved < count - 1) ? saved + 1 : 0;
      // The test for screen 5 comes first, to keep the index into isAd within its first five
      // entries. Where nothing is written, the saved position does not advance here.
      if (e.screen <= 5 && settings.isAd[static_cast<std::size_t>(e.screen - 1)]) write(e.screen, rotation);
      last = e.screen;
      counter = 0;
    }
    if (counter == rotation) {
      choice.urls[static_cast<std::size_t>(e.screen - 1)] = e.adurl;
      choice.imageUrls[static_cast<std::size_t>(e.screen - 1)] = e.imgurl;
    }
  }
  return choice;
}

// Returns the text between the first and second "=", or up to the end if there is only one:
// "id=com.a.b" gives com.a.b. Without any "=" the key is empty.
std::string AppKey(std::string_view adurl) {
  const std::size_t first = adurl.find('=');
  if (first == std::string_view::npos) return {};
  const std::size_t second = adurl.find('=', first + 1);
  return std::string(adurl.substr(first + 1, second == std::string_view::npos ? std::string_view::npos
                                                                                : second - first - 1));
}

// Collects links that are not installed and, if they are fewer than limit, goes through the feed
// again with installed ones allowed. The limit only decides on that second run; it does not cap
// the result.
BackscreenChoice SelectBackscreen(const std::vector<FeedEntry>& served, const std::vector<std::string>& installed,
                                  int limit, engine::Random& random,
                                  const std::function<void(const std::string&)>& log) {
  BackscreenChoice choice;
  std::vector<std::string> keys;
  for (int run = 0; run < 2; ++run) {
    for (const auto& e : served) {
      log(std::to_string(e.screen));
      if (run == 0 && IsInstalled(e.adurl, installed)) continue;
      const std::string key = AppKey(e.adurl);
      if (key.empty()) {
        if (run == 0) log("slots[" + std::to_string(e.index) + "]: back-screen link without an app id after \"=\"");
        continue;
      }
      // Duplicate: the app id of an accepted link occurs in this link.
      if (std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return e.adurl.find(k) != std::string::npos; }))
        continue;
      // Keys last across both runs. Each key is part of its own link, so the second run recognises
      // the first run's picks as duplicates and adds only new ones.
      keys.push_back(key);
      choice.urls.push_back(e.adurl);
      choice.imageUrls.push_back(e.imgurl);
    }
    if (run == 1 || static_cast<int>(choice.urls.size()) >= limit) break;
    log("Less than " + std::to_string(limit) + " games in slot installed (Backscreen)");
    choice.reran = true;
  }
  const int count = static_cast<int>(choice.urls.size());
  for (int i = 0; i < count; ++i) {
    // Draws from the places not yet settled: with 3 links, the first draw covers 0 to 2 and the
    // second 1 to 2. Both lists swap the same pair, so each image stays with its link.
    const int r = random.Range(i, count);
    std::swap(choice.urls[static_cast<std::size_t>(i)], choice.urls[static_cast<std::size_t>(r)]);
    std::swap(choice.imageUrls[static_cast<std::size_t>(i)], choice.imageUrls[static_cast<std::size_t>(r)]);
  }
  return choice;
}

}  // namespace game::promo
