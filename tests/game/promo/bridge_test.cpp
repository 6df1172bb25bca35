// The device bridge on the desktop and headless: toasts shown, timed out and cancelled with the bridge's
// log lines, and the installed-app ids read from the .desktop files of the XDG data folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/scene/Engine.h"
#include "game/promo/JarLoader.h"
#include "platform/apps/DesktopApps.h"
#include "platform/apps/Toast.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace {

using test_support::ScopedEnv;

namespace fs = std::filesystem;
using game::promo::JarLoader;

TEST(ToastBoard, ShowsForItsSecondsAndTheNewestReplacesTheOld) {
  platform::ToastBoard board;
  EXPECT_FALSE(board.Current(0));
  board.Show("first", 5, 10);
  EXPECT_EQ(board.Current(14.9), "first");
  EXPECT_FALSE(board.Current(15.0)) << "five seconds, not a frame more";
  board.Show("second", 5, 20);
  board.Show("third\nline", 2, 21);
  EXPECT_EQ(board.Current(22.5), "third line") << "control characters become spaces";
  EXPECT_FALSE(board.Current(23.0));
  board.Show("held", 3600, 30);
  EXPECT_DOUBLE_EQ(board.SecondsLeft(30), platform::ToastBoard::kMaxSeconds);
  board.Cancel(31);
  EXPECT_FALSE(board.Current(31));
  ASSERT_EQ(board.History().size(), 4u);
  EXPECT_TRUE(board.History()[3].cancelled);
  EXPECT_FALSE(board.History()[1].cancelled) << "replaced, not cancelled";
  // A long text is cut at a character boundary: "é" is two bytes and never split.
  std::string longText(platform::ToastBoard::kMaxTextBytes - 1, 'a');
  longText += "\xc3\xa9 and more";
  board.Show(longText, 1, 40);
  EXPECT_EQ(board.Current(40)->size(), platform::ToastBoard::kMaxTextBytes - 1);
}

class JarLoaderToasts : public ::testing::Test {
 protected:
  JarLoaderToasts() {
    engine.log().SetRecording(true);
    JarLoader::DensityEngine() = &engine;
    JarLoader::LoggingEnabled = true;
  }
  ~JarLoaderToasts() override {
    JarLoader::DensityEngine() = nullptr;
    JarLoader::Toasts() = nullptr;
    JarLoader::LoggingEnabled = false;
  }
  engine::Engine engine;
  platform::ToastBoard board;
};

TEST_F(JarLoaderToasts, WithoutTheDeviceSideBothCallsOnlySaySo) {
  JarLoader::DisplayToastMessage("hello");
  JarLoader::CancelToastMessage();
  EXPECT_TRUE(engine.log().Contains("The Java class wasn't ready when displaying a toast!"));
  EXPECT_TRUE(engine.log().Contains("The Java class wasn't ready when cancelling a toast!"));
  EXPECT_FALSE(engine.log().Contains("Toast has been"));
}

TEST_F(JarLoaderToasts, ShowsForFiveSecondsOfRealTimeAndCancels) {
  JarLoader::Toasts() = &board;
  JarLoader::DisplayToastMessage("Three new trails");
  EXPECT_TRUE(engine.log().Contains("Toast has been popped!"));
  engine.time().timeScale = 0;  // paused: a toast runs on real time all the same
  engine.RunFrames(60 * 4);
  EXPECT_EQ(board.Current(engine.time().unscaledTime), "Three new trails");
  engine.RunFrames(61);
  EXPECT_FALSE(board.Current(engine.time().unscaledTime));
  JarLoader::DisplayToastMessage("again");
  JarLoader::CancelToastMessage();
  EXPECT_TRUE(engine.log().Contains("Toast has been cancelled!"));
  EXPECT_FALSE(board.Current(engine.time().unscaledTime));
  EXPECT_EQ(board.History().back().seconds, 5);
}

TEST_F(JarLoaderToasts, TheLinesStayOutOfTheLogUnlessLoggingIsOn) {
  JarLoader::LoggingEnabled = false;
  JarLoader::Toasts() = &board;
  JarLoader::DisplayToastMessage("quiet");
  EXPECT_FALSE(engine.log().Contains("Toast has been popped!"));
  EXPECT_EQ(board.Current(engine.time().unscaledTime), "quiet");
}

void Touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "[Desktop Entry]\n";
}

TEST(DesktopApps, ListsReverseDnsIdsOfTheXdgDataFoldersOnly) {
  test_support::TempFolder folder;
  const fs::path home = folder.path() / "home", system = folder.path() / "system", outside = folder.path() / "outside";
  Touch(home / "applications" / "com.lumenfield.ridgefisher.desktop");
  Touch(home / "applications" / "org.example.Shared.desktop");
  Touch(system / "applications" / "org.example.Shared.desktop");  // in both: listed once
  Touch(system / "applications" / "com.tarnwick.puzzle.desktop");
  // Not reverse-DNS, not a .desktop file, a name with a space or a double dot: left out.
  for (const char* name : {"firefox.desktop", "mimeinfo.cache", "org.example.App.txt", "org.bad name.desktop",
                           "org..empty.desktop", ".hidden.desktop"})
    Touch(system / "applications" / name);
  // A link to a file elsewhere counts by its name alone (exported apps are links); a linked folder is not
  // entered, so what lies behind it stays out.
  Touch(outside / "secret.txt");
  Touch(outside / "apps" / "org.outside.Hidden.desktop");
  fs::create_symlink(outside / "secret.txt", home / "applications" / "org.example.Linked.desktop");
  fs::create_directory_symlink(outside / "apps", home / "applications" / "linked");
  Touch(home / "applications" / "sub" / "org.example.InSub.desktop");
  // A folder given relatively is ignored, as the XDG rules say.
  Touch(folder.path() / "relative" / "applications" / "org.relative.App.desktop");

  ScopedEnv dataHome("XDG_DATA_HOME", home.string());
  ScopedEnv dataDirs("XDG_DATA_DIRS", "relative:" + system.string() + "::/no/such/folder");
  const platform::DesktopAppScan scan = platform::ScanDesktopApps();
  EXPECT_EQ(scan.ids, (std::vector<std::string>{"com.lumenfield.ridgefisher", "com.tarnwick.puzzle",
                                                "org.example.Linked", "org.example.Shared"}));
  EXPECT_FALSE(scan.capped);
  EXPECT_TRUE(fs::exists(outside / "secret.txt"));

  // The bridge answers them by prefix, with the trailing separator.
  JarLoader::PackageSource() = [] { return platform::ListDesktopAppIds(); };
  EXPECT_EQ(JarLoader::GetPackageList("com.lumenfield."), "com.lumenfield.ridgefisher,");
  JarLoader::PackageSource() = nullptr;
}

TEST(DesktopApps, AHugeFolderOrALongPathIsCapped) {
  test_support::TempFolder folder;
  const fs::path apps = folder.path() / "home" / "applications";
  fs::create_directories(apps);
  for (int i = 0; i < 600; ++i) std::ofstream(apps / ("junk" + std::to_string(i) + ".desktop"));
  for (int i = 0; i < 50; ++i) std::ofstream(apps / ("org.example.App" + std::to_string(i) + ".desktop"));
  std::string many;
  for (int i = 0; i < 100; ++i) many += (i ? ":" : "") + (folder.path() / ("d" + std::to_string(i))).string();
  ScopedEnv dataHome("XDG_DATA_HOME", (folder.path() / "home").string());
  ScopedEnv dataDirs("XDG_DATA_DIRS", many);

  platform::DesktopAppLimits limits;
  limits.maxEntriesPerFolder = 100;
  const auto byEntries = platform::ScanDesktopApps(limits);
  EXPECT_TRUE(byEntries.capped);
  EXPECT_EQ(byEntries.entriesSeen, 100u) << "the rest of the folder is never read";
  EXPECT_LE(byEntries.ids.size(), 50u);

  limits = {};
  limits.maxIds = 10;
  const auto byIds = platform::ScanDesktopApps(limits);
  EXPECT_TRUE(byIds.capped);
  EXPECT_EQ(byIds.ids.size(), 10u);

  const auto whole = platform::ScanDesktopApps();
  EXPECT_TRUE(whole.capped) << "101 data folders are cut to 32";
  EXPECT_EQ(whole.ids.size(), 50u) << "the user's own folder comes first and is read whole";
  EXPECT_EQ(whole.entriesSeen, 650u);
}

}  // namespace
