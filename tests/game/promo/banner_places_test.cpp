// Where the game's screens carry their banners: which screen shows which banner of which set, that none
// covers a control of its screen in a 4:3 or a 16:9 window, and that with no feed every one stays hidden.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/promo/IAS_Handler.h"
#include "game/promo/IAS_Manager.h"
#include "scenes/GameScenes.h"

namespace {

using game::promo::IAS_Handler;

// Loads the real game scenes into an engine of its own for each test, so a banner added, moved or
// renumbered in a scene shows up here.
class BannerPlaces : public ::testing::Test {
 protected:
  BannerPlaces() {
    std::string error;
    // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(scenes::RegisterGameScenes(engine, &error)) << error;
  }
  /// "MainScreen: main 1" for each banner view of the scene, by its screen.
  std::map<std::string, std::vector<std::string>> Banners() {
    std::map<std::string, std::vector<std::string>> found;
    // The true takes in inactive objects; most screens are hidden after a load and their banners
    // would be missed. The parent's name is the key, so a banner must sit directly under its
    // screen.
    for (IAS_Handler* view : engine.FindObjectsOfType<IAS_Handler>(true))
      found[view->gameObject().parent()->name()].push_back(
          std::string(view->backscreen_ad ? "backscreen " : "main ") + std::to_string(view->bannerID));
    return found;
  }
  engine::Engine engine;
};

// Strict comparisons, so rectangles that only share an edge do not overlap: one ending at x = 100
// and one starting there are apart.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

TEST_F(BannerPlaces, EachScreenCarriesItsBannersOfItsSet) {
  ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
  using List = std::vector<std::string>;
  // Compared as a whole map, so a banner on a screen not named here fails the test just as a
  // missing one does.
  const std::map<std::string, List> menu = {
      {"MainScreen", {"main 1"}},  {"ModeSelection", {"main 2"}}, {"LevelSelection", {"main 2"}},
      {"TimeSelection", {"main 2"}}, {"WeaponSelection", {"main 3"}}, {"CarSelection", {"main 3"}},
      {"Shop", {"main 3"}},        {"DailyReward", {"main 5"}},   {"SpinWheel", {"main 5"}}};
  EXPECT_EQ(Banners(), menu);
  ASSERT_NE(game::promo::IAS_Manager::Instance, nullptr);
  // The nine banners share four numbers, and the manager lists each number once, in rising order.
  EXPECT_EQ(game::promo::IAS_Manager::Instance->includedScreenIDs, (std::vector<int>{1, 2, 3, 5}));

  ASSERT_TRUE(engine.LoadSceneNow("GamePlay"));
  const List row = {"backscreen 1", "backscreen 2", "backscreen 3"};
  const std::map<std::string, List> match = {{"PausePanel", {"main 4"}}, {"CompletePanel", row}, {"FailPanel", row},
                                             {"TimeUpPanel", row},       {"PlayerDiePanel", row}, {"WinLossPanel", row}};
  EXPECT_EQ(Banners(), match);
  ASSERT_NE(game::promo::IAS_Manager::Instance, nullptr);
  // Only the pause panel's banner belongs to the main set. The backscreen numbers 1 to 3 are kept
  // out of this list, although they look like main ones.
  EXPECT_EQ(game::promo::IAS_Manager::Instance->includedScreenIDs, (std::vector<int>{4}));
}

// Every scene is loaded afresh for each window size, with the size set before the load, and given
// a few frames for the layout to settle before rectangles are read.
TEST_F(BannerPlaces, NoBannerCoversAControlOfItsScreenAndOfflineNoneShows) {
  struct Window {
    int width, height;
  };
  // Two sizes for each shape: 1280x720 and 1920x1080 are 16:9, 800x600 and 1024x768 are 4:3.
  for (const Window window : {Window{1280, 720}, Window{800, 600}, Window{1024, 768}, Window{1920, 1080}}) {
    for (const char* scene : {"MainMenu", "GamePlay"}) {
      engine.device().screen.width = window.width;
      engine.device().screen.height = window.height;
      ASSERT_TRUE(engine.LoadSceneNow(scene));
      engine.RunFrames(5);
      const std::string where = std::string(scene) + " at " + std::to_string(window.width) + "x" +
                                std::to_string(window.height);
      const auto views = engine.FindObjectsOfType<IAS_Handler>(true);
      // Without this, a scene that lost its banners would pass, as the loop below would have
      // nothing to check.
      ASSERT_FALSE(views.empty()) << where;
      for (IAS_Handler* view : views) {
        engine::GameObject& banner = view->gameObject();
        engine::GameObject& screen = *banner.parent();
        const engine::Rect own = banner.GetComponent<engine::RectTransform>()->ScreenRect();
        const std::string name = where + ", " + screen.name() + "/" + banner.name();
        // A banner collapsed to no width could pass the window checks below without being visible
        // at all.
        EXPECT_GT(own.width, 0) << name;
        // Inside the window, whole.
        EXPECT_GE(own.xMin(), 0) << name;
        EXPECT_GE(own.yMin(), 0) << name;
        // Half a pixel of slack on the far edges for rounding when the layout is scaled to the
        // window.
        EXPECT_LE(own.xMax(), static_cast<float>(window.width) + 0.5f) << name;
        EXPECT_LE(own.yMax(), static_cast<float>(window.height) + 0.5f) << name;
        std::vector<engine::Button*> buttons;
        // Inactive buttons are included too, since a control hidden now may be shown later beside
        // the banner.
        screen.GetComponentsInChildren(buttons, true);
        for (engine::Button* button : buttons) {
          if (button->GetComponent<IAS_Handler>()) continue;  // the banners themselves, its own and a row's
          const engine::Rect other = button->GetComponent<engine::RectTransform>()->ScreenRect();
          EXPECT_FALSE(Overlap(own, other)) << name << " covers " << button->gameObject().name();
        }
        // No feed (the tests have no network): nothing to show, and a shown screen's banner is see-through.
        const auto* image = banner.GetComponent<engine::RawImage>();
        EXPECT_FALSE(image->texture) << name;
        if (banner.activeInHierarchy()) {
          // Only asked of banners on display; a hidden one cannot be seen whatever its colour, but
          // it must still have no texture.
          EXPECT_EQ(image->color.a, 0) << name;
        }
      }
    }
  }
}

}  // namespace
