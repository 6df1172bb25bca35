// The cross-promotion commands against the sample feed of data/promo, served on loopback: the menu's
// banners load, print, click, and the image cache is listed and cleaned by the script's clock.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/headless/Automation.h"
#include "engine/scene/Engine.h"
#include "engine/services/Application.h"
#include "game/promo/JarLoader.h"
#include "game/promo/PromoNet.h"
#include "scenes/GameScenes.h"
#include "scenes/content/Content.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace {

// Binary mode keeps the PNG bytes unchanged on platforms that translate line ends. A file that
// can't be opened gives an empty string, not an error.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class PromoCommands : public ::testing::Test {
 protected:
  // The body runs after the members declared below are built, so the server already has its
  // address when the feed is filled in.
  PromoCommands() {
    const auto promo = scenes::DefaultDataDir() / "promo";
    const std::string base = server.Url("");
    std::string feed = ReadAll(promo / "ad" / "1.json");
    // The placeholder is 8 characters long. The search starts again from the front after each
    // replacement and ends when none is left, so the base address must not contain the placeholder
    // itself.
    for (std::size_t at; (at = feed.find("{{BASE}}")) != std::string::npos;) feed.replace(at, 8, base);
    server.Answer("/ad/1.json", test_support::Canned(200, feed));
    // The "?1" is part of the path the server answers, so a request without the query would not
    // match these entries.
    for (const char* name : {"barnyardrun", "canyonrally", "ridgefisher", "snowtrail", "nightcamp", "harborcrane"})
      server.Answer(std::string("/img/") + name + ".png?1",
                    test_support::Canned(200, ReadAll(promo / "img" / (std::string(name) + ".png"))));
    // The application's folder is set before the scenes are registered and points at this
    // fixture's temporary folder, which keeps its files apart from a real installation.
    engine.application().appFolder = folder.path();
    EXPECT_TRUE(scenes::RegisterGameScenes(engine));
  }
  // The promotion state is reached through statics that outlive the fixture, so it is cleared for
  // the next test. This body runs before the members are destroyed, so the engine still exists
  // while the pointers are dropped.
  ~PromoCommands() override {
    game::promo::PromoHttp().reset();
    game::promo::PromoFeedOverride().clear();
    game::promo::JarLoader::ScriptedPackages().clear();
    game::promo::JarLoader::Toasts() = nullptr;
    game::promo::JarLoader::DensityEngine() = nullptr;
    game::promo::JarLoader::LoggingEnabled = false;
  }
  // Each call makes a new Automation on the same engine and output stream, so a second script in a
  // test continues from the first one's state and its text is appended.
  headless::RunResult Run(const std::string& script) {
    headless::Automation automation(engine, out);
    return automation.RunScript(script, "promo");
  }

  // Members are destroyed in reverse order: the engine goes before the temporary folder and the
  // server that it uses.
  test_support::LoopbackServer server;
  test_support::TempFolder folder;
  engine::Engine engine;
  std::ostringstream out;
};

TEST_F(PromoCommands, MenuBannersLoadClickAndTheirCacheAgesOut) {
  const std::string app = server.Url("/apps/?id=com.lumenfield.");
  // The installed packages and the feed address are set before the scene loads, because the menu
  // starts its banners from them. Both banner sets are waited for before anything is printed or
  // clicked.
  const auto result = Run("promo installed com.lumenfield.snowtrail,com.other.x\n"
                          "promo feed " + server.Url("/ad/1.json") + "\n"
                          "scene load MainMenu\n"
                          "promo wait main 10\n"
                          "promo wait backscreen 10\n"
                          "promo banners print main\n"
                          // Served 2a 2b 1a 1b 1c 1d, used 1d 1c 1b 1a 2b 2a; snowtrail (1b) is installed.
                          "promo banner expect main 1 " + app + "nightcamp\n"
                          "promo banner expect main 2 " + app + "barnyardrun\n"
                          "promo click main 1\n"
                          "promo cache print\n"
                          "promo clock days 30\n"
                          "promo clean\n"
                          "promo cache print\n");
  // A failed script ends the test here, as the checks below rely on its click having opened an
  // address.
  ASSERT_TRUE(result.ok()) << result.message << "\n" << out.str();
  ASSERT_EQ(engine.application().openedUrls.size(), 1u);
  EXPECT_EQ(engine.application().openedUrls[0], app + "nightcamp");
  // Six images are served and snowtrail counts as installed, which leaves five banners.
  EXPECT_NE(out.str().find("main banners: 5 (ready)"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("  1 \"" + app + "nightcamp\" 300x100"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("nightcamp_1.png"), std::string::npos) << out.str();
  // The output holds both cache listings: the file name above comes from the first, and the zero
  // count from the one after the clean. Moving the script's clock makes the files old without
  // waiting.
  EXPECT_NE(out.str().find("promo cache: 0 files"), std::string::npos) << "30 days on, every image is old\n" << out.str();
  // The two sets may each fetch it when they reach it together, never more.
  EXPECT_LE(server.Hits("/img/nightcamp.png?1"), 2);
  // At least one hit shows that the image came over the network and was not already in the cache.
  EXPECT_GE(server.Hits("/img/nightcamp.png?1"), 1);
}

TEST_F(PromoCommands, WithNoFeedTheBannersStayHiddenAndWaitingSaysSo) {
  // The server was given no answer for this path, so the feed can't arrive and the one second wait
  // must fail the script with a message.
  const auto result = Run("promo feed " + server.Url("/missing.json") + "\nscene load MainMenu\npromo wait main 1\n");
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.message.find("the main banners not ready after 1 s"), std::string::npos) << result.message;
  // A feed address with the file scheme fails the script by itself, before a scene is loaded.
  EXPECT_FALSE(Run("promo feed file:///etc/passwd\n").ok());
}

TEST_F(PromoCommands, ToastsGoThroughTheBridgeOnlyOnceItIsThere) {
  // Recording is switched on first, since the script's log checks need the messages to have been
  // kept.
  engine.log().SetRecording(true);
  // Before the bridge is ready, show and cancel leave no toast and log a message. Afterwards a
  // toast lasts 5 s: at 4.9 s it is still up, and 0.2 s later, at 5.1 s, it is gone. The last
  // toast is cancelled early to show that it disappears without the time running out.
  const auto result = Run("ads off\n"
                          "promo bridge log-on\n"
                          "promo toast show \"Nobody listens yet\"\n"
                          "promo toast expect none\n"
                          "log expect \"The Java class wasn't ready when displaying a toast!\"\n"
                          "promo toast cancel\n"
                          "log expect \"The Java class wasn't ready when cancelling a toast!\"\n"
                          "promo bridge ready\n"
                          "promo toast show \"Three new trails\"\n"
                          "log expect \"Toast has been popped!\"\n"
                          "promo toast print\n"
                          "seconds 4.9\n"
                          "promo toast expect \"Three new trails\"\n"
                          "seconds 0.2\n"
                          "promo toast expect none\n"
                          "promo toast show Again\n"
                          "promo toast cancel\n"
                          "log expect \"Toast has been cancelled!\"\n"
                          "promo toast expect none\n");
  ASSERT_TRUE(result.ok()) << result.message << "\n" << out.str();
  // The print follows the show with no time passing in between, so the full 5 s remain.
  EXPECT_NE(out.str().find("toast: \"Three new trails\" (5 s left)"), std::string::npos) << out.str();
}

}  // namespace
