// Physics: shape overlaps, trigger enter/stay/exit, ray casts, bodies, and the terrain.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Engine.h"
#include "engine/world/Terrain.h"

using namespace engine;

namespace {

/// Writes "name.Phase(other object)" for every trigger message it hears; a hook may act on Enter.
class TriggerRecorder : public Component {
 public:
  // The journal is held by reference and must outlive the component.
  TriggerRecorder(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  // The line is written before the hook runs, so Enter is on record ahead of anything the hook
  // sets off, such as an Exit.
  void OnTriggerEnter(Collider& other) override {
    Note("Enter", other.gameObject().name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay(Collider& other) override { Note("Stay", other.gameObject().name()); }
  void OnTriggerExit(Collider& other) override { Note("Exit", other.gameObject().name()); }
  void OnTriggerEnter2D(Collider2D& other) override { Note("Enter2D", other.gameObject().name()); }
  void OnTriggerStay2D(Collider2D& other) override { Note("Stay2D", other.gameObject().name()); }
  void OnTriggerExit2D(Collider2D& other) override { Note("Exit2D", other.gameObject().name()); }

  // Empty unless a test sets it, and called for 3D Enter messages only.
  std::function<void(Collider&)> onEnter;

 private:
  void Note(const char* phase, const std::string& other) {
    journal_.push_back(name_ + "." + phase + "(" + other + ")");
  }
  std::vector<std::string>& journal_;
  std::string name_;
};

using Lines = std::vector<std::string>;

enum class Kind { Box, Sphere, Capsule, Box2D, Polygon2D };

/// One collider of a case: where its object stands and the shape's own fields.
struct ShapeSetup {
  Kind kind = Kind::Box;
  Vec3 position;
  Vec3 euler;
  Vec3 scale = Vec3::One();
  // The fields from here on matter only to some kinds: radius to spheres and capsules, height and
  // direction to capsules, points to polygons. Place ignores them for the others.
  float radius = 0.5f;
  float height = 2.0f;
  CapsuleDirection direction = CapsuleDirection::Y;
  std::vector<Vec2> points;
};

// Fills in what all kinds share; callers set the shape's own fields on the result.
ShapeSetup Arrange(Kind kind, Vec3 position, Vec3 euler = {}, Vec3 scale = Vec3::One()) {
  ShapeSetup setup;
  setup.kind = kind;
  setup.position = position;
  setup.euler = euler;
  setup.scale = scale;
  return setup;
}

/// A bar along +x from the pivot, 2 long and 0.2 wide.
const std::vector<Vec2> kBar = {{0, -0.1f}, {2, -0.1f}, {2, 0.1f}, {0, 0.1f}};

// Builds the object in the active scene: first the transform, then the collider that matches the
// kind. It returns the object so that a caller can add a recorder to it straight away.
GameObject& Place(Engine& engine, const std::string& name, const ShapeSetup& setup, bool trigger) {
  GameObject& object = engine.activeScene().CreateObject(name);
  object.transform().SetPosition(setup.position);
  object.transform().SetEulerAngles(setup.euler);
  object.transform().SetLocalScale(setup.scale);
  switch (setup.kind) {
    // Keeps the collider's default size, a cube of side 1, so an unscaled box reaches 0.5 from its
    // centre along each axis.
    case Kind::Box: object.AddComponent<BoxCollider>().isTrigger = trigger; break;
    case Kind::Sphere: {
      auto& sphere = object.AddComponent<SphereCollider>();
      sphere.radius = setup.radius;
      sphere.isTrigger = trigger;
      break;
    }
    case Kind::Capsule: {
      auto& capsule = object.AddComponent<CapsuleCollider>();
      capsule.radius = setup.radius;
      capsule.height = setup.height;
      capsule.direction = setup.direction;
      capsule.isTrigger = trigger;
      break;
    }
    case Kind::Box2D: {
      auto& box = object.AddComponent<BoxCollider2D>();
      box.size = {0.2f, 0.2f};
      box.isTrigger = trigger;
      break;
    }
    case Kind::Polygon2D: {
      auto& polygon = object.AddComponent<PolygonCollider2D>();
      polygon.points = setup.points;
      polygon.isTrigger = trigger;
      break;
    }
  }
  return object;
}

// An engine with an empty scene, plus short helpers to place objects, add shapes and listeners,
// and advance physics. Contacts are found during fixed steps, so tests move things, call Step,
// then compare the journal.
class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    engine.log().SetRecording(true);
    engine.AddScene({"Empty", [](Scene&) {}});
    engine.LoadSceneNow("Empty");
  }

  // Empties the journal as it returns it, so each check covers only the lines since the previous
  // one.
  Lines Take() { return std::exchange(journal, {}); }
  /// One frame of exactly one fixed step.
  void Step(int steps = 1) { engine.RunFrames(steps, Time::kFixedDeltaTime); }

  // The position is set after the parent and in world space, so a child's coordinates in these
  // tests are not relative to its parent.
  GameObject& Object(const std::string& name, Vec3 position, GameObject* parent = nullptr) {
    GameObject& object = engine.activeScene().CreateObject(name, parent);
    object.transform().SetPosition(position);
    return object;
  }
  template <class T>
  T& Shape(GameObject& object, bool trigger = false) {
    T& shape = object.AddComponent<T>();
    shape.isTrigger = trigger;
    return shape;
  }
  TriggerRecorder& Listen(GameObject& object, const std::string& name) {
    return object.AddComponent<TriggerRecorder>(journal, name);
  }
  // The height function is given world x and z, not offsets from the corner: with the corner at
  // -50, a slope of 0.1 * x + 2 gives a height of 3 at world x = 10.
  Terrain& MakeTerrain(Vec3 corner, float size, int resolution, const std::function<float(float, float)>& height) {
    GameObject& object = Object("Ground", corner);
    Terrain& terrain = object.AddComponent<Terrain>();
    terrain.width = terrain.length = size;
    terrain.resolution = resolution;
    EXPECT_TRUE(terrain.Generate(height));
    return terrain;
  }

  Lines journal;  // outlives the engine: its teardown still tells surviving objects their contacts ended
  Engine engine;
};

// ---------------------------------------------------------------------------------------------------
// Overlaps
// ---------------------------------------------------------------------------------------------------
struct OverlapCase {
  // The first shape is placed as a trigger and the second as a solid one, since two solid
  // colliders would make no contact.
  const char* name;
  ShapeSetup a, b;
  bool overlap;
};

TEST(PhysicsOverlapTest, TableOfShapePairs) {
  auto box = [](Vec3 p, Vec3 euler = {}) { return Arrange(Kind::Box, p, euler); };
  auto sphere = [](Vec3 p, Vec3 scale = Vec3::One()) { return Arrange(Kind::Sphere, p, {}, scale); };
  // With radius 0.5 and height 2, the round ends are centred 0.5 from the middle. A sphere at
  // (0.9, 0.8) is about 0.95 from the upper one, inside the summed radii of 1, while (0.9, 1.5) is
  // about 1.35 away. Likewise the edge of the box at (0.9, 1.2) is about 0.45 from that centre and
  // touches, but at (1.0, 1.2) it is about 0.54 away.
  auto capsule = [](Vec3 p, CapsuleDirection d, Vec3 euler = {}) {
    ShapeSetup s = Arrange(Kind::Capsule, p, euler);
    s.direction = d;
    return s;
  };
  auto bar = [](Vec3 euler, Vec3 scale = Vec3::One()) {
    ShapeSetup s = Arrange(Kind::Polygon2D, {}, euler, scale);
    s.points = kBar;
    return s;
  };
  // This box spans 1.4 to 1.6 in y above the origin. The bar lies along x and misses it; turned by
  // 90 degrees it reaches up to 2 and overlaps. Scaled by a half first, it ends at 1.
  ShapeSetup pointer = Arrange(Kind::Box2D, {0, 1.5f, 0});
  // Unturned boxes at 0 and 1.15 leave a gap of 0.15, but a turn of 45 degrees brings a corner in
  // to 1.15 - 0.707 = 0.443, inside the face at 0.5. The sphere at (0.9, 0.9) is about 0.57 from
  // the box's corner, more than its radius of 0.5, although their bounds overlap. A scale of (1,
  // 3, 1) makes the radius 1.5, taken from the largest axis.
  const OverlapCase cases[] = {
      {"boxes apart", box({}), box({1.15f, 0, 0}), false},
      {"box turned about y reaches the other", box({}), box({1.15f, 0, 0}, {0, 45, 0}), true},
      {"bounds overlap, turned faces do not", box({}), box({1.1f, 1.1f, 0}, {0, 0, 45}), false},
      {"edges apart: only an edge-pair axis tells", box({}), box({1, 1.2f, 0}, {45, 45, 0}), false},
      {"edges overlapping", box({}), box({0.85f, 1.02f, 0}, {45, 45, 0}), true},
      {"sphere off a box corner", box({}), sphere({0.9f, 0.9f, 0}), false},
      {"sphere against a box face", box({}), sphere({0.9f, 0, 0}), true},
      {"sphere against a turned box's corner", box({}, {0, 0, 45}), sphere({1.15f, 0, 0}), true},
      {"spheres apart", sphere({}), sphere({1.3f, 0, 0}), false},
      {"sphere grows with its largest scale axis", sphere({}), sphere({1.3f, 0, 0}, {1, 3, 1}), true},
      {"capsule side and sphere", capsule({}, CapsuleDirection::Y), sphere({0.9f, 0.8f, 0}), true},
      {"capsule end and sphere", capsule({}, CapsuleDirection::Y), sphere({0.9f, 1.5f, 0}), false},
      {"capsule along z reaches the sphere", capsule({}, CapsuleDirection::Z), sphere({0, 0, 1.3f}), true},
      {"capsule along y does not", capsule({}, CapsuleDirection::Y), sphere({0, 0, 1.3f}), false},
      {"capsule turned onto its side", capsule({}, CapsuleDirection::Y, {0, 0, 90}), sphere({1.3f, 0, 0}), true},
      {"capsule end at a box edge", capsule({}, CapsuleDirection::Y), box({0.9f, 1.2f, 0}), true},
      {"capsule end short of a box edge", capsule({}, CapsuleDirection::Y), box({1.0f, 1.2f, 0}), false},
      {"2D bar and box apart", bar({}), pointer, false},
      {"2D bar turned about z reaches the box", bar({0, 0, 90}), pointer, true},
      {"2D bar turned and scaled falls short", bar({0, 0, 90}, {0.5f, 1, 1}), pointer, false},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the engine so that it is destroyed after it. Each row has an engine of its
    // own, so no contact carries over to the next.
    Lines journal;
    Engine engine;
    engine.AddScene({"Empty", [](Scene&) {}});
    engine.LoadSceneNow("Empty");
    Place(engine, "A", c.a, true).AddComponent<TriggerRecorder>(journal, "a");
    Place(engine, "B", c.b, false).AddComponent<TriggerRecorder>(journal, "b");
    engine.RunFrames(1, Time::kFixedDeltaTime);
    // 2D shapes report through a separate set of messages. Both shapes of a row belong to the same
    // family, so looking at the first is enough.
    bool is2D = c.a.kind == Kind::Polygon2D || c.a.kind == Kind::Box2D;
    Lines entered = is2D ? Lines{"a.Enter2D(B)", "b.Enter2D(A)"} : Lines{"a.Enter(B)", "b.Enter(A)"};
    // The whole journal is compared, so a Stay or Exit in the same single step would fail the row
    // too.
    EXPECT_EQ(journal, c.overlap ? entered : Lines{});
  }
}

// ---------------------------------------------------------------------------------------------------
// Trigger messages
// ---------------------------------------------------------------------------------------------------
TEST_F(PhysicsTest, EnterThenStayFromTheNextStepThenExit) {
  GameObject& zone = Object("Zone", {});
  Shape<BoxCollider>(zone, true).size = {2, 2, 2};
  Listen(zone, "zone");
  GameObject& ball = Object("Ball", {5, 0, 0});
  Shape<SphereCollider>(ball);
  Listen(ball, "ball");

  Step();
  EXPECT_EQ(Take(), Lines{});
  // The zone reaches 1 and the ball's radius is 0.5, so they touch below x = 1.5; 1.2 overlaps and
  // 5 does not.
  ball.transform().SetPosition({1.2f, 0, 0});
  Step();
  EXPECT_EQ(Take(), (Lines{"zone.Enter(Ball)", "ball.Enter(Zone)"}));
  Step(2);
  EXPECT_EQ(Take(), (Lines{"zone.Stay(Ball)", "ball.Stay(Zone)", "zone.Stay(Ball)", "ball.Stay(Zone)"}));
  // One contact stands for the pair, though both sides receive messages about it.
  EXPECT_EQ(engine.physics().contactCount(), 1u);
  ball.transform().SetPosition({5, 0, 0});
  Step();
  EXPECT_EQ(Take(), (Lines{"zone.Exit(Ball)", "ball.Exit(Zone)"}));
  Step();
  EXPECT_EQ(Take(), Lines{});
  EXPECT_EQ(engine.physics().contactCount(), 0u);
}

TEST_F(PhysicsTest, TwoSolidCollidersAndTwoCollidersOfOneObjectMakeNoContact) {
  GameObject& rock = Object("Rock", {});
  Shape<BoxCollider>(rock);
  Listen(rock, "rock");
  GameObject& log = Object("Log", {0.5f, 0, 0});
  // Three pairs overlap from here on: the rock with the solid sphere, the rock with the trigger
  // sphere, and the two spheres with each other. The first has no trigger and the last shares one
  // object, so neither counts.
  Shape<SphereCollider>(log);
  Shape<SphereCollider>(log, true);  // a trigger on the same object as a solid one
  Listen(log, "log");
  Step();
  // Only the log's trigger against the rock.
  EXPECT_EQ(Take(), (Lines{"rock.Enter(Log)", "log.Enter(Rock)"}));
}

// A way to end a contact, and the lines that should be heard afterwards with the Stay lines
// removed.
struct RemovalCase {
  const char* name;
  std::function<void(Engine&, GameObject& zone, GameObject& ball)> act;
  Lines heard;
};

TEST_F(PhysicsTest, ContactsEndWhenASideIsSwitchedOffOrDestroyed) {
  // An object that is switched off still hears its own Exit, while a destroyed one does not.
  // Destroying only the collider leaves the object alive, so its recorder hears the Exit as well.
  const RemovalCase cases[] = {
      {"ball deactivated",
       [](Engine&, GameObject&, GameObject& ball) { ball.SetActive(false); },
       {"zone.Exit(Ball)", "ball.Exit(Zone)"}},
      {"ball's collider disabled",
       [](Engine&, GameObject&, GameObject& ball) { ball.GetComponent<SphereCollider>()->SetEnabled(false); },
       {"zone.Exit(Ball)", "ball.Exit(Zone)"}},
      {"zone's parent deactivated",
       [](Engine&, GameObject& zone, GameObject&) { zone.parent()->SetActive(false); },
       {"zone.Exit(Ball)", "ball.Exit(Zone)"}},
      {"ball destroyed: only the zone hears",
       [](Engine& e, GameObject&, GameObject& ball) { e.Destroy(ball); },
       {"zone.Exit(Ball)"}},
      {"zone destroyed: only the ball hears",
       [](Engine& e, GameObject& zone, GameObject&) { e.Destroy(zone); },
       {"ball.Exit(Zone)"}},
      {"ball's collider destroyed: its object's other components still hear",
       [](Engine& e, GameObject&, GameObject& ball) { e.Destroy(*ball.GetComponent<SphereCollider>()); },
       {"zone.Exit(Ball)", "ball.Exit(Zone)"}},
  };
  for (const RemovalCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& area = Object("Area", {});
    // The zone hangs under a parent so that one case can switch it off from above.
    GameObject& zone = Object("Zone", {}, &area);
    Shape<BoxCollider>(zone, true).size = {2, 2, 2};
    Listen(zone, "zone");
    GameObject& ball = Object("Ball", {1, 0, 0});
    Shape<SphereCollider>(ball);
    Listen(ball, "ball");
    // Checked handles, because some cases destroy the ball. The area is tracked instead of the
    // zone, since destroying it later takes the zone along.
    Ref<GameObject> areaRef(area), ballRef(ball);
    // The first step brings Enter and the second Stay, so every case begins from a settled
    // contact.
    Step(2);
    Take();

    c.act(engine, zone, ball);
    Step();  // a destroy lands at the end of this frame, after its step's Stay
    Lines heard = Take();
    // A destroyed side still gets a Stay in its last step and a switched-off one does not;
    // dropping these lines lets both share one table.
    std::erase_if(heard, [](const std::string& line) { return line.find(".Stay(") != std::string::npos; });
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(engine.physics().contactCount(), 0u);
    Step();
    EXPECT_EQ(Take(), Lines{});
    // Clears what is left so the next row's Area, Zone and Ball meet no old colliders. The step
    // lets the destroys land, and the Take drops any lines they cause.
    for (GameObject* leftover : {areaRef.Get(), ballRef.Get()})
      if (leftover) engine.Destroy(*leftover);
    Step();
    Take();
  }
}

TEST_F(PhysicsTest, ASwitchedOffSideMeetsAgainWhenSwitchedBackOn) {
  GameObject& zone = Object("Zone", {});
  Shape<BoxCollider>(zone, true);
  Listen(zone, "zone");
  GameObject& ball = Object("Ball", {0.5f, 0, 0});
  Shape<SphereCollider>(ball);
  Step();
  Take();
  ball.SetActive(false);
  EXPECT_EQ(Take(), Lines{"zone.Exit(Ball)"});  // at once, not at the next step
  Step();
  ball.SetActive(true);
  Step();
  // The contact ended when the ball was switched off, so this is a new Enter and not a Stay.
  EXPECT_EQ(Take(), Lines{"zone.Enter(Ball)"});
}

TEST_F(PhysicsTest, ASceneLoadEndsContactsWithoutExitMessages) {
  GameObject& zone = Object("Zone", {});
  Shape<BoxCollider>(zone, true);
  Listen(zone, "zone");
  GameObject& ball = Object("Ball", {0.5f, 0, 0});
  Shape<SphereCollider>(ball);
  Listen(ball, "ball");
  Step();
  // Makes sure both sides had entered; otherwise the silence after the load would prove nothing.
  ASSERT_EQ(Take().size(), 2u);
  engine.LoadSceneNow("Empty");  // the objects go one by one; none hears the other leave
  EXPECT_EQ(Take(), Lines{});
  EXPECT_EQ(engine.physics().contactCount(), 0u);
}

TEST_F(PhysicsTest, AHandlerThatCollectsTheOtherSideLeavesNoStaleMessages) {
  GameObject& player = Object("Player", {});
  Shape<CapsuleCollider>(player, true);
  TriggerRecorder& picker = Listen(player, "player");
  // Switches the other object off while the step is still delivering its messages, the way a
  // pickup would.
  picker.onEnter = [](Collider& other) { other.gameObject().SetActive(false); };
  GameObject& coin = Object("Coin", {0.5f, 0, 0});
  Shape<SphereCollider>(coin);
  Listen(coin, "coin");
  // The two extra steps would bring out a Stay or a second Exit if the broken contact were still
  // listed.
  Step(3);
  // The coin left during the player's Enter, before it heard its own: it hears nothing at all.
  EXPECT_EQ(Take(), (Lines{"player.Enter(Coin)", "player.Exit(Coin)"}));
  EXPECT_EQ(engine.physics().contactCount(), 0u);
}

TEST_F(PhysicsTest, MessagesFromAChildColliderReachTheBodysObject) {
  GameObject& car = Object("Car", {});
  // The body groups the colliders of the car's children, and being kinematic it does not fall
  // during the step.
  car.AddComponent<PhysicsBody>().isKinematic = true;
  Listen(car, "car");
  GameObject& hull = Object("Hull", {}, &car);
  Shape<BoxCollider>(hull).size = {2, 1, 4};
  Listen(hull, "hull");
  GameObject& door = Object("Door", {1, 0, 0}, &car);
  Shape<BoxCollider>(door, true);  // overlaps the hull, but both move with one body
  // The hull ends at z = -2 and the zone's near face is at -1.9, so they overlap by 0.1. The door
  // reaches only to z = -0.5 and stays clear of the zone.
  GameObject& zone = Object("Zone", {0, 0, -2.4f});
  Shape<BoxCollider>(zone, true);
  Listen(zone, "zone");

  Step();
  // The collider's own object hears first, then the object holding the body. The zone is told of
  // the hull, the object that carries the collider, and not of the car.
  EXPECT_EQ(Take(), (Lines{"hull.Enter(Zone)", "car.Enter(Zone)", "zone.Enter(Hull)"}));
}

TEST_F(PhysicsTest, SpinWheelSegmentsTurnWithTheWheel) {
  GameObject& wheel = Object("Wheel", {});
  for (int i = 0; i < 4; ++i) {
    // Each segment is the first quadrant's square, turned by a quarter per segment.
    GameObject& segment = Object("Seg" + std::to_string(i), {}, &wheel);
    // Local angles of 0, 90, 180 and 270 degrees, so turning the wheel adds to each segment's own
    // turn: at 90 the last one comes to 360 and lies where the first used to be.
    segment.transform().SetLocalEulerAngles({0, 0, 90.0f * static_cast<float>(i)});
    Shape<PolygonCollider2D>(segment).points = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  }
  GameObject& pointer = Object("Pointer", {0.5f, 1.5f, 0});
  Shape<BoxCollider2D>(pointer, true).size = {0.2f, 0.2f};
  Listen(pointer, "pointer");

  Step();
  EXPECT_EQ(Take(), Lines{"pointer.Enter2D(Seg0)"});
  wheel.transform().SetEulerAngles({0, 0, 90});  // the fourth segment turns up into the pointer's quadrant
  Step();
  // Both changes fall in one step, and the contact that ended is reported before the new one.
  EXPECT_EQ(Take(), (Lines{"pointer.Exit2D(Seg0)", "pointer.Enter2D(Seg3)"}));
  // The pointer's own box covers this point too, but it is a trigger and the false keeps it out,
  // leaving just the segment.
  std::vector<Collider2D*> under = engine.physics().OverlapPoint2D({0.5f, 1.5f}, false);
  ASSERT_EQ(under.size(), 1u);
  EXPECT_EQ(under[0]->gameObject().name(), "Seg3");
}

TEST_F(PhysicsTest, BroadPhaseOnlyTestsNearbyPairs) {
  constexpr int kPairs = 200;
  for (int i = 0; i < kPairs; ++i) {
    // Each trigger overlaps its rock, 0.8 apart with radii of 0.5, while the next trigger is 2.2
    // from that rock and out of reach. Testing every pair of the 400 colliders would take 79800
    // shape tests; the limit below is 400.
    float x = 3.0f * static_cast<float>(i);
    Shape<SphereCollider>(Object("Trigger" + std::to_string(i), {x, 0, 0}), true);
    Shape<SphereCollider>(Object("Rock" + std::to_string(i), {x + 0.8f, 0, 0}));
  }
  Step();
  EXPECT_EQ(engine.physics().contactCount(), static_cast<std::size_t>(kPairs));
  EXPECT_LE(engine.physics().lastStepShapeTests(), static_cast<std::size_t>(2 * kPairs));
}

// ---------------------------------------------------------------------------------------------------
// Ray casts and overlaps
// ---------------------------------------------------------------------------------------------------
struct RayCase {
  // The distance and normal of a row are compared only if a hit is expected.
  const char* name;
  ShapeSetup shape;
  Vec3 origin, direction;
  float maxDistance;
  bool hit;
  float distance;
  Vec3 normal;
};

TEST_F(PhysicsTest, RaysAgainstEachShape) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const float s = std::sqrt(0.5f);
  ShapeSetup sphere = Arrange(Kind::Sphere, {0, 0, 5});
  sphere.radius = 1;
  // Turned by 45 degrees, the box has its nearest edge at z = 5 - 0.707 on the axis. A ray shifted
  // by 0.2 in x meets the sloping face 0.2 deeper, at 5.2 - 0.707 = 4.493, and gets a normal
  // halfway between +x and -z.
  ShapeSetup turnedBox = Arrange(Kind::Box, {0, 0, 5}, {0, 45, 0});
  // Height 3 is measured over the round ends, so the top is 1.5 above the centre and a ray from y
  // = 10 travels 8.5.
  ShapeSetup capsule = Arrange(Kind::Capsule, {0, 0, 5});
  capsule.height = 3;
  const RayCase cases[] = {
      {"sphere front", sphere, {}, {0, 0, 1}, kInf, true, 4, {0, 0, -1}},
      {"direction need not be unit", sphere, {}, {0, 0, 7}, 100, true, 4, {0, 0, -1}},
      {"turned box face", turnedBox, {0.2f, 0, 0}, {0, 0, 1}, 100, true, 5.2f - s, {s, 0, -s}},
      {"capsule side", capsule, {}, {0, 0, 1}, 100, true, 4.5f, {0, 0, -1}},
      {"capsule top end", capsule, {0, 10, 5}, {0, -1, 0}, 100, true, 8.5f, {0, 1, 0}},
      {"starting inside", sphere, {0, 0, 5.5f}, {0, 0, 1}, 100, false, 0, {}},
      {"pointing away", sphere, {}, {0, 0, -1}, 100, false, 0, {}},
      {"too short", sphere, {}, {0, 0, 1}, 3.9f, false, 0, {}},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Solid, because a ray with the default filter passes through triggers.
    GameObject& object = Place(engine, "Target", c.shape, false);
    RaycastHit hit;
    ASSERT_EQ(engine.physics().Raycast(c.origin, c.direction, c.maxDistance, hit), c.hit);
    if (c.hit) {
      EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
      EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
      EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f);
      EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4f);
      // Distances are in world units whatever the length of the given direction, so a direction of
      // (0, 0, 7) must be normalised before it is scaled.
      Vec3 expectedPoint = c.origin + Normalize(c.direction) * c.distance;
      EXPECT_NEAR(Distance(hit.point, expectedPoint), 0, 1e-4f);
      EXPECT_EQ(hit.collider, object.GetComponent<Collider>());
      EXPECT_FALSE(hit.hitTerrain);
    }
    // Every row puts its target at the same spot, so this one has to be gone before the next is
    // cast at.
    engine.Destroy(object);
    Step();
  }
}

TEST_F(PhysicsTest, RaycastFindsTheNearestAndHonoursTheFilter) {
  auto wall = [&](const std::string& name, float z, bool trigger = false) -> BoxCollider& {
    return Shape<BoxCollider>(Object(name, {0, 0, z}), trigger);
  };
  BoxCollider& shooter = wall("Shooter", 0);  // the ray starts inside it
  BoxCollider& near = wall("Near", 3);
  BoxCollider& mid = wall("Mid", 6);
  BoxCollider& far = wall("Far", 9);
  BoxCollider& zone = wall("Zone", 1.5f, true);
  PhysicsWorld& physics = engine.physics();

  RaycastHit hit;
  // The near wall's face is at 3 - 0.5 = 2.5, and 2.5 - 0.2 gives the 2.3 below. The box around
  // the origin of the ray is not reported.
  ASSERT_TRUE(physics.Raycast({0, 0, 0.2f}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.collider, &near);
  EXPECT_FLOAT_EQ(hit.distance, 2.3f);
  EXPECT_NEAR(hit.point.z, 2.5f, 1e-5f);

  RaycastFilter skipNear;
  // Returning true leaves a collider out, so the ray goes on to the wall behind it.
  skipNear.skip = [&](const Collider& c) { return &c == &near; };
  ASSERT_TRUE(physics.Raycast({0, 0, 0.2f}, {0, 0, 1}, 100, hit, skipNear));
  EXPECT_EQ(hit.collider, &mid);

  RaycastFilter withTriggers;
  withTriggers.includeTriggers = true;
  ASSERT_TRUE(physics.Raycast({0, 0, 0.2f}, {0, 0, 1}, 100, hit, withTriggers));
  EXPECT_EQ(hit.collider, &zone);

  far.SetEnabled(false);
  // This ray starts at z = -5, outside the shooter's box, so that box is now hit as well. The zone
  // was created last but comes second: the list goes by distance and not by creation.
  std::vector<RaycastHit> all = physics.RaycastAll({0, 0, -5}, {0, 0, 1}, 100, withTriggers);
  std::vector<Collider*> order;
  for (const RaycastHit& h : all) order.push_back(h.collider);
  EXPECT_EQ(order, (std::vector<Collider*>{&shooter, &zone, &near, &mid}));

  RaycastHit untouched;
  // A marker value: a ray that finds nothing must leave the caller's hit as it was.
  untouched.distance = -1;
  EXPECT_FALSE(physics.Raycast({0, 0, 0.2f}, {0, 0, -1}, 100, untouched, skipNear));
  EXPECT_FLOAT_EQ(untouched.distance, -1);
}

TEST_F(PhysicsTest, BadRaysAreRefusedWithAnErrorLine) {
  Shape<SphereCollider>(Object("Ball", {0, 0, 5}));
  RaycastHit hit;
  // A zero vector cannot be normalised, so the call fails with a log line instead of returning a
  // hit. A NaN origin and a negative radius are refused in the same way.
  EXPECT_FALSE(engine.physics().Raycast({}, {0, 0, 0}, 100, hit));
  EXPECT_TRUE(engine.log().Contains("direction has no length"));
  EXPECT_FALSE(engine.physics().Raycast({std::nanf(""), 0, 0}, {0, 0, 1}, 100, hit));
  EXPECT_TRUE(engine.log().Contains("not a number"));
  EXPECT_TRUE(engine.physics().OverlapSphere({}, -1).empty());
  EXPECT_TRUE(engine.log().Contains("radius is negative"));
}

TEST_F(PhysicsTest, OverlapSphereFindsWhatAGrenadeReaches) {
  // The nearest face is at 2.4 - 0.5 = 1.9, inside the reach of 2, although the centre is not. The
  // sphere at 5 begins at 4.5 and stays out.
  Collider& close = Shape<BoxCollider>(Object("Close", {2.4f, 0, 0}));
  Collider& capsule = Shape<CapsuleCollider>(Object("Deer", {0, 2.3f, 0}));  // lowest point 1.8 up
  Shape<SphereCollider>(Object("Far", {5, 0, 0}));
  Collider& zone = Shape<SphereCollider>(Object("Zone", {0, -2, 0}), true);
  GameObject& thrower = Object("Thrower", {-1, 0, 0});
  Collider& own = Shape<SphereCollider>(thrower);

  // The zone is in reach but is a trigger, so the default filter leaves it out. The results come
  // in the order the colliders were created.
  EXPECT_EQ(engine.physics().OverlapSphere({}, 2), (std::vector<Collider*>{&close, &capsule, &own}));
  RaycastFilter filter;
  filter.includeTriggers = true;
  filter.skip = [&](const Collider& c) { return &c.gameObject() == &thrower; };
  EXPECT_EQ(engine.physics().OverlapSphere({}, 2, filter), (std::vector<Collider*>{&close, &capsule, &zone}));
}

// ---------------------------------------------------------------------------------------------------
// Terrain
// ---------------------------------------------------------------------------------------------------
TEST_F(PhysicsTest, TerrainSamplesBilinearlyAndClampsAtTheEdges) {
  // A 3 x 3 grid over 4 x 2 units, corner at (10, 1, -5): cells are 2 along x and 1 along z.
  Terrain& terrain = Object("Ground", {10, 1, -5}).AddComponent<Terrain>();
  terrain.width = 4;
  terrain.length = 2;
  terrain.resolution = 3;
  // Each row of numbers runs along x, and the rows follow each other along z. The middle row
  // therefore lies at z = -4, with its 6 at x = 14.
  ASSERT_TRUE(terrain.SetHeights({0, 0, 0,  //
                                  0, 4, 6,  //
                                  0, 0, 0}));
  struct Probe {
    float x, z, height;
  };
  // Expected heights are written as the corner's y of 1 plus the blended samples. At (13, -4.5), x
  // is halfway between 4 and 6, which gives 5, and z is halfway to a row of zeros, which gives
  // 2.5, so the height is 3.5.
  const Probe probes[] = {
      {10, -5, 1 + 0},                         // a corner sample
      {12, -4, 1 + 4},                         // the middle sample
      {11, -4.5f, 1 + 0.25f * 4},              // middle of a cell: a quarter of its one raised corner
      {11.5f, -4.25f, 1 + 0.75f * 0.75f * 4},  // three quarters along both ways
      {13, -4.5f, 1 + 0.5f * (0.5f * 4 + 0.5f * 6)},
      {50, -4, 1 + 6},   // past the +x edge: the edge sample
      {12, 100, 1 + 0},  // past the far edge
      {-50, -4, 1 + 0},  // past the corner's side
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.z));
    // The y of 123 must make no difference; only x and z choose the sample.
    EXPECT_NEAR(terrain.SampleHeight({p.x, 123, p.z}), p.height, 1e-5f);
  }
  // The borders count as inside: x from 10 to 14 and z from -5 to -3. SampleHeight clamps outside
  // them, so Contains is what tells whether a point is over the ground.
  EXPECT_TRUE(terrain.Contains(10, -5));
  EXPECT_TRUE(terrain.Contains(14, -3));
  EXPECT_FALSE(terrain.Contains(14.1f, -4));
  EXPECT_FALSE(terrain.Contains(12, -5.1f));

  EXPECT_FALSE(terrain.SetHeights({1, 2, 3}));
  EXPECT_TRUE(engine.log().Contains("3 heights for a grid of 3 x 3"));
  terrain.resolution = 1;
  EXPECT_FALSE(terrain.Generate([](float, float) { return 0.0f; }));
  EXPECT_TRUE(engine.log().Contains("resolution 1 is outside"));
  // Still 1 + 4 with the resolution field now at 1, so sampling goes by the heights last accepted
  // and not by the field as it stands.
  EXPECT_NEAR(terrain.SampleHeight({12, 0, -4}), 5, 1e-5f);  // refused changes leave the surface alone
}

TEST_F(PhysicsTest, TerrainNormalFollowsTheSlopeAndActiveFindsIt) {
  EXPECT_EQ(Terrain::Active(engine), nullptr);
  Terrain& terrain = MakeTerrain({-50, 0, -50}, 100, 33, [](float, float z) { return 0.5f * z; });
  EXPECT_EQ(Terrain::Active(engine), &terrain);
  Vec3 n = terrain.Normal(3, 7);
  // For a height of 0.5 * z the upward normal leans against the slope: (0, 1, -0.5) before it is
  // brought to unit length.
  Vec3 expected = Normalize({0, 1, -0.5f});
  EXPECT_NEAR(Distance(n, expected), 0, 1e-4f);
  terrain.gameObject().SetActive(false);
  EXPECT_EQ(Terrain::Active(engine), nullptr);
}

TEST_F(PhysicsTest, RaysHitTheTerrain) {
  Terrain& terrain = MakeTerrain({-50, 0, -50}, 100, 33, [](float x, float) { return 0.1f * x + 2; });
  PhysicsWorld& physics = engine.physics();
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({10, 50, 10}, {0, -1, 0}, 100, hit));
  EXPECT_TRUE(hit.hitTerrain);
  // Terrain is not a collider, so a ground hit is told by hitTerrain and leaves the collider null.
  EXPECT_EQ(hit.collider, nullptr);
  EXPECT_NEAR(hit.distance, 50 - (0.1f * 10 + 2), 1e-3f);
  EXPECT_NEAR(Distance(hit.normal, Normalize({-0.1f, 1, 0})), 0, 1e-4f);

  // A slanted ray lands on the surface.
  ASSERT_TRUE(physics.Raycast({-20, 30, 0}, {1, -1, 0.5f}, 200, hit));
  EXPECT_NEAR(hit.point.y, terrain.SampleHeight(hit.point), 1e-3f);
  EXPECT_TRUE(terrain.Contains(hit.point.x, hit.point.z));

  EXPECT_FALSE(physics.Raycast({200, 50, 0}, {0, -1, 0}, 100, hit));  // off the grid
  // The ground is at 0.1 * 10 + 2 = 3 here, 47 below the origin of the ray, so a reach of 40 falls
  // short.
  EXPECT_FALSE(physics.Raycast({10, 50, 10}, {0, -1, 0}, 40, hit));   // short of it

  // A collider above the ground is nearer; without the terrain and the collider, nothing.
  Collider& crate = Shape<BoxCollider>(Object("Crate", {10, 20, 10}));
  ASSERT_TRUE(physics.Raycast({10, 50, 10}, {0, -1, 0}, 100, hit));
  // The top of the crate is at 20.5, so the ray meets it after 29.5 units, before the ground at
  // 47.
  EXPECT_EQ(hit.collider, &crate);
  RaycastFilter noGround;
  // The skip function is asked about colliders only; the ground has a switch of its own, so both
  // are needed to get a miss.
  noGround.includeTerrain = false;
  noGround.skip = [&](const Collider& c) { return &c == &crate; };
  EXPECT_FALSE(physics.Raycast({10, 50, 10}, {0, -1, 0}, 100, hit, noGround));
}

// ---------------------------------------------------------------------------------------------------
// Bodies
// ---------------------------------------------------------------------------------------------------
TEST_F(PhysicsTest, ABodyFallsAndLandsOnTheTerrain) {
  MakeTerrain({-50, 0, -50}, 100, 17, [](float, float) { return 2.0f; });
  GameObject& stone = Object("Stone", {3, 10, 4});
  // The body has no collider, so it comes to rest with the object's own position on the ground, at
  // exactly y = 2.
  PhysicsBody& body = stone.AddComponent<PhysicsBody>();

  engine.RunSeconds(0.5);
  float fallen = 10 - stone.transform().position().y;
  // Half of 9.81 times 0.5 squared is about 1.23. The tolerance leaves room for the difference
  // between fixed steps and the exact curve.
  EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_LT(body.velocity.y, -4.0f);
  EXPECT_FALSE(body.isGrounded());

  // Falling 8 units takes about 1.3 seconds, so after 2.5 in all the stone has long landed.
  engine.RunSeconds(2);
  EXPECT_FLOAT_EQ(stone.transform().position().y, 2.0f);
  EXPECT_FLOAT_EQ(body.velocity.y, 0.0f);
  EXPECT_TRUE(body.isGrounded());
  EXPECT_FLOAT_EQ(stone.transform().position().x, 3.0f);
  EXPECT_FLOAT_EQ(stone.transform().position().z, 4.0f);
}

TEST_F(PhysicsTest, AKinematicBodyStaysPutUntilReleased) {
  GameObject& car = Object("Car", {1, 5, 1});
  PhysicsBody& body = car.AddComponent<PhysicsBody>();
  body.isKinematic = true;
  body.velocity = {3, 0, 0};
  body.AddForce({0, 100, 0});
  body.AddImpulse({0, 100, 0});
  engine.RunSeconds(1);
  EXPECT_EQ(car.transform().position(), (Vec3{1, 5, 1}));
  // A kinematic body keeps the velocity it was given without moving by it, and the force and
  // impulse leave it unchanged. Once released, that 3 along x carries the car sideways while
  // gravity pulls it down.
  EXPECT_EQ(body.velocity, (Vec3{3, 0, 0}));

  body.isKinematic = false;
  Step();
  EXPECT_GT(car.transform().position().x, 1.0f);
  EXPECT_LT(car.transform().position().y, 5.0f);
}

TEST_F(PhysicsTest, ForcesImpulsesAndDragChangeTheVelocity) {
  PhysicsBody& body = Object("Puck", {}).AddComponent<PhysicsBody>();
  // Without gravity, the velocity changes only through what the test applies.
  body.useGravity = false;
  body.mass = 2;
  body.AddImpulse({4, 0, 0});
  // The impulse of 4 is divided by the mass of 2, before any step has run.
  EXPECT_FLOAT_EQ(body.velocity.x, 2.0f);  // at once
  body.AddForce({0, 0, 10});
  Step();
  // A force is spread over the step: 10 / 2 is the acceleration, times the length of one fixed
  // step.
  EXPECT_FLOAT_EQ(body.velocity.z, 10.0f / 2 * Time::kFixedDeltaTime);
  Step();
  EXPECT_FLOAT_EQ(body.velocity.z, 10.0f / 2 * Time::kFixedDeltaTime);  // a force lasts one step

  body.drag = 5;
  float before = body.velocity.x;
  Step();
  // Drag takes a share of the velocity in each step, here 5 times the step length. Only x is
  // compared, because nothing else acts along it.
  EXPECT_FLOAT_EQ(body.velocity.x, before * (1 - 5 * static_cast<float>(Time::kFixedDeltaTime)));

  body.mass = 0;
  // Dividing by this mass has no meaning, so the log must name the mass.
  body.AddImpulse({1, 0, 0});
  EXPECT_TRUE(engine.log().Contains("mass 0"));
}

TEST_F(PhysicsTest, NothingStepsWhileTheTimeScaleIsZero) {
  GameObject& stone = Object("Stone", {0, 10, 0});
  stone.AddComponent<PhysicsBody>();
  GameObject& zone = Object("Zone", {5, 0, 0});
  Shape<BoxCollider>(zone, true);
  Listen(zone, "zone");
  GameObject& ball = Object("Ball", {0, 0, 0});
  Shape<SphereCollider>(ball);

  engine.time().timeScale = 0;
  // Moved into the zone while time stands still. The overlap exists during all 30 frames but is
  // not noticed, because contacts are found in fixed steps and none runs.
  ball.transform().SetPosition({5, 0, 0});
  engine.RunFrames(30);
  EXPECT_EQ(stone.transform().position(), (Vec3{0, 10, 0}));
  EXPECT_EQ(Take(), Lines{});

  engine.time().timeScale = 1;
  // The first step after time resumes finds the ball in the zone and also starts the stone's fall.
  Step();
  EXPECT_LT(stone.transform().position().y, 10.0f);
  EXPECT_EQ(Take(), Lines{"zone.Enter(Ball)"});
}

}  // namespace
