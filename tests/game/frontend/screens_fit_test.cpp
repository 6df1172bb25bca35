// Every control and tile of the menu's screens lies whole inside the window, in 16:9 and 4:3 windows alike:
// the canvas scales with both sides, so a row laid out for 1280x720 can run off a 4:3 window's edges.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scenes/GameScenes.h"

namespace {

const engine::GameObject& Root(const engine::GameObject& object) {
  const engine::GameObject* top = &object;
  while (top->parent()) top = top->parent();
  return *top;
}

TEST(MenuScreens, EveryControlAndTileFitsTheWindow) {
  engine::Engine engine;
  std::string error;
  ASSERT_TRUE(scenes::RegisterGameScenes(engine, &error)) << error;
  struct Window {
    int width, height;
  };
  for (const Window window : {Window{1280, 720}, Window{800, 600}, Window{1024, 768}, Window{1920, 1080},
                              Window{2400, 1080}}) {
    engine.device().screen.width = window.width;
    engine.device().screen.height = window.height;
    ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
    engine.RunFrames(2);
    const std::string where = std::to_string(window.width) + "x" + std::to_string(window.height);
    int checked = 0;
    for (engine::Image* image : engine.FindObjectsOfType<engine::Image>(true)) {
      if (Root(image->gameObject()).name() != "Canvas") continue;  // the menu's own canvas, not the ads'
      const auto& place = *image->GetComponent<engine::RectTransform>();
      engine::Vec3 corners[4];
      place.GetWorldCorners(corners);
      // A turned picture (the wheel's slices) draws less than its box; only upright ones are checked.
      if (std::abs(corners[0].x - corners[1].x) > 0.01f) continue;
      const engine::Rect rect = place.ScreenRect();
      // Backdrops and dimmers cover the window on purpose; everything smaller must sit inside it.
      if (rect.width >= static_cast<float>(window.width) - 0.5f) continue;
      ++checked;
      const std::string name = where + ", " + image->gameObject().parent()->name() + "/" + image->gameObject().name();
      EXPECT_GE(rect.xMin(), -0.5f) << name;
      EXPECT_GE(rect.yMin(), -0.5f) << name;
      EXPECT_LE(rect.xMax(), static_cast<float>(window.width) + 0.5f) << name;
      EXPECT_LE(rect.yMax(), static_cast<float>(window.height) + 0.5f) << name;
    }
    EXPECT_GT(checked, 50) << where;  // the screens were built, inactive ones included
  }
}

}  // namespace
