// The UI: canvas scaling, rectangle layout on the screen, raycast order, clicks, drags, sliders, fill
// amounts, animations and taps by object.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"

using namespace engine;

namespace {

/// A target for bindings by name.
class Counter : public Component {
  // StaticOperations, defined below the class, has no other declaration here, so it is this macro
  // that declares it.
  HG_COMPONENT(Counter)

 public:
  void Hit() { ++hits; }
  void SetLevel(float value) {
    level = value;
    ++levelCalls;
  }
  int hits = 0;
  float level = 0;
  // Counted apart from the level, so that a repeated call with the same value still shows.
  int levelCalls = 0;
};

// Connects the names used in bindings with the methods they run. The tests bind "Hit" and
// "SetLevel" as plain strings, so renaming an entry here has to be carried into them. The table is
// built on first use.
const OpTable& Counter::StaticOperations() {
  static const OpTable table = MakeOps<Counter>({{"Hit", &Counter::Hit}, {"SetLevel", &Counter::SetLevel}});
  return table;
}

/// Writes down every pointer event it gets, with positions.
class PointerProbe : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
 public:
  // The journal belongs to the test body, while the probe lives in the fixture's engine and
  // outlasts it. Nothing may therefore be noted once the test body has ended.
  explicit PointerProbe(std::vector<std::string>& journal) : journal_(journal) {}
  void OnPointerDown(const PointerEventData& e) override { Note("Down", e); }
  void OnPointerUp(const PointerEventData& e) override { Note("Up", e); }
  void OnPointerClick(const PointerEventData& e) override { Note("Click", e); }
  void OnBeginDrag(const PointerEventData& e) override { Note("BeginDrag", e); }
  void OnDrag(const PointerEventData& e) override { Note("Drag", e); }
  void OnEndDrag(const PointerEventData& e) override { Note("EndDrag", e); }

 private:
  // Writes one line per event, with coordinates rounded to whole pixels so that tests can compare
  // exact strings, such as "Drag at 130,90 moved 20,-10 from 100,100".
  void Note(const char* what, const PointerEventData& e) {
    auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    journal_.push_back(std::string(what) + " at " + n(e.position.x) + "," + n(e.position.y) + " moved " + n(e.delta.x) +
                       "," + n(e.delta.y) + " from " + n(e.pressPosition.x) + "," + n(e.pressPosition.y));
  }
  std::vector<std::string>& journal_;
};

// Allows a thousandth of a pixel in x and y for float rounding. The z is held to exactly zero
// whatever the expected vector says, because the layout is flat.
void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_EQ(actual.z, 0.0f) << what;
}

class UiTest : public ::testing::Test {
 protected:
  // The scene has to be registered and loaded first, because the tests build their objects in the
  // active scene. Recording is switched on here so that they can search the log later.
  UiTest() {
    engine.AddScene({"Empty", [](Scene&) {}});
    engine.LoadSceneNow("Empty");
    engine.log().SetRecording(true);
  }

  // Changes the device's size without running a frame. Layout queries answer for the new size at
  // once, while Transforms catch up when a frame runs.
  void SetScreen(int width, int height) {
    engine.device().screen.width = width;
    engine.device().screen.height = height;
  }
  // The layout is designed for 1280x720. Tests that set no screen size count on one layout unit
  // being one pixel, so their pointer positions can be read straight off the layout.
  GameObject& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    return CreateCanvas(engine.activeScene(), name, {1280, 720}, sortingOrder);
  }
  // The event waits in the input queue and has no effect until a frame runs. That lets a test put
  // a whole gesture into a single frame.
  void Queue(PointerAction action, Vec2 at, int id = 0) { engine.input().QueuePointer({action, at, id}); }
  // Press and release are handled in the same frame, in the order they were queued.
  void TapAt(Vec2 at, int id = 0) {
    Queue(PointerAction::Down, at, id);
    Queue(PointerAction::Up, at, id);
    engine.RunFrames(1);
  }
  // The object must have a RectTransform, since the pointer is used unchecked. The result is in
  // screen pixels and can be passed to Queue as it is.
  static Vec2 Centre(GameObject& object) { return object.GetComponent<RectTransform>()->ScreenRect().center(); }

  Engine engine;
};

// ---------------------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------------------

struct ScaleCase {
  int width, height;
  // 0 follows the width, 1 follows the height, and a value between them blends the two ratios.
  float match;
  float factor;
};

TEST_F(UiTest, CanvasScalesToTheScreenAndCoversIt) {
  // At 2560x720 the width ratio is 2 and the height ratio 1. Half way gives the square root of 2,
  // about 1.414, and not 1.5: the blend is made on the powers, 2^0.5 times 1^0.5.
  const ScaleCase cases[] = {
      {1280, 720, 0.5f, 1.0f}, {2560, 1440, 0.5f, 2.0f},           {1920, 1080, 0.0f, 1.5f}, {2560, 720, 0.0f, 2.0f},
      {2560, 720, 1.0f, 1.0f}, {2560, 720, 0.5f, std::sqrt(2.0f)}, {1280, 1440, 1.0f, 2.0f},
  };
  GameObject* canvasObject = nullptr;
  RectTransform* fill = nullptr;
  engine.Construct([&] {
    canvasObject = &MakeCanvas();
    fill = CreateUiObject(*canvasObject, "Fill", UiPlace::Stretch()).GetComponent<RectTransform>();
  });
  Canvas& canvas = *canvasObject->GetComponent<Canvas>();
  // One canvas goes through the whole table without a frame being run, so the factor must follow
  // the present screen and match value and not a cached result.
  for (const ScaleCase& c : cases) {
    std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " m=" + std::to_string(c.match);
    SetScreen(c.width, c.height);
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFactor(), c.factor, 1e-5f) << what;
    // The canvas size is in layout units, the pixels divided by the factor: 2560 pixels at a
    // factor of 2 are 1280 units.
    Vec2 units = canvas.size();
    EXPECT_NEAR(units.x, static_cast<float>(c.width) / c.factor, 1e-2f) << what;
    EXPECT_NEAR(units.y, static_cast<float>(c.height) / c.factor, 1e-2f) << what;
    EXPECT_NEAR(canvasObject->GetComponent<RectTransform>()->size().x, units.x, 1e-2f) << what;
    // The canvas and a rectangle stretched over it both cover exactly the screen.
    for (const RectTransform* rect : {canvasObject->GetComponent<RectTransform>(), fill}) {
      // The corners come in a fixed order, clockwise from the bottom-left, and the y axis points
      // up.
      Vec3 corners[4];
      rect->GetWorldCorners(corners);
      float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
      ExpectNear(corners[0], {0, 0, 0}, what + " bottom-left");
      ExpectNear(corners[1], {0, h, 0}, what + " top-left");
      ExpectNear(corners[2], {w, h, 0}, what + " top-right");
      ExpectNear(corners[3], {w, 0, 0}, what + " bottom-right");
    }
  }
}

TEST_F(UiTest, CanvasWithASizeThatIsNotPositiveFallsBackToOne) {
  GameObject* canvasObject = nullptr;
  engine.Construct([&] { canvasObject = &MakeCanvas(); });
  Canvas& canvas = *canvasObject->GetComponent<Canvas>();
  // A zero width would put a zero under the division, so the factor falls back to 1. The complaint
  // is looked for after a frame has run, not straight after the query.
  canvas.referenceResolution = {0, 720};
  EXPECT_EQ(canvas.ScaleFactor(), 1.0f);
  engine.RunFrames(1);
  EXPECT_TRUE(engine.log().Contains("reference resolution that is not positive"));
  canvas.referenceResolution = {1280, 720};
  // A screen of no size is handled the same way. Without the fallback the factor would be zero,
  // and dividing by it to get layout units would not give a finite size.
  SetScreen(0, 0);
  EXPECT_EQ(canvas.ScaleFactor(), 1.0f);
}

// One rectangle and where it must land. Anchors and pivot are fractions, position and size are
// layout units, and the expected corners are pixels.
struct CornerCase {
  const char* name;
  // The size is added to the span between the anchors. For the lower half the span is 1280x360
  // units, so a size of -40, -20 leaves 1240x340, which is 2480x680 pixels: from 40 to 2520 and
  // from 20 to 700.
  Vec2 anchorMin, anchorMax, pivot, position, size;
  Vec3 scale;
  bool inScaledParent;  // a parent at the centre, 200x200, local scale 2
  Vec3 corners[4];      // bottom-left, top-left, top-right, bottom-right, in screen pixels
};

TEST_F(UiTest, WorldCornersFollowAnchorsPivotAndScale) {
  // 2560x1440 for a 1280x720 layout: two pixels per layout unit; the canvas centre is (1280, 720).
  SetScreen(2560, 1440);
  // In the top-right case the anchor is at 1280, 720 units and the offset moves the pivot to 1270,
  // 700, or pixel 2540, 1400. The pivot is the rectangle's own top-right corner, so 400x200 pixels
  // extend left and down to 2140, 1200.
  const CornerCase cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 50},
       {1, 1, 1},
       false,
       {{1180, 670, 0}, {1180, 770, 0}, {1380, 770, 0}, {1380, 670, 0}}},
      {"top-right corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -20},
       {200, 100},
       {1, 1, 1},
       false,
       {{2140, 1200, 0}, {2140, 1400, 0}, {2540, 1400, 0}, {2540, 1200, 0}}},
      {"stretched over the lower half",
       {0, 0},
       {1, 0.5f},
       {0, 0},
       {20, 10},
       {-40, -20},
       {1, 1, 1},
       false,
       {{40, 20, 0}, {40, 700, 0}, {2520, 700, 0}, {2520, 20, 0}}},
      {"scaled about its pivot",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {0, 0},
       {100, 100},
       {2, 0.5f, 1},
       false,
       {{1280, 720, 0}, {1280, 820, 0}, {1680, 820, 0}, {1680, 720, 0}}},
      {"in a scaled parent",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 10},
       {20, 20},
       {1, 1, 1},
       true,
       {{920, 360, 0}, {920, 440, 0}, {1000, 440, 0}, {1000, 360, 0}}},
  };
  for (const CornerCase& c : cases) {
    RectTransform* rect = nullptr;
    engine.Construct([&] {
      GameObject& canvas = MakeCanvas(c.name);
      GameObject* parent = &canvas;
      if (c.inScaledParent) {
        // The parent covers 200 units times its scale of 2 times 2 pixels, 800 pixels in all, so
        // its bottom-left is at 880, 320. The child's offset of 10 becomes 40 pixels and its size
        // of 20 becomes 80, giving 920, 360 to 1000, 440.
        parent = &CreateUiObject(canvas, "Parent", UiPlace::At({0.5f, 0.5f}, {0, 0}, {200, 200}));
        parent->transform().SetLocalScale({2, 2, 1});
      }
      GameObject& object = CreateUiObject(*parent, "Rect", {c.anchorMin, c.anchorMax, c.position, c.size, c.pivot});
      // The scale works about the pivot. With the pivot at the bottom-left, that corner stays at
      // 1280, 720 while the width doubles and the height halves.
      object.transform().SetLocalScale(c.scale);
      rect = object.GetComponent<RectTransform>();
    });
    Vec3 corners[4];
    rect->GetWorldCorners(corners);
    for (int i = 0; i < 4; ++i)
      ExpectNear(corners[i], c.corners[i], std::string(c.name) + " corner " + std::to_string(i));
    // The Transform is kept in step: its world position is the pivot's screen point.
    ExpectNear(rect->transform().position(), rect->position(), std::string(c.name) + " transform");
    // The point half way between two opposite corners must be inside, and a point one pixel past
    // the right edge must be outside.
    EXPECT_TRUE(rect->Contains({(c.corners[0].x + c.corners[2].x) / 2, (c.corners[0].y + c.corners[2].y) / 2}))
        << c.name;
    EXPECT_FALSE(rect->Contains({c.corners[2].x + 1, c.corners[2].y})) << c.name;
  }
}

TEST_F(UiTest, SetPositionMovesEveryCornerByTheDelta) {
  SetScreen(1920, 1080);  // 1.5 pixels per unit
  RectTransform* rect = nullptr;
  GameObject* canvas = nullptr;
  engine.Construct([&] {
    canvas = &MakeCanvas();
    GameObject& panel = CreateUiObject(*canvas, "Panel", UiPlace::At({0, 1}, {300, -200}, {400, 300}));
    // The uneven scale makes the conversion matter. A move of 37 pixels in x is 37 / 1.5 / 1.25,
    // about 19.73 panel units, and one of -12.5 in y is -12.5 / 1.5 / 0.8, about -10.42.
    panel.transform().SetLocalScale({1.25f, 0.8f, 1});
    rect = CreateUiObject(panel, "Control", {{1, 0}, {1, 0}, {-30, 40}, {120, 60}, {0.25f, 0.75f}})
               .GetComponent<RectTransform>();
  });
  Vec3 before[4];
  rect->GetWorldCorners(before);
  const Vec3 deltas[] = {{37, -12.5f, 0}, {-400, 250, 0}, {0.5f, 0.25f, 0}};
  for (const Vec3& delta : deltas) {
    // Read again for each delta, because the moves add up and every step is measured from where
    // the last one ended.
    rect->GetWorldCorners(before);
    Vec3 target = rect->position() + delta;
    rect->SetPosition(target);
    ExpectNear(rect->position(), target, "pivot");
    // SetPosition updates the Transform at once, without waiting for a frame.
    ExpectNear(rect->transform().position(), target, "transform");
    Vec3 after[4];
    rect->GetWorldCorners(after);
    for (int i = 0; i < 4; ++i) ExpectNear(after[i], before[i] + delta, "corner " + std::to_string(i));
  }

  // The canvas root covers the screen and refuses to move.
  canvas->GetComponent<RectTransform>()->SetPosition({10, 10, 0});
  EXPECT_TRUE(engine.log().Contains("canvas root"));
  // The centre of a 1920x1080 screen, so the refused move left the root where it was.
  ExpectNear(canvas->GetComponent<RectTransform>()->position(), {960, 540, 0}, "canvas");
}

TEST_F(UiTest, TransformStaysInStepBothWays) {
  RectTransform* rect = nullptr;
  GameObject* canvas = nullptr;
  engine.Construct([&] {
    canvas = &MakeCanvas();
    GameObject& panel = CreateUiObject(*canvas, "Panel", UiPlace::At({0.5f, 0.5f}, {100, 0}, {400, 300}));
    rect = CreateUiObject(panel, "Control", UiPlace::At({0, 0}, {50, 50}, {80, 40})).GetComponent<RectTransform>();
  });
  // The canvas centre is 640, 360. The panel's centre is 100 to the right of it and its
  // bottom-left corner 200 left and 150 down from there, and the control sits 50, 50 in from that
  // corner: 590, 260.
  ExpectNear(rect->transform().position(), {640 + 100 - 200 + 50, 360 - 150 + 50, 0}, "after building");

  // The screen grows: the layout scales and the Transform follows at the next LateUpdate.
  SetScreen(2560, 1440);
  engine.RunFrames(1);
  // Distances from the screen's centre double with the factor, so the control is at 1180, 520.
  ExpectNear(rect->position(), {1280 + 2 * (100 - 200 + 50), 720 + 2 * (-150 + 50), 0}, "bigger screen");
  ExpectNear(rect->transform().position(), rect->position(), "transform on the bigger screen");

  // A move made through the Transform is taken over into the layout.
  rect->transform().SetPosition({1000, 500, 0});
  engine.RunFrames(1);
  ExpectNear(rect->position(), {1000, 500, 0}, "moved through the Transform");
  SetScreen(1280, 720);
  engine.RunFrames(1);
  // The move was stored in layout units and not in pixels. At a factor of 2 the control was 80
  // pixels left of the panel's corner and 80 above it, or 40 units each way; at a factor of 1 that
  // puts it at 500, 250.
  ExpectNear(rect->position(), {500, 250, 0}, "and it scales with the layout afterwards");

  // Moved to another parent keeping its place on the screen: the layout keeps it there too.
  rect->gameObject().SetParent(canvas, true);
  engine.RunFrames(1);
  ExpectNear(rect->position(), {500, 250, 0}, "re-parented");
  // The frame must have picked up the new parent, or the control would go on being laid out
  // against the panel.
  EXPECT_EQ(rect->parentRect(), canvas->GetComponent<RectTransform>());
  SetScreen(2560, 1440);
  engine.RunFrames(1);
  // Measured from the canvas corner, the offset is now 500, 250 units, which doubles with the
  // screen.
  ExpectNear(rect->position(), {1000, 500, 0}, "laid out in the new parent");
}

// ---------------------------------------------------------------------------------------------------
// Raycasts and clicks
// ---------------------------------------------------------------------------------------------------

TEST_F(UiTest, TopmostActiveTargetWins) {
  GameObject *high = nullptr, *low = nullptr;
  Image *overlay = nullptr, *back = nullptr, *front = nullptr;
  const Vec2 point{640, 360};
  engine.Construct([&] {
    // Created first, but drawn over the other canvas by its sorting order.
    high = &MakeCanvas("High", 5);
    // The three pictures overlap at the test point, so each check below removes the current winner
    // and looks for the next one down.
    overlay = &CreateImage(*high, "Overlay", UiPlace::At({0.5f, 0.5f}, {0, 0}, {50, 50}));
    low = &MakeCanvas("Low", 0);
    back = &CreateImage(*low, "Back", UiPlace::Stretch());
    // Back and Front share a canvas. The later sibling is drawn on top and so is hit first.
    front = &CreateImage(*low, "Front", UiPlace::At({0.5f, 0.5f}, {0, 0}, {300, 300}));
    CreateText(*low, "Caption", UiPlace::Stretch(), "not a target");
  });
  // Casts the ray again on every call. No frame is run between the changes, so each one has to
  // count immediately.
  auto top = [&] { return engine.eventSystem().RaycastTop(point); };

  EXPECT_EQ(top(), &overlay->gameObject());
  EXPECT_EQ(engine.eventSystem().RaycastAll(point).size(), 3u) << "the label is no target";
  overlay->SetEnabled(false);
  EXPECT_EQ(top(), &front->gameObject()) << "a disabled graphic is not hit";
  // Enabled again, so that in the next check the inactive canvas is the one reason the overlay is
  // not hit.
  overlay->SetEnabled(true);
  high->SetActive(false);
  EXPECT_EQ(top(), &front->gameObject()) << "nor one under an inactive canvas";
  front->gameObject().SetActive(false);
  EXPECT_EQ(top(), &back->gameObject()) << "nor an inactive object";
  // A point near the screen's corner, outside the 300x300 front picture and inside the stretched
  // one.
  EXPECT_EQ(engine.eventSystem().RaycastTop({1279, 719}), &back->gameObject());
  front->gameObject().SetActive(true);
  front->raycastTarget = false;
  EXPECT_EQ(top(), &back->gameObject()) << "nor a graphic that is no raycast target";
  // The other canvas is still inactive, so nothing is left to hit and the result is null.
  low->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_EQ(top(), nullptr) << "nor anything under a disabled canvas";
}

TEST_F(UiTest, ClickRunsBindingsThenListenersOnlyWhenInteractable) {
  Counter* counter = nullptr;
  Button *button = nullptr, *under = nullptr;
  std::vector<std::string> journal;
  engine.Construct([&] {
    counter = &engine.activeScene().CreateObject("Manager").AddComponent<Counter>();
    GameObject& canvas = MakeCanvas();
    // Created first and larger, so it surrounds the small button and lies beneath it. It would
    // take clicks that passed through or slid off.
    under = &CreateButton(canvas, "Under", UiPlace::At({0.5f, 0.5f}, {0, 0}, {400, 400}), "Under");
    button = &CreateButton(canvas, "Pause", UiPlace::At({0.5f, 0.5f}, {0, 0}, {100, 60}), "II");
    // The binding names its method as text and carries no argument. Its target is a Ref, which can
    // tell that the object has been destroyed.
    button->onClick.push_back({Ref<Component>(counter), "Hit", {}});
  });
  Ref<Counter> counterRef(counter);
  // Records the count at the moment it runs. Seeing "1 hits" on the first click proves that the
  // binding had already been called.
  button->AddListener([&] {
    journal.push_back("listener saw " + (counterRef ? std::to_string(counterRef->hits) : std::string("none")) +
                      " hits");
  });
  under->AddListener([&] { journal.push_back("under"); });
  Vec2 centre = Centre(button->gameObject());

  TapAt(centre);
  EXPECT_EQ(counter->hits, 1);
  EXPECT_EQ(journal, std::vector<std::string>{"listener saw 1 hits"}) << "bindings run first";

  button->interactable = false;
  TapAt(centre);
  EXPECT_EQ(counter->hits, 1) << "a button that is not interactable does nothing";
  EXPECT_EQ(journal.size(), 1u) << "and still blocks the button under it";
  // Calling Click directly obeys the same flag, so code cannot press a button that the pointer
  // could not.
  button->Click();
  EXPECT_EQ(counter->hits, 1);

  button->interactable = true;
  Queue(PointerAction::Down, centre);
  // The button reaches 50 pixels to each side and the one beneath it 200, so 150 to the right is
  // off the first and still over the second. Neither may count it as a click.
  Queue(PointerAction::Move, {centre.x + 150, centre.y});
  Queue(PointerAction::Up, {centre.x + 150, centre.y});
  engine.RunFrames(1);
  EXPECT_EQ(counter->hits, 1) << "released off the button: no click";
  EXPECT_EQ(journal.size(), 1u) << "and none for the button it was released over";
  ASSERT_FALSE(button->pressed());

  // A binding whose target is gone logs an error and the rest of the click still runs.
  engine.Destroy(counter->gameObject());
  // Running a frame lets the destruction take effect before the next tap. From here on the raw
  // counter pointer must not be used; the listener goes through the Ref, which now tests false.
  engine.RunFrames(1);
  TapAt(centre);
  EXPECT_TRUE(engine.log().Contains("UI binding 'Hit' from 'Canvas/Pause' has no target"));
  EXPECT_EQ(journal.back(), "listener saw none hits");
}

TEST_F(UiTest, PointersAreTrackedById) {
  Counter* counter = nullptr;
  Button *left = nullptr, *right = nullptr;
  engine.Construct([&] {
    counter = &engine.activeScene().CreateObject("Manager").AddComponent<Counter>();
    GameObject& canvas = MakeCanvas();
    // The anchors put the buttons at x = 320 and x = 960, far enough apart that no press can land
    // on both.
    left = &CreateButton(canvas, "Left", UiPlace::At({0.25f, 0.5f}, {0, 0}, {100, 100}), "L");
    right = &CreateButton(canvas, "Right", UiPlace::At({0.75f, 0.5f}, {0, 0}, {100, 100}), "R");
  });
  int leftClicks = 0, rightClicks = 0;
  left->AddListener([&] { ++leftClicks; });
  right->AddListener([&] { ++rightClicks; });

  // The ids stand for two fingers. Press state is kept per id, so lifting finger 2 may end the
  // press of its own button alone.
  Queue(PointerAction::Down, Centre(left->gameObject()), 1);
  Queue(PointerAction::Down, Centre(right->gameObject()), 2);
  engine.RunFrames(1);
  EXPECT_TRUE(left->pressed());
  EXPECT_TRUE(right->pressed());
  Queue(PointerAction::Up, Centre(right->gameObject()), 2);
  engine.RunFrames(1);
  EXPECT_EQ(rightClicks, 1);
  EXPECT_FALSE(right->pressed());
  EXPECT_TRUE(left->pressed()) << "the other finger still holds its button";
  EXPECT_EQ(leftClicks, 0);
  Queue(PointerAction::Up, Centre(left->gameObject()), 1);
  engine.RunFrames(1);
  EXPECT_EQ(leftClicks, 1);
  // Both ids must be forgotten after their release.
  EXPECT_EQ(engine.eventSystem().pointersDown(), 0u);
}

// ---------------------------------------------------------------------------------------------------
// Drags and sliders
// ---------------------------------------------------------------------------------------------------

TEST_F(UiTest, DragSequenceGoesToTheNearestHandlerWithPositions) {
  std::vector<std::string> journal;
  engine.Construct([&] {
    GameObject& canvas = MakeCanvas();
    // The probe is on the panel; the pointer lands on a picture inside it, which has no handlers.
    Image& panel = CreateImage(canvas, "Panel", UiPlace::At({0, 0}, {200, 200}, {300, 300}));
    // The picture covers 60 to 340 in both directions, so a press at 100, 100 lands on it. The
    // events have to climb from there to the panel to find a handler.
    panel.gameObject().AddComponent<PointerProbe>(journal);
    CreateImage(panel.gameObject(), "Picture", UiPlace::Stretch(10));
  });

  Queue(PointerAction::Down, {100, 100});
  Queue(PointerAction::Move, {103, 100});  // within the threshold: no drag yet
  Queue(PointerAction::Move, {110, 100});
  Queue(PointerAction::Move, {130, 90});
  Queue(PointerAction::Up, {130, 90});
  engine.RunFrames(1);
  // The drag starts when the pointer is 10 pixels from the press, although the last step was 7:
  // the threshold is measured from the press position and the delta from the previous event. That
  // one move gives both BeginDrag and Drag. The release then sends Up before EndDrag, and no
  // Click, because a drag took place.
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "Down at 100,100 moved 0,0 from 100,100",
                         "BeginDrag at 110,100 moved 7,0 from 100,100",
                         "Drag at 110,100 moved 7,0 from 100,100",
                         "Drag at 130,90 moved 20,-10 from 100,100",
                         "Up at 130,90 moved 0,0 from 100,100",
                         "EndDrag at 130,90 moved 0,0 from 100,100",
                     }));

  // A wobble that stays under the threshold is a click.
  journal.clear();
  Queue(PointerAction::Down, {150, 150});
  Queue(PointerAction::Move, {152, 151});
  Queue(PointerAction::Up, {152, 151});
  engine.RunFrames(1);
  // The short move is not reported, but it does set the last position, so the Up at the same place
  // has moved 0,0. The Click comes after the Up.
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "Down at 150,150 moved 0,0 from 150,150",
                         "Up at 152,151 moved 0,0 from 150,150",
                         "Click at 152,151 moved 0,0 from 150,150",
                     }));
}

TEST_F(UiTest, DragTakenByAPanelReleasesTheButtonUnderTheFinger) {
  std::vector<std::string> journal;
  Button* button = nullptr;
  engine.Construct([&] {
    GameObject& canvas = MakeCanvas();
    Image& panel = CreateImage(canvas, "Panel", UiPlace::Stretch());
    panel.gameObject().AddComponent<PointerProbe>(journal);
    // The button sits inside the panel that holds the probe. It handles presses but not drags, so
    // the two parts of one gesture go to different objects.
    button = &CreateButton(panel.gameObject(), "Item", UiPlace::At({0.5f, 0.5f}, {0, 0}, {200, 100}), "Item");
  });
  int clicks = 0;
  button->AddListener([&] { ++clicks; });

  Queue(PointerAction::Down, {640, 360});
  engine.RunFrames(1);
  EXPECT_TRUE(button->pressed());
  EXPECT_TRUE(journal.empty()) << "the button takes the down";
  // 40 pixels is past the drag threshold, and the search for a drag handler climbs from the button
  // to the panel.
  Queue(PointerAction::Move, {640, 400});
  engine.RunFrames(1);
  EXPECT_FALSE(button->pressed()) << "the drag went to the panel and let the button go";
  // The release is back over the button, yet it is no click, because the press was given up when
  // the drag began.
  Queue(PointerAction::Up, {640, 360});
  engine.RunFrames(1);
  EXPECT_EQ(clicks, 0);
  // The panel gets no Up, as it did not receive the press. EndDrag still arrives, with the 40
  // pixels back down as its delta.
  EXPECT_EQ(journal, (std::vector<std::string>{"BeginDrag at 640,400 moved 0,40 from 640,360",
                                               "Drag at 640,400 moved 0,40 from 640,360",
                                               "EndDrag at 640,360 moved 0,-40 from 640,360"}));
}

TEST_F(UiTest, SliderDragSetsTheValueAndFiresOncePerChange) {
  Slider* slider = nullptr;
  Counter* counter = nullptr;
  RectTransform* fill = nullptr;
  engine.Construct([&] {
    counter = &engine.activeScene().CreateObject("Manager").AddComponent<Counter>();
    GameObject& canvas = MakeCanvas();
    // 200 wide at the centre: x from 540 to 740.
    Image& track = CreateImage(canvas, "Volume", UiPlace::At({0.5f, 0.5f}, {0, 0}, {200, 20}));
    slider = &track.gameObject().AddComponent<Slider>();
    // The track maps 540 to 740 pixels onto 10 to 20. A press at 590 is a quarter of the way and
    // gives 12.5; 600 is three tenths and gives 13.
    slider->minValue = 10;
    slider->maxValue = 20;
    // No argument is set in the binding, so the slider passes its new value to SetLevel.
    slider->onValueChanged.push_back({Ref<Component>(counter), "SetLevel", {}});
    // The slider shows its value by moving the right-hand anchor of this picture, so a full slider
    // has it at 1.
    fill = CreateImage(track.gameObject(), "Fill", UiPlace::Stretch()).rectTransform();
    slider->fillRect = fill;
  });
  std::vector<float> seen;
  slider->AddListener([&](float v) { seen.push_back(v); });

  Queue(PointerAction::Down, {590, 360});
  Queue(PointerAction::Move, {600, 365});
  Queue(PointerAction::Move, {900, 365});  // past the end: clamped
  Queue(PointerAction::Move, {950, 300});  // still the end: no change, no call
  Queue(PointerAction::Up, {950, 300});
  engine.RunFrames(1);
  // Five events give three calls: the press already sets a value, two moves change it, and the
  // last move and the release leave it at the end. The check also guards the indexes below.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NEAR(seen[0], 12.5f, 1e-4f);
  EXPECT_NEAR(seen[1], 13.0f, 1e-4f);
  EXPECT_EQ(seen[2], 20.0f);
  EXPECT_EQ(counter->levelCalls, 3) << "bindings without an argument get the value";
  EXPECT_EQ(counter->level, 20.0f);
  EXPECT_EQ(fill->anchorMax.x, 1.0f) << "the fill follows the value";

  slider->SetValue(20);
  EXPECT_EQ(seen.size(), 3u) << "setting the same value fires nothing";
  // Clamped to the minimum of 10. That is a change from 20, so it fires once, the fourth call.
  slider->SetValue(-5);
  EXPECT_EQ(slider->value(), 10.0f);
  EXPECT_EQ(seen.back(), 10.0f);
  // Changes the value without telling bindings or listeners, so the number of calls stays at four.
  slider->SetValueWithoutNotify(15);
  EXPECT_EQ(slider->value(), 15.0f);
  EXPECT_EQ(seen.size(), 4u);
  // NaN compares false with both limits, so clamping cannot be relied on to catch it. It is
  // refused instead, the old value stays and the log says so.
  slider->SetValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(slider->value(), 15.0f);
  EXPECT_TRUE(engine.log().Contains("Slider.SetValue on 'Canvas/Volume': not a number"));

  slider->interactable = false;
  // 560 would give 11, so an unchanged 15 shows that the press was ignored and did not just happen
  // to give the same value.
  Queue(PointerAction::Down, {560, 360});
  Queue(PointerAction::Up, {560, 360});
  engine.RunFrames(1);
  EXPECT_EQ(slider->value(), 15.0f) << "a slider that is not interactable ignores the pointer";
}

// ---------------------------------------------------------------------------------------------------
// Graphics and animation
// ---------------------------------------------------------------------------------------------------

TEST_F(UiTest, FillAmountClampsToZeroToOne) {
  Image* bar = nullptr;
  engine.Construct([&] { bar = &CreateImage(MakeCanvas(), "HealthBar", UiPlace::Stretch()); });
  bar->type = Image::Type::Filled;
  // In-range values and both ends come back exactly as given. Values outside go to the nearer end,
  // minus infinity included.
  const std::pair<float, float> cases[] = {{0.375f, 0.375f}, {-0.5f, 0}, {1.7f, 1},
                                           {0, 0},           {1, 1},     {-std::numeric_limits<float>::infinity(), 0}};
  for (auto [in, expected] : cases) {
    bar->SetFillAmount(in);
    EXPECT_EQ(bar->fillAmount(), expected) << in;
  }
  // Sets a value between the limits first, so that the refused NaN can be seen to leave it alone
  // instead of resetting it to 0 or 1.
  bar->SetFillAmount(0.5f);
  bar->SetFillAmount(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(bar->fillAmount(), 0.5f);
  EXPECT_TRUE(engine.log().Contains("Image.SetFillAmount on 'Canvas/HealthBar': not a number"));
  // Goes through the table of operations, as a binding does. The text is converted to a number and
  // then clamped like a direct call, so "3" gives 1.
  EXPECT_TRUE(engine.CallOperation(*bar, "SetFillAmount", std::string("3")));
  EXPECT_EQ(bar->fillAmount(), 1.0f) << "by name too";
}

TEST_F(UiTest, AnimationPlaysInGameTimeAndStops) {
  Animation* animation = nullptr;
  std::vector<float> pulse, pop;
  engine.Construct([&] {
    GameObject& tile = CreateUiObject(MakeCanvas(), "Day3", UiPlace::At({0.5f, 0.5f}, {0, 0}, {100, 100}));
    animation = &tile.AddComponent<Animation>();
    // Names the clip to start with. It is set before the clip itself is added, so the name is
    // looked up later, when the component starts.
    animation->clip = "Pulse";
    // A clip is a name, a length in seconds, whether it loops, and a function that applies the
    // state at a given time. This one records the time and scales the tile by 1 + 0.2t, so half a
    // second gives 1.1.
    animation->AddClip({"Pulse", 1.0f, true, [&](GameObject& o, float t) {
                          pulse.push_back(t);
                          o.transform().SetLocalScale({1 + 0.2f * t, 1 + 0.2f * t, 1});
                        }});
    animation->AddClip({"Pop", 0.5f, false, [&](GameObject&, float t) { pop.push_back(t); }});
  });
  // No frame has run yet, so the first sample, at time zero, was taken by the time Construct
  // returned.
  ASSERT_EQ(pulse, std::vector<float>{0.0f}) << "played automatically, sampled at once";
  EXPECT_TRUE(animation->IsPlaying("Pulse"));

  // 30 frames bring the clip to half a second, so one frame is a sixtieth of a second of game
  // time.
  engine.RunFrames(30);
  EXPECT_NEAR(pulse.back(), 0.5f, 1e-4f);
  EXPECT_NEAR(animation->transform().localScale().x, 1.1f, 1e-4f);
  // 75 frames in all are 1.25 seconds, and one full pass of the one-second clip leaves 0.25.
  engine.RunFrames(45);
  EXPECT_NEAR(pulse.back(), 0.25f, 1e-4f) << "a loop wraps round";

  // The animation runs on scaled time, so ten frames at a scale of zero add nothing and the clip
  // can go on from the same point.
  engine.time().timeScale = 0;
  engine.RunFrames(10);
  EXPECT_NEAR(pulse.back(), 0.25f, 1e-4f) << "held while the game is paused";
  engine.time().timeScale = 1;

  animation->Stop();
  EXPECT_FALSE(animation->isPlaying());
  // Sample counts are compared instead of times, because a stopped clip that was still being
  // sampled would repeat the same time and go unnoticed.
  std::size_t samples = pulse.size();
  engine.RunFrames(10);
  EXPECT_EQ(pulse.size(), samples) << "stopped: no more samples";

  EXPECT_TRUE(animation->Play("Pop"));
  EXPECT_FALSE(animation->IsPlaying("Pulse"));
  // Twice the length of the clip, so it has ended well before the checks.
  engine.RunSeconds(1.0);
  EXPECT_FALSE(animation->isPlaying()) << "a clip that does not loop ends";
  EXPECT_EQ(pop.front(), 0.0f);
  // The final sample is taken at exactly the clip's length and not at the frame time that passed
  // it, so the object rests in the last pose.
  EXPECT_EQ(pop.back(), 0.5f) << "on its last frame";

  // An unknown name is reported through the return value and the log.
  EXPECT_FALSE(animation->Play("Spin"));
  EXPECT_TRUE(engine.log().Contains("Animation.Play on 'Canvas/Day3': no clip 'Spin'"));
}

// ---------------------------------------------------------------------------------------------------
// Taps by object (the automation runner)
// ---------------------------------------------------------------------------------------------------

TEST_F(UiTest, TapReportsWhatStopsIt) {
  Counter* counter = nullptr;
  Button* button = nullptr;
  GameObject* overlay = nullptr;
  engine.Construct([&] {
    counter = &engine.activeScene().CreateObject("Manager").AddComponent<Counter>();
    GameObject& canvas = MakeCanvas();
    // Placed 100 below the centre, at 640, 260, with the later full-screen picture covering it.
    button = &CreateButton(canvas, "PlayBtn", UiPlace::At({0.5f, 0.5f}, {0, -100}, {240, 80}), "Play");
    button->onClick.push_back({Ref<Component>(counter), "Hit", {}});
    overlay = &CreateImage(canvas, "LoadingPanel", UiPlace::Stretch()).gameObject();
  });
  std::string why;

  // Tap checks the way first and sends nothing when something blocks it, so the counter stays at
  // zero. The reason goes into the string and names the object in the way.
  EXPECT_FALSE(engine.eventSystem().Tap(button->gameObject(), &why));
  EXPECT_NE(why.find("'Canvas/LoadingPanel' is on top"), std::string::npos) << why;
  EXPECT_EQ(counter->hits, 0);

  overlay->SetActive(false);
  // Press and release both happen inside the call: the binding has run and no pointer is left
  // down, without a frame in between.
  EXPECT_TRUE(engine.eventSystem().Tap(button->gameObject(), &why)) << why;
  EXPECT_EQ(counter->hits, 1);
  EXPECT_EQ(engine.eventSystem().pointersDown(), 0u);

  button->interactable = false;
  EXPECT_FALSE(engine.eventSystem().Tap(button->gameObject(), &why));
  EXPECT_NE(why.find("not interactable"), std::string::npos) << why;
  // Each obstacle is removed before the next is set up, so that every refusal has one possible
  // cause and the text can be checked against it.
  button->interactable = true;

  button->gameObject().SetActive(false);
  EXPECT_FALSE(engine.eventSystem().Tap(button->gameObject(), &why));
  EXPECT_NE(why.find("'Canvas/PlayBtn' is inactive"), std::string::npos) << why;
  button->gameObject().SetActive(true);

  // 2000 units right of the centre is x = 2640 on a screen 1280 wide. The button is active and
  // interactable, but there is no point on the screen to press.
  button->GetComponent<RectTransform>()->anchoredPosition = {2000, 0};
  EXPECT_FALSE(engine.eventSystem().Tap(button->gameObject(), &why));
  EXPECT_NE(why.find("off the screen"), std::string::npos) << why;
  // Still the one hit from the tap that succeeded; none of the refused ones reached the binding.
  EXPECT_EQ(counter->hits, 1);
}

}  // namespace
