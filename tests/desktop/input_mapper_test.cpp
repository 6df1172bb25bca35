// The desktop input mapping on the real gameplay scene: keys press the on-screen controls that are shown,
// the mouse clicks UI widgets or, on the open view, captures the pointer for look and fire.
#include "app/desktop/InputMapper.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "packages/fps/GunScope.h"
#include "packages/fps/Weapon.h"
#include "packages/fps/WeaponSet.h"
#include "scenes/GameScenes.h"

namespace {

// Puts each test into a career hunt with the briefing dismissed, so the HUD can be pressed and a
// click on the open view can capture the pointer. Tests that need another state load the scene
// again.
class InputMapperTest : public ::testing::Test {
 protected:
  InputMapperTest() {
    std::string error;
    EXPECT_TRUE(scenes::RegisterGameScenes(engine, &error)) << error;
    engine.store().SetString("SelectedMode", "CareerMode");
    EXPECT_TRUE(engine.LoadSceneNow("GamePlay"));
    engine.RunFrames(1);
    // The briefing waits for OK.
    if (engine::GameObject* ok = engine.Find("Canvas/MessagePanel/OKBtn")) ok->GetComponent<engine::Button>()->Click();
    // Besides letting the click on OK take effect, this tells the mapper the window size before a
    // test sends it mouse events.
    Frame();
  }

  // BeginFrame comes first because it hands the collected input to the engine; the engine's frame
  // then acts on it. The size must match the 720 used to flip y in WindowPoint.
  void Frame() {
    input.BeginFrame(1280, 720);
    engine.RunFrames(1);
  }

  /// Window coordinates (origin top-left) of the middle of a UI object.
  engine::Vec2 WindowPoint(const std::string& path) {
    engine::GameObject* object = engine.Find(path);
    EXPECT_NE(object, nullptr) << path;
    engine::Vec2 centre = object->GetComponent<engine::RectTransform>()->ScreenRect().center();
    // Screen rectangles count y from the bottom and window events from the top, so a centre at 680
    // becomes 40.
    return {centre.x, 720 - centre.y};
  }

  // Returns an index into counters, 0 for the first call, and counts clicks from now on. Hidden
  // controls are accepted too, so a test can show that they are not pressed. The listener shares
  // ownership of its counter, because counters is destroyed before the engine that holds the
  // listener.
  int ClicksOn(const std::string& path) {
    engine::GameObject* object = engine.FindIncludingInactive(path);
    EXPECT_NE(object, nullptr) << path;
    auto counter = std::make_shared<int>(0);
    object->GetComponent<engine::Button>()->AddListener([counter] { ++*counter; });
    counters.push_back(counter);
    return static_cast<int>(counters.size()) - 1;
  }

  engine::Engine engine;
  // Must stay below engine: members are built in the order of declaration, and the mapper is built
  // from the engine.
  desktop::InputMapper input{engine};
  std::vector<std::shared_ptr<int>> counters;
};

TEST_F(InputMapperTest, TheBriefingKeepsThePointerFreeForItsOkButton) {
  // The fixture has already dismissed its briefing, so the scene is loaded afresh to bring it
  // back.
  ASSERT_TRUE(engine.LoadSceneNow("GamePlay"));
  engine.RunFrames(2);
  ASSERT_TRUE(engine.Find("Canvas/MessagePanel"));
  ASSERT_GT(engine.time().timeScale, 0.0) << "the game runs behind the briefing";
  input.MouseButtonChanged(desktop::MouseButton::Left, true, 40, 400);
  input.MouseButtonChanged(desktop::MouseButton::Left, false, 40, 400);
  Frame();
  EXPECT_FALSE(input.captured()) << "a click beside the briefing does not take the pointer away";
  const engine::Vec2 ok = WindowPoint("Canvas/MessagePanel/OKBtn");
  input.MouseButtonChanged(desktop::MouseButton::Left, true, ok.x, ok.y);
  input.MouseButtonChanged(desktop::MouseButton::Left, false, ok.x, ok.y);
  Frame();
  EXPECT_FALSE(engine.Find("Canvas/MessagePanel"));
  // The mapper's BeginFrame runs before the engine's frame, so a change made during one Frame is
  // there for it to see in the next.
  Frame();
  input.MouseButtonChanged(desktop::MouseButton::Left, true, 40, 400);
  // No frame runs between the press and this check: capture happens in the button event itself.
  EXPECT_TRUE(input.captured()) << "with the briefing gone the view takes the pointer";
}

TEST_F(InputMapperTest, KeysPressOnlyTheControlsThatAreShown) {
  ASSERT_EQ(engine.time().timeScale, 1.0);
  const int reload = ClicksOn("Canvas/HUD/Controls/ReloadBtn");
  const int grenade = ClicksOn("Canvas/HUD/Controls/GrenadeBtn");
  // Find passes over inactive objects, so this tells whether the grenade control is on screen; the
  // count expected below follows from it.
  const bool grenadeShown = engine.Find("Canvas/HUD/Controls/GrenadeBtn") != nullptr;
  input.KeyDown("R", false);
  input.KeyDown("R", true);  // a key held down repeats; the control is pressed once
  input.KeyDown("G", false);
  // The counts are read without running a frame, so a key must click its control at once.
  EXPECT_EQ(*counters[reload], 1);
  EXPECT_EQ(*counters[grenade], grenadeShown ? 1 : 0);
  EXPECT_FALSE(input.PressControl("NoSuchControl"));

  // Esc presses the pause control, and again the resume button of the pause panel.
  input.KeyDown("Escape", false);
  Frame();
  EXPECT_EQ(engine.time().timeScale, 0.0);
  input.KeyUp("Escape");
  // The release above makes this a fresh press. Frames keep running at a time scale of 0, which
  // lets the resume button work while the game is paused.
  input.KeyDown("Escape", false);
  Frame();
  EXPECT_EQ(engine.time().timeScale, 1.0);
}

TEST_F(InputMapperTest, AClickOnAControlReachesItWithTheScreenOriginAtTheBottom) {
  const engine::Vec2 pause = WindowPoint("Canvas/HUD/PauseBtn");
  input.MouseButtonChanged(desktop::MouseButton::Left, true, pause.x, pause.y);
  // Press and release both arrive before a single frame, so the click must not be lost for being
  // short. Were y not flipped, it would land at the mirrored height and miss the button.
  input.MouseButtonChanged(desktop::MouseButton::Left, false, pause.x, pause.y);
  Frame();
  EXPECT_FALSE(input.captured());
  EXPECT_EQ(engine.time().timeScale, 0.0);
  EXPECT_TRUE(engine.Find("Canvas/PausePanel"));
}

TEST_F(InputMapperTest, TheOpenViewCapturesThePointerForLookAndFire) {
  const int fire = ClicksOn("Canvas/HUD/Controls/FireBtn");
  input.MouseButtonChanged(desktop::MouseButton::Left, true, 640, 300);
  input.MouseButtonChanged(desktop::MouseButton::Left, false, 640, 300);
  EXPECT_TRUE(input.captured());
  EXPECT_EQ(*counters[fire], 0) << "the capturing click does not fire";

  // The last two arguments are the movement, 10 to the right and 20 down in window pixels. The
  // look axis points up, so the second one comes out negative.
  input.MouseMotion(0, 0, 10, 20);
  // Called without the engine's frame so that the axes can be read just as that frame would find
  // them.
  input.BeginFrame(1280, 720);
  EXPECT_GT(engine.input().GetAxis("Mouse X"), 0);
  EXPECT_LT(engine.input().GetAxis("Mouse Y"), 0) << "moving the mouse down looks down";
  engine.RunFrames(1);
  input.BeginFrame(1280, 720);
  EXPECT_EQ(engine.input().GetAxis("Mouse X"), 0) << "motion counts once";

  input.MouseButtonChanged(desktop::MouseButton::Left, true, 640, 300);
  // One press is sent and no release, so the three clicks come from the mapper repeating the
  // control in each frame.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(*counters[fire], 3) << "held fire presses every frame; the gun paces its shots";
  input.MouseButtonChanged(desktop::MouseButton::Left, false, 640, 300);
  Frame();
  EXPECT_EQ(*counters[fire], 3);

  // A click quicker than a frame still fires, once.
  input.MouseButtonChanged(desktop::MouseButton::Left, true, 640, 300);
  input.MouseButtonChanged(desktop::MouseButton::Left, false, 640, 300);
  Frame();
  // The second frame shows that the quick click is not repeated: the count goes from 3 to 4 and
  // stays there.
  Frame();
  EXPECT_EQ(*counters[fire], 4);

  input.KeyDown("Escape", false);
  EXPECT_FALSE(input.captured());
}

TEST_F(InputMapperTest, AimingNarrowsTheViewByTheGunsZoomUntilReleased) {
  input.MouseButtonChanged(desktop::MouseButton::Left, true, 640, 300);
  input.MouseButtonChanged(desktop::MouseButton::Left, false, 640, 300);
  engine::Camera* camera = engine::Camera::Main(engine);
  ASSERT_NE(camera, nullptr);
  auto* scope = engine.FindObjectOfType<fps::GunScope>();
  ASSERT_NE(scope, nullptr);
  // Read before aiming, as the unzoomed angle is the base for every expectation below.
  const float fov = camera->fieldOfView;
  // The sniper's scope: the wheel steps through its magnifications.
  fps::WeaponSet& weapons = *engine.FindObjectOfType<fps::WeaponSet>();
  ASSERT_TRUE(weapons.SelectWeapon(5));
  const std::vector<float> steps = weapons.CurrentWeapon()->zoomSteps;
  // The test needs a first magnification and one more for the wheel to step to.
  ASSERT_GE(steps.size(), 2u);
  input.MouseButtonChanged(desktop::MouseButton::Right, true, 640, 300);
  EXPECT_TRUE(scope->aiming);
  EXPECT_FLOAT_EQ(camera->fieldOfView, fps::GunScope::ZoomedFieldOfView(fov, steps.front()));
  input.MouseWheel(1);
  // The second step is applied to the original angle and not to the already narrowed one, so
  // magnifications do not multiply.
  EXPECT_FLOAT_EQ(camera->fieldOfView, fps::GunScope::ZoomedFieldOfView(fov, steps[1]));
  input.MouseButtonChanged(desktop::MouseButton::Right, false, 640, 300);
  EXPECT_FLOAT_EQ(camera->fieldOfView, fov);
  // Pausing hands the pointer back and ends the aim.
  input.MouseButtonChanged(desktop::MouseButton::Right, true, 640, 300);
  // The right button is still down here, so the aim has to end through the pause and not through a
  // release.
  input.KeyDown("Escape", false);
  EXPECT_FALSE(scope->aiming);
  EXPECT_FLOAT_EQ(camera->fieldOfView, fov);
}

TEST_F(InputMapperTest, EEntersTheCarWhenItsControlShowsAndLeavesItAgain) {
  // The briefing of the first test is gone; a free hunt has a car a second in.
  engine.store().SetString("SelectedMode", "FreeMode");
  // Far longer than the test plays, so the hunt cannot run out while the car is being driven.
  engine.store().SetFloat("SelectedTime", 600);
  engine.store().SetInt("SelectedCar", 0);
  ASSERT_TRUE(engine.LoadSceneNow("GamePlay"));
  // Runs just past the first second, after which the car is there.
  engine.RunSeconds(1.1);
  engine::GameObject* car = engine.Find("Cars/Car0");
  ASSERT_NE(car, nullptr);
  engine::GameObject* player = engine.Find("Player");
  ASSERT_NE(player, nullptr);

  input.KeyDown("E", false);
  input.KeyUp("E");
  Frame();
  EXPECT_TRUE(engine.Find("Player")) << "far from the car, E does nothing";

  player->transform().SetPosition(car->transform().position() + engine::Vec3{1, 0, 0});
  // The player was moved directly, so a few frames pass before the enter button is expected to
  // show.
  for (int i = 0; i < 3; ++i) Frame();
  ASSERT_TRUE(engine.Find("Canvas/HUD/SitInButton"));
  // Mouse look on foot (a click on the open view), then E: the car's controls take the pointer.
  input.MouseButtonChanged(desktop::MouseButton::Left, true, 640, 300);
  input.MouseButtonChanged(desktop::MouseButton::Left, false, 640, 300);
  ASSERT_TRUE(input.captured());
  input.KeyDown("E", false);
  input.KeyUp("E");
  Frame();
  EXPECT_FALSE(engine.Find("Player"));
  // The scene can change after the mapper's turn in the frame above, so the pointer is checked one
  // frame later.
  Frame();
  EXPECT_FALSE(input.captured()) << "the car's controls are clicked with the pointer";
  EXPECT_TRUE(engine.Find("Canvas/HUD/CarControls/ExitCarBtn"));

  // WASD drives: the car moves off.
  const engine::Vec3 before = car->transform().position();
  input.KeyDown("W", false);
  // A single key press drives for all 120 frames, since the key counts as held until KeyUp.
  for (int i = 0; i < 120; ++i) Frame();
  input.KeyUp("W");
  EXPECT_GT(engine::Distance(car->transform().position(), before), 3.0f);

  input.KeyDown("E", false);
  input.KeyUp("E");
  Frame();
  EXPECT_TRUE(engine.Find("Player")) << "E again gets out";
  // Entered during mouse look, left the same way: the look goes on without another click.
  Frame();
  // The mapper has to remember that the pointer was captured when the player got in, as no click
  // was sent since.
  EXPECT_TRUE(input.captured());
}

TEST_F(InputMapperTest, MovementKeysSetTheAxesAndLosingFocusReleasesThem) {
  struct Case {
    std::vector<std::string> keys;
    float horizontal, vertical;
  };
  // Opposite keys cancel: W and S together leave the vertical axis at 0 while D still gives 1.
  for (const Case& c : std::vector<Case>{{{"W"}, 0, 1}, {{"S", "A"}, -1, -1}, {{"W", "S", "D"}, 1, 0}}) {
    for (const auto& key : c.keys) input.KeyDown(key, false);
    Frame();
    EXPECT_EQ(engine.input().GetAxis("Horizontal"), c.horizontal);
    EXPECT_EQ(engine.input().GetAxis("Vertical"), c.vertical);
    // Stands in for the key releases, which this test never sends. Each case depends on it: with W
    // still down from the first, S in the second would give 0 instead of -1.
    input.FocusLost();
    Frame();
    EXPECT_EQ(engine.input().GetAxis("Vertical"), 0);
    EXPECT_FALSE(engine.input().GetKey("W"));
  }
}

}  // namespace

namespace {

TEST_F(InputMapperTest, AFingerPressesAControlWithoutCapturingThePointer) {
  const engine::Vec2 pause = WindowPoint("Canvas/HUD/PauseBtn");
  // The id 7 ties the press to its release. The coordinates are window ones, as for the mouse.
  input.Finger(static_cast<int>(engine::PointerAction::Down), 7, pause.x, pause.y);
  input.Finger(static_cast<int>(engine::PointerAction::Up), 7, pause.x, pause.y);
  Frame();
  EXPECT_FALSE(input.captured());
  EXPECT_EQ(engine.time().timeScale, 0.0);
}

TEST(FingerDragTest, TwoFingersDragTwoControlsOfTheLayoutEditorAtOnce) {
  engine::Engine engine;
  desktop::InputMapper input{engine};
  ASSERT_TRUE(scenes::RegisterGameScenes(engine));
  engine.store().SetInt("Start", 1);
  ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
  engine.RunFrames(1);
  engine::GameObject* editor = engine.FindIncludingInactive("Canvas/ControlsLayout");
  ASSERT_TRUE(editor);
  // The editor starts hidden. It is shown and given a frame before the rectangles of its controls
  // are read.
  editor->SetActive(true);
  engine.RunFrames(1);
  struct Finger {
    const char* control;
    long long id;
    engine::Vec2 delta;  // window pixels, y down
    engine::Vec2 moved;  // anchored position change, y up
  };
  const Finger fingers[] = {{"Canvas/ControlsLayout/Controls/FireBtn", 3, {-200, -60}, {-200, 60}},
                            {"Canvas/ControlsLayout/Controls/PauseBtn", 9, {-300, 100}, {-300, -100}}};
  engine::Vec2 start[2], before[2];
  for (int i = 0; i < 2; ++i) {
    auto* rect = engine.Find(fingers[i].control)->GetComponent<engine::RectTransform>();
    const engine::Vec2 centre = rect->ScreenRect().center();
    start[i] = {centre.x, 720 - centre.y};
    before[i] = rect->anchoredPosition;
    input.Finger(static_cast<int>(engine::PointerAction::Down), fingers[i].id, start[i].x, start[i].y);
  }
  for (int step = 1; step <= 4; ++step) {
    for (int i = 0; i < 2; ++i) {
      // Each position is worked out from the start and not from the last step, so step 4 lands
      // exactly on the full delta. At step 1 the first finger has moved by (-50, -15). Both
      // fingers move within the same frame, so the drags must be told apart by id.
      const engine::Vec2 at = start[i] + fingers[i].delta * (static_cast<float>(step) / 4);
      input.Finger(static_cast<int>(engine::PointerAction::Move), fingers[i].id, at.x, at.y);
    }
    input.BeginFrame(1280, 720);
    engine.RunFrames(1);
  }
  for (int i = 0; i < 2; ++i) {
    const engine::Vec2 end = start[i] + fingers[i].delta;
    // The release is at the point of the last move, so it adds no movement of its own.
    input.Finger(static_cast<int>(engine::PointerAction::Up), fingers[i].id, end.x, end.y);
  }
  input.BeginFrame(1280, 720);
  engine.RunFrames(1);
  for (int i = 0; i < 2; ++i) {
    auto* rect = engine.Find(fingers[i].control)->GetComponent<engine::RectTransform>();
    // One window pixel moves the control by one unit, with y reversed: a drag of (-200, -60)
    // shifts it by (-200, 60).
    EXPECT_EQ(rect->anchoredPosition, before[i] + fingers[i].moved) << fingers[i].control;
  }
}

}  // namespace
