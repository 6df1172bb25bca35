// The manager and the banner views in a small scene, downloading through the stand-in client: the sets,
// the disk cache in files/, the clean-up, and taps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Application.h"
#include "engine/ui/RawImage.h"
#include "game/promo/IAS_Handler.h"
#include "game/promo/IAS_Manager.h"
#include "game/promo/ImageCache.h"
#include "game/promo/JarLoader.h"
#include "game/promo/PromoFixture.h"
#include "game/promo/PromoNet.h"
#include "platform/http/FakeHttpClient.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace game::promo;
using promo_test::Bmp;
using promo_test::Feed;

// Both sets read this one address, so the request count for it adds up the downloads of the main
// and the backscreen set.
const std::string kFeed = "http://feeds.test/ad/1.json";

// Gives each test its own folder, engine and fake download client. The client and the scripted
// package list are reached through globals, so the constructor sets them up and the destructor
// clears them, or one test would leak into the next. Tests then serve URLs, build managers and
// views, and run frames before they look at results.
class PromoManager : public ::testing::Test {
 protected:
  PromoManager() {
    engine.application().appFolder = folder.path();
    // Made up front so that tests can put files here before a manager exists; an ofstream does not
    // create folders.
    fs::create_directories(files());
    http = std::make_shared<platform::FakeHttpClient>(engine.mainThread());
    PromoHttp() = http;
    JarLoader::ScriptedPackages().clear();
    engine.log().SetRecording(true);
  }
  // Runs before the members are destroyed, so the global lets go of the client while the engine
  // whose main thread it was given is still there.
  ~PromoManager() override {
    PromoHttp().reset();
    JarLoader::ScriptedPackages().clear();
  }
  fs::path files() const { return folder.path() / "files"; }

  // Adds a manager to the scene with both sets pointed at kFeed. The setup callback runs after
  // that, still inside Construct, so it can override the addresses and its settings are in place
  // before any frame the test runs. The reference is to the scene's component; do not use it once
  // its object is destroyed.
  IAS_Manager& Make(const std::function<void(IAS_Manager&)>& setup = {}) {
    IAS_Manager* made = nullptr;
    engine.Construct([&] {
      made = &engine.activeScene().CreateObject("IAS").AddComponent<IAS_Manager>();
      made->IAS_AdURL = made->IAS_AdURL_Backscreen = kFeed;
      if (setup) setup(*made);
    });
    return *made;
  }
  IAS_Handler& View(int bannerID, bool backscreen) {
    IAS_Handler* view = nullptr;
    engine.Construct([&] {
      auto& object = engine.activeScene().CreateObject("Banner" + std::to_string(bannerID));
      // The image goes on before the handler, so the object already has one when the handler is
      // added.
      object.AddComponent<engine::RawImage>();
      view = &object.AddComponent<IAS_Handler>();
      view->bannerID = bannerID;
      view->backscreen_ad = backscreen;
    });
    return *view;
  }
  // The width serves as a mark: tests tell a served picture from the 100-wide placeholder by it.
  void Image(const std::string& url, int width, std::uint8_t red = 200) { http->Serve(url, Bmp(width, 4, red)); }

  // Members are destroyed in reverse order, so the folder outlives the engine that holds its path,
  // and the engine outlives this reference to the client.
  test_support::TempFolder folder;
  engine::Engine engine;
  std::shared_ptr<platform::FakeHttpClient> http;
};

TEST_F(PromoManager, BothSetsOfferLinksAndImagesByIndexAndViewsShowThem) {
  http->Serve(kFeed, Feed({{"s2a", "https://store/x?id=app.b2", "http://img.test/b2.bmp?3"},
                           {"s1a", "https://store/x?id=app.a1", "http://img.test/a1.bmp?3"},
                           {"s1b", "https://store/x?id=app.c1", "http://img.test/c1.bmp"},
                           {"s1c", "https://store/x?id=app.d1", "http://img.test/d1.bmp"},
                           {"s1d", "https://store/x?id=app.e1", "http://img.test/e1.bmp"}}));
  for (const char* name : {"b2.bmp?3", "a1.bmp?3", "c1.bmp", "d1.bmp", "e1.bmp"}) Image(std::string("http://img.test/") + name, 8);
  // Flags screen 1, so its position is stored and the reset below can move on from it.
  IAS_Manager& manager = Make([](IAS_Manager& m) { m.isAd1 = true; });
  IAS_Handler& main1 = View(1, false);
  IAS_Handler& back1 = View(1, true);
  IAS_Handler& missing = View(9, false);
  engine.RunFrames(10);
  ASSERT_TRUE(manager.Main_IASReady());
  ASSERT_TRUE(manager.Backscreen_IASReady());
  // Reversed: 1d, 1c, 1b, 1a, 2a; with nothing saved screen 1 shows its second entry.
  EXPECT_EQ(manager.GetAdURL(1, false), "https://store/x?id=app.d1");
  EXPECT_EQ(manager.GetAdURL(2, false), "https://store/x?id=app.b2");
  // The backscreen set is shuffled, so the expected link is taken from the manager's own list.
  // Banner 1 is index 0 there.
  EXPECT_EQ(manager.GetAdURL(1, true), manager.Backscreen_BannerURLs[0]);
  EXPECT_EQ(manager.Backscreen_BannerURLs.size(), 5u);
  EXPECT_EQ(manager.Backscreen_BannerTextures.size(), 3u) << "images only for indices 1 to 3";
  // Banner numbers start at 1. Numbers outside the set give an empty link or a null texture
  // instead of an error.
  EXPECT_EQ(manager.GetAdURL(0, false), "");
  EXPECT_EQ(manager.GetAdTexture(9, true), nullptr);
  // The key counts screens from 0, so slot 0 is screen 1. The default of -1 tells an absent value
  // from a stored 0.
  EXPECT_EQ(engine.store().GetInt("IAS_ADSlot_0", -1), 1);

  EXPECT_TRUE(main1.TextureIas->texture && main1.TextureIas->color.a == 1);
  EXPECT_EQ(main1.TextureIas->texture, manager.GetAdTexture(1, false));
  EXPECT_TRUE(back1.TextureIas->texture);
  EXPECT_EQ(missing.TextureIas->color.a, 0) << "an index the feed did not yield stays hidden";

  // The tap opens the link and keeps the picture.
  main1.FncBtnPress();
  ASSERT_EQ(engine.application().openedUrls.size(), 1u);
  EXPECT_EQ(engine.application().openedUrls[0], "https://store/x?id=app.d1");
  EXPECT_EQ(main1.TextureIas->color.a, 1);

  // Every image went to files/ under its cache name.
  EXPECT_TRUE(fs::exists(files() / "d1_0.bmp"));
  EXPECT_TRUE(fs::exists(files() / "b2_3.bmp"));
  // The stored 1 becomes 2, which is c1 in the reversed order.
  manager.ResetMainBanners();
  engine.RunFrames(6);
  EXPECT_EQ(manager.GetAdURL(1, false), "https://store/x?id=app.c1") << "the rotation moved on";
  EXPECT_EQ(engine.store().GetInt("IAS_ADSlot_0", -1), 2);
  EXPECT_EQ(http->requests[kFeed], 2) << "one download per set; the reset reuses the kept feed";
}

// Tries text that is not JSON, then JSON without the expected list. Both sets read the same
// address, so each manager counts two failures, and a tap on its hidden banner opens nothing.
TEST_F(PromoManager, FailedFeedsLeaveTheBannersHiddenAndTheGameGoesOn) {
  for (const char* body : {"<html>", "{\"nothing\":1}"}) {
    http->Serve(kFeed, body);
    IAS_Manager& manager = Make();
    IAS_Handler& view = View(1, false);
    engine.RunFrames(5);
    EXPECT_FALSE(manager.Main_IASReady());
    EXPECT_FALSE(manager.Backscreen_IASReady());
    EXPECT_EQ(manager.failedFeeds(), 2);
    view.FncBtnPress();
    EXPECT_TRUE(engine.application().openedUrls.empty());
    EXPECT_EQ(view.TextureIas->color.a, 0);
    // Manager and view both go, and a frame runs, before the next body is served, so nothing from
    // this pass takes part in the next.
    engine.Destroy(manager.gameObject());
    engine.Destroy(view.gameObject());
    engine.RunFrames(1);
  }
}

TEST_F(PromoManager, LinksOtherThanWebOrStoreAreRefused) {
  http->Serve(kFeed, Feed({{"s1a", "file:///etc/passwd?id=a", "http://img.test/a.bmp"},
                           {"s1b", "javascript:alert(1)=b", "http://img.test/a.bmp"}}));
  Image("http://img.test/a.bmp", 4);
  Make();
  IAS_Handler& view = View(1, false);
  // The links carry two different ids, a and b, so the backscreen set has a second banner.
  // Whichever link the shuffle puts there has to be refused.
  IAS_Handler& back = View(2, true);
  engine.RunFrames(6);
  view.FncBtnPress();
  back.FncBtnPress();
  EXPECT_TRUE(engine.application().openedUrls.empty());
  for (const char* link : {"https://a/b", "http://a", "market://details?id=com.x"}) EXPECT_TRUE(IsOpenablePromoLink(link)) << link;
  // A known scheme is not enough: a link with a line break or a space, or with nothing after the
  // scheme, is refused too.
  for (const char* link : {"file:///x", "javascript:x", "/local/path", "https://a/\nb", "https://", "HTTP://a b"})
    EXPECT_FALSE(IsOpenablePromoLink(link)) << link;
}

// Follows one cached picture through its life: repaired on disk, reused by a second manager, taken
// from memory, replaced for a newer stamp, and finally cleaned up. Each stage builds on the files
// and textures left by the one before, so the order of the blocks matters.
TEST_F(PromoManager, DiskCacheIsUsedRepairedAndKeptInsideFiles) {
  http->Serve(kFeed, Feed({{"s2a", "id=app.b", "http://img.test/x/banner.bmp?7"},
                           {"s1a", "id=app.a", "http://img.test/y/banner.bmp?7"}}));
  Image("http://img.test/x/banner.bmp?7", 6);
  Image("http://img.test/y/banner.bmp?7", 6);
  // A broken file under the real name: deleted and fetched again in the same fetch.
  { std::ofstream(files() / "banner_7.bmp") << "not a picture"; }
  // Things that are not the cache's: a saved game beside it and a link out of the folder.
  { std::ofstream(files() / "notes.txt") << "keep"; }
  fs::create_directories(folder.path() / "outside");
  { std::ofstream(folder.path() / "outside" / "old_1.png") << "keep"; }
  // The name fits the cache's pattern, so the link has to be spared for being a link, not for its
  // name.
  fs::create_symlink(folder.path() / "outside" / "old_1.png", files() / "link_1.png");

  IAS_Manager& manager = Make([](IAS_Manager& m) { m.includedScreenIDs = {1}; });
  engine.RunFrames(8);
  ASSERT_TRUE(manager.Main_IASReady());
  EXPECT_EQ(manager.Main_BannerTextures.size(), 3u) << "one placeholder more after the repair";
  ASSERT_TRUE(manager.GetAdTexture(1, false));
  EXPECT_EQ(manager.GetAdTexture(1, false)->width, 6);
  EXPECT_EQ(manager.GetAdTexture(2, false)->width, 100) << "screen 2 is not included: placeholder";
  // Reads at most 1 << 20 bytes, which is 1048576. Both addresses serve the same 6 by 4 picture,
  // so the expected bytes do not depend on which one repaired the file.
  const auto bytes = ReadCacheFile(files() / "banner_7.bmp", 1 << 20);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, Bmp(6, 4)) << "the repaired file holds the served bytes";
  EXPECT_TRUE(std::none_of(fs::directory_iterator(files()), fs::directory_iterator(),
                           [](const fs::directory_entry& e) { return e.path().extension() == ".part"; }));

  // A new manager finds the file on disk and downloads nothing.
  engine.Destroy(manager.gameObject());
  engine.RunFrames(1);
  // Sums both addresses because either may be the one that fetches the shared file. The checks
  // compare against an earlier total, not a fixed number.
  const auto imageRequests = [&] {
    return http->requests["http://img.test/y/banner.bmp?7"] + http->requests["http://img.test/x/banner.bmp?7"];
  };
  const int before = imageRequests();
  IAS_Manager& second = Make();
  engine.RunFrames(8);
  ASSERT_TRUE(second.Main_IASReady());
  EXPECT_EQ(imageRequests(), before) << "two folders, one stamp: one file serves both";
  EXPECT_EQ(second.GetAdTexture(1, false)->width, 6);
  // With the file gone, an unchanged request count can come only from the textures in memory. The
  // file also stays away, since nothing is downloaded that would be written.
  fs::remove(files() / "banner_7.bmp");
  second.ResetMainBanners();
  engine.RunFrames(6);
  EXPECT_EQ(imageRequests(), before) << "a fetch after a reset takes everything from memory";
  EXPECT_FALSE(fs::exists(files() / "banner_7.bmp"));

  // A newer stamp in memory: fetched again, the newer texture replaces the older.
  second.CachedURLs["http://img.test/y/banner.bmp"] = 6;
  auto old = second.CachedTextures["http://img.test/y/banner.bmp"];
  second.ResetMainBanners();
  engine.RunFrames(8);
  EXPECT_NE(second.CachedTextures["http://img.test/y/banner.bmp"], old);
  EXPECT_EQ(second.CachedURLs["http://img.test/y/banner.bmp"], 7);
  EXPECT_EQ(imageRequests(), before + 1);
  EXPECT_TRUE(fs::exists(files() / "banner_7.bmp"));

  // The clean-up: only the cache's own files, only after 30 days to the tick.
  const Ticks used = ListCacheFiles(files()).front().lastUse;
  std::string error;
  ASSERT_TRUE(TouchCacheFile(files() / "banner_7.bmp", used, error)) << error;
  // The current time is an argument, so the test moves the clock instead of waiting. The limit is
  // inclusive: an age of exactly kCacheKeepTicks is removed, one tick less is kept.
  EXPECT_TRUE(CleanOldCacheFiles(files(), used + kCacheKeepTicks - 1).empty()) << "a tick short of 30 days";
  EXPECT_EQ(CleanOldCacheFiles(files(), used + kCacheKeepTicks), std::vector<std::string>{"banner_7.bmp"});
  EXPECT_TRUE(fs::exists(files() / "notes.txt"));
  EXPECT_TRUE(fs::exists(folder.path() / "outside" / "old_1.png"));
  EXPECT_TRUE(fs::is_symlink(files() / "link_1.png"));
}

TEST_F(PromoManager, TheResetKeyWorksOnlyUnderTheDeveloperTools) {
  http->Serve(kFeed, Feed({{"s1a", "id=a", "i"}, {"s1b", "id=b", "i"}}));
  // The flag is needed for the test to see a reset. Unflagged, screen 1 would choose position 1
  // each time; flagged, it goes from a at 1 round to b at 0.
  IAS_Manager& manager = Make([](IAS_Manager& m) { m.isAd1 = true; });
  engine.RunFrames(5);
  ASSERT_EQ(manager.GetAdURL(1, false), "id=a");
  for (bool tools : {false, true}) {
    IAS_Manager::developerTools = tools;
    engine.input().QueueKey("G", true);
    engine.RunFrames(1);
    // The key is released again so that the second pass brings a fresh press.
    engine.input().QueueKey("G", false);
    engine.RunFrames(5);
    EXPECT_EQ(manager.GetAdURL(1, false), tools ? "id=b" : "id=a") << "developer tools " << tools;
  }
  // The switch is static and would carry over into later tests. The loop uses EXPECT, so a failed
  // check there still reaches this line.
  IAS_Manager::developerTools = false;
}

TEST_F(PromoManager, InstalledAppsComeFromTheBridgeAndDensityFromTheScreen) {
  JarLoader::ScriptedPackages() = {"com.lumenfield.one", "com.tarnwick.two", "org.other.three"};
  EXPECT_EQ(JarLoader::GetPackageList("com.lumenfield."), "com.lumenfield.one,");
  EXPECT_EQ(JarLoader::GetPackageList("com.none."), "");
  http->Serve(kFeed, Feed({{"s1a", "id=com.lumenfield.one", "i"}, {"s1b", "id=com.tarnwick.two", "i"},
                           {"s1c", "id=org.other.three", "i"}}));
  IAS_Manager& manager = Make();
  engine.RunFrames(5);
  // org.other.three is on the device too, but it is not among the names the manager collects. It
  // therefore counts as not installed and is the one entry left to show.
  EXPECT_EQ(manager.InstalledApps(), (std::vector<std::string>{"com.lumenfield.one", "com.tarnwick.two"}));
  EXPECT_EQ(manager.GetAdURL(1, false), "id=org.other.three");
  JarLoader::DensityEngine() = &engine;
  engine.device().screen.dpi = 160.5f;
  // Halves round to the even neighbour: 160.5 gives 160 and 161.5 gives 162, so neither cutting
  // off nor rounding halves up would pass both checks.
  EXPECT_EQ(JarLoader::GetDensity(), 160);
  engine.device().screen.dpi = 161.5f;
  EXPECT_EQ(JarLoader::GetDensity(), 162);
  // The fixture's destructor does not clear this global, so it is cleared here before the engine
  // it points to goes away.
  JarLoader::DensityEngine() = nullptr;
}

}  // namespace
