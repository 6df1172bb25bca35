// The desktop game's command line and the quick start it writes to the store.
#include "app/desktop/DesktopOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/desktop/DesktopPlayerServices.h"
#include "engine/store/MemorySavedData.h"
#include "support/ScopedEnv.h"

namespace {

// The argument list gets a program name in front, as main would receive it. The argv pointers
// borrow the buffers of the strings in args, so the loop must bind by reference: with a copy per
// round, each pointer would dangle before the parser reads it.
bool Parse(std::vector<std::string> args, desktop::DesktopOptions& options, std::string& error) {
  std::vector<const char*> argv{"hunt-desktop"};
  for (const auto& a : args) argv.push_back(a.c_str());
  return desktop::ParseDesktopOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

TEST(DesktopOptionsTest, ParsesEveryOption) {
  desktop::DesktopOptions o;
  std::string error;
  // Both spellings are covered, a value in the next argument and a value after an equals sign, as
  // in --seed=7. The assertion stops the test on a refusal, since the fields below would then mean
  // nothing.
  ASSERT_TRUE(Parse({"--window",       "1920x1080",  "--fullscreen", "--seed=7",
                     "--quality",      "5",          "--mode",       "free",
                     "--time",         "90",         "--weapon",     "2",
                     "--car",          "1",          "--screenshot", "out.png",
                     "--frames",       "30",         "--tap",        "Canvas/HUD/PauseBtn@12",
                     "--memory-store", "--data-dir", "/tmp/x",     "--ads",        "my-ads.json",
                     "--no-ads",       "--analytics-endpoint=http://127.0.0.1:8080/events"},
                    o, error))
      << error;
  EXPECT_EQ(o.windowWidth, 1920);
  EXPECT_EQ(o.windowHeight, 1080);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.quality, 5);
  // The short word of the command line comes out as the name that is kept in the store.
  EXPECT_EQ(o.mode, "FreeMode");
  EXPECT_EQ(o.timeSeconds, 90.0f);
  EXPECT_EQ(o.frames, 30);
  ASSERT_EQ(o.taps.size(), 1u);
  // The tap is split at the @: the object path before it, the frame number 12 after it.
  EXPECT_EQ(o.taps[0].path, "Canvas/HUD/PauseBtn");
  EXPECT_EQ(o.taps[0].frame, 12);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.adsConfig, "my-ads.json");
  EXPECT_TRUE(o.noAds);
  EXPECT_EQ(o.analyticsEndpoint, "http://127.0.0.1:8080/events");
}

TEST(DesktopOptionsTest, RefusesBadValuesWithTheOptionNamed) {
  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  };
  // Several values here would get through a lenient number parser. The C library's strtof takes
  // inf, nan and 0x1p4 (16), and stops quietly after the 90 of 90s. The frame 4294967297 is 2^32 +
  // 1, which would wrap to 1 in 32 bits. A level without a mode must name --mode, the option that
  // is absent, so the expected text is not always the first argument.
  for (const Case& c : std::vector<Case>{
           {{"--window", "800"}, "--window"},
           {{"--window", "100x100"}, "--window"},
           {{"--mode", "arcade"}, "--mode"},
           {{"--mode", "career", "--level", "16"}, "--level"},
           {{"--mode", "career", "--level", "0"}, "--level"},
           {{"--level", "3"}, "--mode"},
           {{"--mode", "free", "--time", "-5"}, "--time"},
           {{"--mode", "free", "--time", "inf"}, "--time"},
           {{"--mode", "free", "--time", "nan"}, "--time"},
           {{"--mode", "free", "--time", "0x1p4"}, "--time"},
           {{"--mode", "free", "--time", "90s"}, "--time"},
           {{"--seed", "0x7"}, "--seed"},
           {{"--tap", "Canvas/HUD/PauseBtn@4294967297"}, "--tap"},
           {{"--tap", "Canvas/HUD/PauseBtn"}, "--tap"},
           {{"--frames"}, "--frames"},
           {{"--fullscreen=yes"}, "--fullscreen"},
           {{"--bogus"}, "--bogus"},
           {{"--analytics-endpoint", "ftp://host/x"}, "--analytics-endpoint"},
           {{"--analytics-endpoint="}, "--analytics-endpoint"},
       }) {
    desktop::DesktopOptions o;
    std::string error;
    EXPECT_FALSE(Parse(c.args, o, error)) << c.args[0];
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST(DesktopOptionsTest, TheCommandLinesEndpointComesBeforeTheEnvironments) {
  // The variable is set during the first check as well, which makes that check prove precedence
  // and not merely that an argument is handed back.
  test_support::ScopedEnv endpoint("HG_ANALYTICS_ENDPOINT", "https://env.example/e");
  EXPECT_EQ(desktop::AnalyticsEndpoint("https://cli.example/e"), "https://cli.example/e");
  EXPECT_EQ(desktop::AnalyticsEndpoint(""), "https://env.example/e");
  endpoint.Set(nullptr);
  EXPECT_EQ(desktop::AnalyticsEndpoint(""), "");
}

TEST(DesktopOptionsTest, TheQuickStartWritesTheKeysAsTheMenuDoes) {
  desktop::DesktopOptions o;
  std::string error;
  ASSERT_TRUE(Parse({"--mode", "career", "--level", "3", "--weapon", "1", "--car", "2"}, o, error)) << error;
  engine::MemorySavedData store;
  desktop::WriteQuickStart(o, store);
  EXPECT_EQ(store.GetString("SelectedMode"), "CareerMode");
  // The player's level 3 becomes index 2, while the weapon and car numbers are stored unchanged.
  EXPECT_EQ(store.GetInt("ActiveLevel"), 2) << "levels are stored from 0";
  EXPECT_EQ(store.GetInt("SelectedWeapon"), 1);
  EXPECT_EQ(store.GetInt("SelectedCar"), 2);
  EXPECT_FALSE(store.HasKey("SelectedTime")) << "what is not chosen is left as it was";

  // A free hunt always gets a length, as the menu's time screen gives one.
  desktop::DesktopOptions free;
  ASSERT_TRUE(Parse({"--mode", "free"}, free, error)) << error;
  // The store still holds the career start, and the check above showed that it has no
  // SelectedTime. The length read below can therefore only come from this second call.
  desktop::WriteQuickStart(free, store);
  EXPECT_EQ(store.GetFloat("SelectedTime"), desktop::kDefaultFreeHuntSeconds);
}

}  // namespace
