// The app folder both front ends use: the default from the environment, and --data-dir made absolute.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/common/AppFolder.h"
#include "support/ScopedEnv.h"

using app::DefaultDataDir;
using app::ResolveAppFolder;

namespace {

using test_support::ScopedEnv;

// XDG_DATA_HOME is tried first, with HOME as the fallback. The inner scopes keep each setting of
// it to its own check.
TEST(AppFolderTest, DefaultDataDirFollowsXdgThenHome) {
  ScopedEnv home("HOME", "/home/hunter");
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
    EXPECT_EQ(DefaultDataDir("com.example.app"), std::filesystem::path("/data/xdg/com.example.app"));
  }
  // No value, an empty one and a relative path all fall back to HOME. The cast is needed because a
  // bare nullptr and string literals give the list no common element type.
  for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
    ScopedEnv xdg("XDG_DATA_HOME", ignored);
    EXPECT_EQ(DefaultDataDir("com.example.app"), std::filesystem::path("/home/hunter/.local/share/com.example.app"));
  }
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  // With neither variable set, the answer is an empty path, not a relative folder.
  ScopedEnv noHome("HOME", nullptr);
  EXPECT_TRUE(DefaultDataDir("com.example.app").empty());
}

TEST(AppFolderTest, AGivenFolderIsMadeAbsoluteAndNoneGivesTheDefault) {
  ScopedEnv home("HOME", "/home/hunter");
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  // Expected paths are built from the current directory, so the test passes wherever it is
  // started.
  const std::filesystem::path here = std::filesystem::current_path();
  struct Case {
    std::filesystem::path given;
    std::filesystem::path expected;
  };
  // "./a/../saves/" is resolved without a folder named a, and its trailing slash stays, since path
  // equality tells "saves/" from "saves".
  const Case cases[] = {
      {"", "/home/hunter/.local/share/com.example.app"},
      {"saves", here / "saves"},
      {"./a/../saves/", here / "saves/"},
      {"/var/game", "/var/game"},
  };
  for (const Case& c : cases) {
    const std::filesystem::path folder = ResolveAppFolder(c.given, "com.example.app");
    EXPECT_TRUE(folder.is_absolute()) << c.given;
    EXPECT_EQ(folder, c.expected) << c.given;
  }
  ScopedEnv noHome("HOME", nullptr);
  EXPECT_TRUE(ResolveAppFolder("", "com.example.app").empty());
}

}  // namespace
