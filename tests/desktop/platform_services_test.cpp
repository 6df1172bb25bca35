// The browser is given only plain web addresses, and oversized pictures are refused before decoding.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/desktop/PlatformServices.h"
#include "app/desktop/Screenshot.h"
#include "support/TempFolder.h"

namespace {

// Exercises two checks in the desktop layer: one judges a URL string, the other reads a PNG under
// a size cap. The URL test walks a single table of strings and expected verdicts, while the
// picture test saves a real file to a temporary folder and loads it back under two caps.
TEST(PlatformServicesTest, OnlyPlainWebAddressesAreOpened) {
  struct Case {
    std::string url;
    bool opened;
  };
  for (const Case& c : {Case{"https://apps.store.example/store/apps/details?id=com.velmora.antlerridge", true},
                        Case{"http://velmora.example/games", true}, Case{"file:///etc/passwd", false},
                        Case{"https://a.example/x y", false}, Case{"https://a.example/\n--help", false},
                        Case{"-https://a.example", false}, Case{"https://" + std::string(2050, 'a'), false}})
    EXPECT_EQ(desktop::IsOpenableUrl(c.url), c.opened) << c.url.substr(0, 60);
}

TEST(PlatformServicesTest, APictureLargerThanTheCapIsRefused) {
  test_support::TempFolder folder;
  desktop::Picture picture;
  picture.width = 40;
  picture.height = 20;
  // Four bytes per pixel, so 40 x 20 needs 3200 bytes.
  picture.rgba.assign(40 * 20 * 4, 200);
  const std::filesystem::path file = folder.path() / "wide.png";
  std::string error;
  ASSERT_TRUE(desktop::SavePng(file, picture, error)) << error;
  desktop::Picture read;
  EXPECT_TRUE(desktop::LoadPng(file, read, error, 40)) << error;
  EXPECT_EQ(read.width, 40);
  // The cap is inclusive: a width of 40 passes a cap of 40 and fails 39, although the height of 20
  // fits both.
  EXPECT_FALSE(desktop::LoadPng(file, read, error, 39));
  EXPECT_NE(error.find("40x20"), std::string::npos) << error;
}

}  // namespace
