// Reading a feed, choosing the banners of both sets, the installed list, and the cache's file names.
#include <gtest/gtest.h>

#include <map>

#include "game/promo/Feed.h"
#include "game/promo/ImageCache.h"
#include "game/promo/PromoFixture.h"

namespace {

using namespace game::promo;
using promo_test::Feed;

// Parses a feed that a test expects to be readable. A broken document fails the test with the
// reader's error text, but the function still returns whatever was filled in. Lines about skipped
// entries replace the content of the caller's vector if one is passed; otherwise they are dropped,
// so such a test has to notice a lost entry by its counts.
std::vector<FeedEntry> Read(const std::string& text, std::vector<std::string>* skipped = nullptr) {
  std::vector<FeedEntry> entries;
  std::string error;
  std::vector<std::string> lines;
  EXPECT_TRUE(ReadFeed(text, entries, error, lines)) << error;
  if (skipped) *skipped = lines;
  return entries;
}

// Plays the part of the saved rotation positions. SelectMain reads a screen's last position
// through the first callback and stores the new one through the second, so repeated calls of Fetch
// on one Rotation act like successive fetches. The separate write count tells a stored 0 from a
// screen that was not stored at all.
struct Rotation {
  std::map<int, int> saved;
  std::map<int, int> writes;
  MainChoice Fetch(const std::vector<FeedEntry>& ordered, const MainSettings& settings) {
    // A screen without a saved position reads as 0. The count() check comes first because
    // saved[screen] alone would insert an entry during a mere read.
    return SelectMain(
        ordered, settings, [&](int screen) { return saved.count(screen) ? saved[screen] : 0; },
        [&](int screen, int position) {
          saved[screen] = position;
          ++writes[screen];
        },
        [](const std::string&) {});
  }
};

// The saved position moves on before the choice is made. Screen 1 holds 1b at 0 and 1a at 1: with
// nothing saved, 0 + 1 gives 1a, then 1 + 1 wraps to 0 and gives 1b, then 1a again.
TEST(PromoFeed, ServedScreensReversedThenRotatedOnePerFetch) {
  // As served: screen 2 (a, b), then screen 1 (a, b); used as 1b, 1a, 2b, 2a.
  const auto served = Read(Feed({{"s2a", "store?id=app.two.a", "i/2a.png"},
                                 {"s2b", "store?id=app.two.b", "i/2b.png"},
                                 {"s1a", "store?id=app.one.a", "i/1a.png"},
                                 {"s1b", "store?id=app.one.b", "i/1b.png"}}));
  std::vector<std::string> skipped;
  const auto ordered = OrderForMain(served, skipped);
  ASSERT_TRUE(skipped.empty());
  MainSettings settings;
  // Flags count from 0 while screens count from 1, so the two true values turn on saving for
  // screens 1 and 2.
  settings.isAd = {true, true, false, false, false};
  Rotation rotation;
  const std::vector<std::vector<std::string>> expected = {
      {"store?id=app.one.a", "store?id=app.two.a"},  // position 1: the second entry after reversal
      {"store?id=app.one.b", "store?id=app.two.b"},  // back to 0
      {"store?id=app.one.a", "store?id=app.two.a"}};
  for (std::size_t fetch = 0; fetch < expected.size(); ++fetch) {
    const MainChoice choice = rotation.Fetch(ordered, settings);
    EXPECT_EQ(choice.urls, expected[fetch]) << "fetch " << fetch + 1;
    ASSERT_EQ(choice.imageUrls.size(), 2u);
  }
}

// A screen with one entry wraps back to 0 at each step and is still saved. An unflagged screen
// keeps reading 0 because nothing is stored for it, so it lands on position 1 again and again.
TEST(PromoFeed, SingleEntryScreenStaysAtZeroAndUnflaggedScreensNeverSave) {
  const auto ordered = [] {
    std::vector<std::string> skipped;
    // Served from screen 7 down to 1 because OrderForMain reverses the list. 3b stands before 3a
    // here, so it ends up at position 1 of its screen.
    return OrderForMain(Read(Feed({{"s7a", "x=g.7a", "7a"},
                                   {"s6a", "x=g.6a", "6a"},
                                   {"s5a", "x=g.5a", "5a"},
                                   {"s4a", "x=g.4a", "4a"},
                                   {"s3b", "x=g.3b", "3b"},
                                   {"s3a", "x=g.3a", "3a"},
                                   {"s2a", "x=g.2a", "2a"},
                                   {"s1a", "x=g.1a", "1a"}})),
                        skipped);
  }();
  MainSettings settings;
  settings.isAd = {true, true, false, true, true};
  Rotation rotation;
  rotation.saved[7] = 0;
  for (int fetch = 0; fetch < 3; ++fetch) {
    const MainChoice choice = rotation.Fetch(ordered, settings);
    ASSERT_EQ(choice.urls.size(), 7u);
    EXPECT_EQ(choice.urls[0], "x=g.1a");
    EXPECT_EQ(choice.urls[2], "x=g.3b") << "screen 3 unflagged: always position 1";
  }
  // operator[] would yield 0 for an unsaved screen too, so it is the write count on the next line
  // that proves the three saves.
  EXPECT_EQ(rotation.saved[1], 0);
  EXPECT_EQ(rotation.writes[1], 3);
  // Uses count() because writes[3] would create the very entry whose absence is tested.
  EXPECT_EQ(rotation.writes.count(3), 0u);
  EXPECT_EQ(rotation.writes.count(6), 0u);
  EXPECT_EQ(rotation.writes.count(7), 0u) << "screen 7 is read but never written";
}

// After reversal screen 1 holds b, then a, and screen 2 holds this app alone. With both a and b
// installed the first pass finds nothing for screen 1; the second admits them, and position 1
// gives a. The app's own id stays barred even then, so screen 2 yields an empty link but keeps its
// place in the list.
TEST(PromoFeed, OwnAppNeverInMainButInBackscreenAndInstalledAppsComeBackWhenAllAre) {
  const auto served = Read(Feed({{"s2a", "id=com.own.app", "own"},
                                 {"s1a", "id=com.lumenfield.a", "a"},
                                 {"s1b", "id=com.lumenfield.b", "b"}}));
  std::vector<std::string> skipped;
  const auto ordered = OrderForMain(served, skipped);
  MainSettings settings;
  settings.bundleId = "com.own.app";
  settings.installed = {"com.lumenfield.a", "com.lumenfield.b"};
  Rotation rotation;
  const MainChoice choice = rotation.Fetch(ordered, settings);
  ASSERT_EQ(choice.urls.size(), 2u);
  EXPECT_EQ(choice.urls[0], "id=com.lumenfield.a") << "every entry installed: installed apps let back in";
  EXPECT_TRUE(choice.reran[0]);
  EXPECT_EQ(choice.urls[1], "") << "a screen of nothing but this app shows nothing, and the loop ends";

  // The order after the shuffle depends on the seed, so the test counts the link instead of
  // looking for it at a fixed index.
  engine::Random random(7);
  const auto back = SelectBackscreen(served, {}, 3, random, [](const std::string&) {});
  EXPECT_EQ(std::count(back.urls.begin(), back.urls.end(), "id=com.own.app"), 1);
}

TEST(PromoFeed, BackscreenDropsDuplicateAppsKeepsAllShuffledAndRerunsWhenShort) {
  // The first two links differ both before and after the id, so they match as one app only when
  // the id between the equals signs is compared, not the whole link.
  const auto served = Read(Feed({{"b1a", "p?id=app.one=x", "1"},
                                 {"b1b", "q?id=app.one=y", "1b"},
                                 {"b1c", "p?id=app.two", "2"},
                                 {"b1d", "p?id=app.three", "3"},
                                 {"b1e", "p?id=app.four", "4"},
                                 {"b1f", "p?id=app.five", "5"}}));
  engine::Random random(3);
  const auto all = SelectBackscreen(served, {}, 3, random, [](const std::string&) {});
  ASSERT_EQ(all.urls.size(), 5u) << "the duplicate of app.one is dropped";
  EXPECT_FALSE(all.reran);
  // Each served link is unique, so the link alone tells which image belongs to it after the
  // shuffle.
  std::map<std::string, std::string> imageOf;
  for (const auto& e : served) imageOf[e.adurl] = e.imgurl;
  for (std::size_t i = 0; i < all.urls.size(); ++i) EXPECT_EQ(all.imageUrls[i], imageOf[all.urls[i]]) << "shuffled in step";
  // Four of the five apps are installed, which leaves app.one alone; 1 is below the minimum of 3,
  // so the second pass runs and gives all five.
  const auto rerun = SelectBackscreen(served, {"app.two", "app.three", "app.four", "app.five"}, 3, random,
                                      [](const std::string&) {});
  EXPECT_TRUE(rerun.reran);
  EXPECT_EQ(rerun.urls.size(), 5u) << "fewer than 3: installed apps admitted once, duplicates still dropped";
}

// One bad entry costs just that entry, while a document of the wrong shape fails as a whole.
// Entries 1 to 6 are bad in a different way each; 0 and 7 survive, the latter despite its unknown
// key.
TEST(PromoFeed, BadEntriesAreSkippedByIndexAndBrokenDocumentsFail) {
  std::vector<std::string> skipped;
  const auto entries = Read(
      R"({"slots":[{"slotid":"s1a","adurl":"u","imgurl":"i"},
                   {"slotid":"s1b","adurl":5,"imgurl":"i"},
                   {"slotid":"a","adurl":"u","imgurl":"i"},
                   {"slotid":"s0a","adurl":"u","imgurl":"i"},
                   {"slotid":"sxa","adurl":"u","imgurl":"i"},
                   {"adurl":"u","imgurl":"i"},
                   7,
                   {"slotid":"s1c","adurl":"u","imgurl":"i","extra":1}]})",
      &skipped);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].slotid, "s1c");
  ASSERT_EQ(skipped.size(), 6u);
  // rfind with start 0 is a starts-with test. Entry 0 is good, so skipped[0] must begin with
  // "slots[1]", and so on up to "slots[6]".
  for (std::size_t i = 0; i < skipped.size(); ++i)
    EXPECT_EQ(skipped[i].rfind("slots[" + std::to_string(i + 1) + "]", 0), 0u) << skipped[i];

  for (const char* broken : {"not json", "{\"slot\":[]}", "{\"slots\":{}}", "[1,2]", ""}) {
    std::vector<FeedEntry> out;
    std::string error;
    std::vector<std::string> lines;
    EXPECT_FALSE(ReadFeed(broken, out, error, lines)) << broken;
    EXPECT_FALSE(error.empty());
  }

  // Main order: after reversal screens must run 1, 2, ... contiguously.
  std::vector<std::string> order;
  // Reversal gives 1b, 2a, 1a, 3a. Skipping 1a does not break the run, so 3a still follows 2a. The
  // report names index 1, where 1a was served, not its reversed index 2.
  const auto ordered = OrderForMain(Read(Feed({{"s3a", "u", "i"}, {"s1a", "u", "i"}, {"s2a", "u", "i"}, {"s1b", "u", "i"}})), order);
  ASSERT_EQ(ordered.size(), 3u);  // 1b, 2a, 3a kept; 1a (back to screen 1 after 2) skipped
  EXPECT_EQ(ordered[0].slotid, "s1b");
  EXPECT_EQ(ordered[1].slotid, "s2a");
  EXPECT_EQ(ordered[2].slotid, "s3a");
  ASSERT_EQ(order.size(), 1u);
  EXPECT_EQ(order[0].rfind("slots[1]", 0), 0u) << order[0];
}

TEST(PromoFeed, InstalledAnswerDropsOnlyATrailingSeparator) {
  struct Case {
    const char* answer;
    std::vector<std::string> names;
  };
  // The last name must survive whether or not a comma follows it. Blanks around names are trimmed,
  // and pieces with nothing left in them vanish.
  const std::vector<Case> cases = {
      {"com.a.one,com.a.two,", {"com.a.one", "com.a.two"}},
      {"com.a.one", {"com.a.one"}},
      {"  com.a.one , ,com.a.two ,\n", {"com.a.one", "com.a.two"}},
      {"", {}},
      {",", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParsePackageList(c.answer), c.names) << c.answer;
}

TEST(PromoCache, FileNamesFromImageUrls) {
  struct Case {
    const char* url;
    const char* name;  // nullptr: not cached
  };
  // The name is the last path part with the stamp put before the extension: "banner.png?1712"
  // gives "banner_1712.png". Digits right after the question mark form the stamp, so "12?x" counts
  // as 12 and "v2" as 0. The folder plays no part, so a/ and b/ share a name. Extra dots, escapes,
  // blanks and empty names are refused.
  const std::vector<Case> cases = {
      {"http://h/a/banner.png?1712", "banner_1712.png"},
      {"http://h/a/banner.png", "banner_0.png"},
      {"http://h/a/banner.png?v2", "banner_0.png"},
      {"http://h/a/banner.png?12?x", "banner_12.png"},
      {"http://h/b/banner.png?1712", "banner_1712.png"},
      {"http://h/a/noext?5", "noext_5"},
      {"http://h/a/..png", nullptr},
      {"http://h/a/x.y.png", nullptr},
      {"http://h/a/%2e%2e%2fetc.png", nullptr},
      {"http://h/a/", nullptr},
      {"http://h", nullptr},
      {"http://h/a/ban ner.png", nullptr},
      {"http://h/a/banner.p$g", nullptr},
  };
  for (const auto& c : cases) {
    const ImageKey key = SplitImageUrl(c.url);
    const auto name = CacheFileName(key.key, key.stamp);
    if (c.name) {
      // Must be an ASSERT, since the next line dereferences the optional.
      ASSERT_TRUE(name.has_value()) << c.url;
      EXPECT_EQ(*name, c.name) << c.url;
      // The two functions have to agree: a name that one builds must be recognised by the other.
      EXPECT_TRUE(IsCacheFileName(*name));
    } else {
      EXPECT_FALSE(name.has_value()) << c.url << " -> " << name.value_or("");
    }
  }
  // The characters are fine here; the length alone gets the name refused.
  EXPECT_FALSE(CacheFileName("http://h/" + std::string(200, 'a') + ".png", 1).has_value());
  for (const char* foreign : {"prefs.db", "notes.txt", "save", "a_b.c.d"}) EXPECT_FALSE(IsCacheFileName(foreign)) << foreign;
}

}  // namespace
