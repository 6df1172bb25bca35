// The car's screen fade: it plays from dark to clear each time it is switched on, and never takes a tap.
#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/HuntFixture.h"
#include "game/hud/ScreenFade.h"

namespace {

class ScreenFadeTest : public hunt_test::HuntFixture {};

TEST_F(ScreenFadeTest, PlaysOnEachEntryAndLeavesTheControlsUnderItTappable) {
  Start("FreeMode", [&] { engine.store().SetFloat("SelectedTime", 600); });
  engine.RunSeconds(1.1);  // the selected car shows
  engine::GameObject& panel = *engine.FindIncludingInactive("Canvas/FadeoutPanel");
  auto& image = *panel.GetComponent<engine::Image>();
  auto& fade = *panel.GetComponent<game::ScreenFade>();

  for (int round = 0; round < 2; ++round) {
    gm().SitInCar();
    ASSERT_TRUE(panel.activeInHierarchy());
    EXPECT_FLOAT_EQ(image.color.a, fade.startAlpha) << "the fade starts dark, round " << round;
    // The exit control under the fade takes the pointer at once.
    engine::GameObject* exit = engine.Find("Canvas/HUD/CarControls/ExitCarBtn");
    ASSERT_NE(exit, nullptr);
    const engine::Vec2 centre = exit->GetComponent<engine::RectTransform>()->ScreenRect().center();
    EXPECT_EQ(engine.eventSystem().RaycastTop(centre), exit) << "round " << round;

    engine.RunSeconds(fade.seconds / 2);
    EXPECT_GT(image.color.a, 0.0f);
    EXPECT_LT(image.color.a, fade.startAlpha);
    engine.RunSeconds(fade.seconds);
    EXPECT_EQ(image.color.a, 0.0f) << "clear once played";
    gm().OutInCar();
  }
}

}  // namespace
