// The HUD layout: a dragged control stays on the screen, its layout is written under its name when the editing
// screen closes, and the controls that share the name take it up.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "game/hud/MouseDragBehaviour.h"
#include "scenes/GameScenes.h"
#include "scenes/SettingsPanels.h"

namespace {

using engine::Vec2;

// Drives the layout handlers directly with made-up pointer events, then reads the result from the
// control's anchored position, the engine's key-value store or a scene loaded afterwards. The
// fixture supplies a canvas with one stretched screen object, and its controls are built under it,
// so hiding that object closes the editor for them together. Saved values must be in the store
// before a control is built, because it takes them up at that point. The last test runs the same
// path through the registered scenes, from the main menu's editor to the HUD of a match.
class MouseDragTest : public ::testing::Test {
 protected:
  MouseDragTest() {
    engine.Construct([&] {
      engine::GameObject& canvas = engine::CreateCanvas(engine.activeScene(), "Canvas");
      screen = &engine::CreateUiObject(canvas, "Screen", engine::UiPlace::Stretch());
    });
  }

  /// A 100 x 100 control at the middle of the 1280 x 720 screen, as the editor makes one.
  engine::GameObject& Control(const std::string& name, Vec2 at = {}) {
    engine::GameObject* made = nullptr;
    engine.Construct([&] {
      made = &engine::CreateImage(*screen, name, engine::UiPlace::At({0.5f, 0.5f}, at, {100, 100})).gameObject();
      // A layout already stored under this name has been applied by the time Control returns, so a
      // test that wants a saved one writes it to the store first.
      made->AddComponent<game::MouseDragBehaviour>();
    });
    return *made;
  }
  static engine::RectTransform& Rect(engine::GameObject& o) { return *o.GetComponent<engine::RectTransform>(); }
  static game::MouseDragBehaviour& Drag(engine::GameObject& o) { return *o.GetComponent<game::MouseDragBehaviour>(); }

  // Plays a press at from and a single drag step to from + delta. The control is expected to move
  // by the whole delta although the drag begins 4 pixels away on both axes: motion counts from
  // pressPosition, not from where the drag was recognised.
  static void DragBy(game::MouseDragBehaviour& drag, Vec2 from, Vec2 delta) {
    engine::PointerEventData event;
    event.pressPosition = from;
    event.position = from + Vec2{4, 4};  // the drag is recognised a few pixels on
    drag.OnBeginDrag(event);
    event.position = from + delta;
    drag.OnDrag(event);
  }

  engine::Engine engine;
  engine::GameObject* screen = nullptr;
};

TEST_F(MouseDragTest, ADragThatWouldCrossAnEdgeLeavesTheControlWhereItWasAndTheRefusedMotionIsNotMadeUp) {
  engine::GameObject& fire = Control("FireBtn");
  game::MouseDragBehaviour& drag = Drag(fire);
  DragBy(drag, {640, 360}, {100, -40});
  EXPECT_EQ(Rect(fire).anchoredPosition, (Vec2{100, -40}));

  // The right edge would reach 1290: refused.
  engine::PointerEventData event;
  // DragBy left the pointer at 740, 320, so this step asks for 500 more: 640 + 100 + 500 + 50 =
  // 1290, past the width of 1280.
  event.position = {740 + 500, 320};
  drag.OnDrag(event);
  EXPECT_EQ(Rect(fire).anchoredPosition, (Vec2{100, -40}));
  // Back by 50 from where the pointer is now: the control moves by those 50 only.
  event.position = {740 + 450, 320};
  // The refused step still moved the remembered pointer to 1240, so this one is 1190 - 1240 = -50
  // and x goes from 100 to 50. Measured from the last accepted pointer, 740, it would be +450 and
  // put the control at 550.
  drag.OnDrag(event);
  EXPECT_EQ(Rect(fire).anchoredPosition, (Vec2{50, -40}));
}

TEST_F(MouseDragTest, ACornerAtXZeroIsOnTheScreenAndOneAtTheScreenWidthIsNot) {
  struct Case {
    float x;
    float y;
    bool inside;
  };
  // 50 is half the control: -590 puts its left edge at x = 0, 590 its right edge at x = 1280; the same for y.
  game::MouseDragBehaviour& judge = Drag(Control("FireBtn"));
  // The screen's centre is 640, 360, so y = -310 puts the bottom edge at 360 - 310 - 50 = 0 and y
  // = 310 puts the top edge at 720. Zero counts as inside, the full width or height as outside.
  for (const Case& c : {Case{-590, 0, true}, Case{590, 0, false}, Case{589, 0, true}, Case{0, -310, true},
                        Case{0, 310, false}, Case{-591, 0, false}}) {
    engine::GameObject* probe = nullptr;
    engine.Construct([&] {
      probe = &engine::CreateImage(*screen, "Probe", engine::UiPlace::At({0.5f, 0.5f}, {c.x, c.y}, {100, 100}))
                   .gameObject();
    });
    // The answer is about the rectangle passed in; judge's own control stays in the middle
    // throughout.
    EXPECT_EQ(judge.IsRectTransformInsideSreen(Rect(*probe)), c.inside) << c.x << ", " << c.y;
  }
}

TEST_F(MouseDragTest, ClosingTheScreenWritesSixKeysPerControlMovedOrNot) {
  engine::GameObject& fire = Control("FireBtn", {200, -100});
  fire.transform().SetLocalScale({1.5f, 1.5f, 1});
  Control("ReloadBtn", {-30, 40});
  // Hiding the parent is what triggers the save. Nothing was dragged, so both controls write the
  // position and scale they have at this moment.
  screen->SetActive(false);
  const auto& store = engine.store();
  EXPECT_EQ(store.GetFloat("FireBtnAnchoredPosX"), 200.0f);
  EXPECT_EQ(store.GetFloat("FireBtnAnchoredPosY"), -100.0f);
  EXPECT_EQ(store.GetFloat("FireBtnScaleX"), 1.5f);
  EXPECT_EQ(store.GetFloat("FireBtnScaleY"), 1.5f);
  EXPECT_EQ(store.GetFloat("FireBtnScaleZ"), 1.0f);
  for (const char* name : {"FireBtn", "ReloadBtn"}) {
    for (std::string_view suffix : game::kLayoutSuffixes)
      EXPECT_TRUE(store.HasKey(std::string(name) + std::string(suffix))) << name << suffix;
    // The fallback of -1 tells a stored 0 from a key that is missing.
    EXPECT_EQ(store.GetFloat(std::string(name) + "AnchoredPosZ", -1), 0.0f);
  }
  // Two controls times six suffixes.
  EXPECT_EQ(store.Entries().size(), 12u);  // and nothing else
}

TEST_F(MouseDragTest, TwoControlsOfOneNameShareARecordAndANeverSavedControlKeepsTheScenesLayout) {
  engine::GameObject* readers[2] = {};
  engine::GameObject* unsaved = nullptr;
  auto build = [&] {
    engine.Construct([&] {
      for (int i = 0; i < 2; ++i) {
        // Both readers are built at -140, 150 with scale 1, so ending at -400, 220 and 0.8 can
        // only come from the shared record.
        readers[i] =
            &engine::CreateImage(*screen, "FireBtn", engine::UiPlace::At({1, 0}, {-140, 150}, {150, 150})).gameObject();
        readers[i]->AddComponent<game::GetButtonPositions>();
      }
      unsaved =
          &engine::CreateImage(*screen, "ReloadBtn", engine::UiPlace::At({1, 0}, {-300, 90}, {110, 80})).gameObject();
      unsaved->AddComponent<game::GetButtonPositions>();
    });
  };
  engine.store().SetFloat("FireBtnAnchoredPosX", -400);
  engine.store().SetFloat("FireBtnAnchoredPosY", 220);
  engine.store().SetFloat("FireBtnScaleX", 0.8f);
  engine.store().SetFloat("FireBtnScaleY", 0.8f);
  engine.store().SetFloat("FireBtnScaleZ", 1);
  // Runs after the store is filled; readers built earlier would have found no record to take up.
  build();
  for (engine::GameObject* reader : readers) {
    EXPECT_EQ(Rect(*reader).anchoredPosition, (Vec2{-400, 220}));
    EXPECT_EQ(reader->transform().localScale(), (engine::Vec3{0.8f, 0.8f, 1}));
  }
  // Nothing saved for it: where the scene put it, at its own size, not collapsed to nothing at its anchors.
  EXPECT_EQ(Rect(*unsaved).anchoredPosition, (Vec2{-300, 90}));
  EXPECT_EQ(unsaved->transform().localScale(), engine::Vec3::One());
}

TEST_F(MouseDragTest, ALayoutSavedInAWiderWindowComesBackOntoTheScreenAndCanBeDraggedAgain) {
  engine.store().SetFloat("FireBtnAnchoredPosX", -900);  // its left edge would be at -310
  engine.store().SetFloat("FireBtnAnchoredPosY", 0);
  engine::GameObject& fire = Control("FireBtn");
  // The saved position is moved right by the 310 that stick out, from -900 to -590, which puts the
  // left edge at exactly 0; y is kept.
  EXPECT_EQ(Rect(fire).anchoredPosition, (Vec2{-590, 0}));
  game::MouseDragBehaviour& drag = Drag(fire);
  EXPECT_TRUE(drag.IsRectTransformInsideSreen(Rect(fire)));
  // The press is at the corrected control's centre, 640 - 590 = 50. From the saved -900 the same
  // drag would reach only -870, still off the screen, and would be refused.
  DragBy(drag, {50, 360}, {30, 0});
  EXPECT_EQ(Rect(fire).anchoredPosition, (Vec2{-560, 0}));
}

TEST(HudLayoutPlaces, TheEditorPlacesEachControlWhereTheMatchDoes) {
  engine::Engine engine;
  ASSERT_TRUE(scenes::RegisterGameScenes(engine));
  ASSERT_TRUE(engine.LoadSceneNow("GamePlay"));
  engine::GameObject* hud = engine.Find("Canvas/HUD");
  ASSERT_TRUE(hud);
  for (const scenes::HudControlPlace& control : scenes::HudControlPlaces()) {
    engine::GameObject* found = nullptr;
    engine.ForEachObject([&](engine::GameObject& o) {
      // The name alone does not decide: the object must also carry GetButtonPositions, the
      // component that takes up a saved layout. The first such object is compared.
      if (!found && o.name() == control.name && o.GetComponent<game::GetButtonPositions>()) found = &o;
    });
    ASSERT_TRUE(found) << control.name;
    const engine::RectTransform& rect = *found->GetComponent<engine::RectTransform>();
    // A saved record holds position and scale but no anchor, so a position means the same spot in
    // both scenes only while their anchors agree.
    EXPECT_EQ(rect.anchorMin, control.place.anchor) << control.name;
    EXPECT_EQ(rect.anchoredPosition, control.place.position) << control.name;
    EXPECT_EQ(rect.sizeDelta, control.place.size) << control.name;
  }
}

TEST(HudLayoutPlaces, TheAimAndGetOutControlsAreDraggedSavedAndReadBackInAMatch) {
  engine::Engine engine;
  ASSERT_TRUE(scenes::RegisterGameScenes(engine));
  engine.store().SetInt("Start", 1);
  ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
  engine.RunFrames(2);
  engine::GameObject* screen = engine.FindIncludingInactive("Canvas/ControlsLayout");
  ASSERT_TRUE(screen);
  screen->SetActive(true);
  engine.RunFrames(1);  // laid out
  // Calls the handlers directly, so the pointer need not lie over the control and only delta
  // matters. Find skips controls of a hidden set, so the path also shows that the right set is
  // open.
  auto drag = [&](const std::string& path, Vec2 delta) {
    engine::GameObject* control = engine.Find(path);
    ASSERT_TRUE(control) << path << " is not shown";
    auto& behaviour = *control->GetComponent<game::MouseDragBehaviour>();
    engine::PointerEventData event;
    event.pressPosition = event.position = {640, 360};
    behaviour.OnBeginDrag(event);
    event.position = event.position + delta;
    behaviour.OnDrag(event);
  };
  // The editor opens on foot; the car's Get Out is on the other set, where it does not hide the fire control.
  EXPECT_FALSE(engine.Find("Canvas/ControlsLayout/CarControls"));
  // AimBtn moves from -300, 310 to -500, 410. The store check below covers x; y is confirmed in
  // the match.
  drag("Canvas/ControlsLayout/Controls/AimBtn", {-200, 100});
  screen->GetComponent<game::LayoutEditor>()->SwitchControls();
  engine.RunFrames(1);
  EXPECT_FALSE(engine.Find("Canvas/ControlsLayout/Controls"));
  EXPECT_FLOAT_EQ(engine.store().GetFloat("AimBtnAnchoredPosX"), -500);  // saved as its set hid
  // ExitCarBtn starts at -140, 150, which gives -240, 350.
  drag("Canvas/ControlsLayout/CarControls/ExitCarBtn", {-100, 200});
  screen->SetActive(false);
  EXPECT_FLOAT_EQ(engine.store().GetFloat("ExitCarBtnAnchoredPosX"), -240);
  EXPECT_FLOAT_EQ(engine.store().GetFloat("ExitCarBtnAnchoredPosY"), 350);

  engine.store().SetString("SelectedMode", "FreeMode");
  ASSERT_TRUE(engine.LoadSceneNow("GamePlay"));
  engine.RunFrames(1);
  engine::GameObject* aim = engine.Find("Canvas/HUD/Controls/AimBtn");
  ASSERT_TRUE(aim);
  EXPECT_EQ(aim->GetComponent<engine::RectTransform>()->anchoredPosition, (Vec2{-500, 410}));
  // The car's controls show as the player gets in.
  engine::GameObject* car = engine.FindIncludingInactive("Canvas/HUD/CarControls");
  ASSERT_TRUE(car);
  car->SetActive(true);
  engine::GameObject* getOut = engine.Find("Canvas/HUD/CarControls/ExitCarBtn");
  ASSERT_TRUE(getOut);
  EXPECT_EQ(getOut->GetComponent<engine::RectTransform>()->anchoredPosition, (Vec2{-240, 350}));
}

}  // namespace
