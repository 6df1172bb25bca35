// The arcade car, its chase camera and the scene's vehicle register, driven headless with a fixed step.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Engine.h"
#include "engine/world/Terrain.h"
#include "packages/vehicle/CarCamera.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/VehicleManager.h"

using namespace engine;
using vehicle::CarCamera;
using vehicle::CarController;
using vehicle::VehicleManager;

namespace {

// Drops the height, so headings and distances can be compared on hills as on flat ground.
Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

// Gives each test a fresh engine with an empty scene. Cars, terrain and managers are added by the
// helpers as a test needs them, and belong to that scene.
class VehicleTest : public ::testing::Test {
 protected:
  VehicleTest() {
    engine.AddScene({"Road", [](Scene&) {}});
    engine.LoadSceneNow("Road");
    // Recording must be on before a test acts, as the missing manager test later searches the log
    // for a message.
    engine.log().SetRecording(true);
  }

  // Builds the whole car within one Construct call. Position, heading and the kinematic flag are
  // set before the controller is added, so it finds them in place. Heading is in degrees about the
  // up axis: 0 faces +z, 90 faces +x.
  CarController& MakeCar(Vec3 position, float headingDegrees = 0, bool parked = false) {
    CarController* car = nullptr;
    engine.Construct([&] {
      GameObject& root = engine.activeScene().CreateObject("Car");
      root.transform().SetPositionAndRotation(position, Quat::AngleAxis(headingDegrees, Vec3::Up()));
      root.AddComponent<PhysicsBody>().isKinematic = parked;
      root.AddComponent<BoxCollider>();
      car = &root.AddComponent<CarController>();
    });
    return *car;
  }

  /// A slope rising along +x and, more gently, along +z, so any heading climbs or falls.
  Terrain& MakeHill() {
    // The 200 by 200 ground starts at -100 on both axes, which puts the world origin at its middle
    // and leaves the cars room to drive either way.
    Terrain* terrain = nullptr;
    engine.Construct([&] {
      GameObject& ground = engine.activeScene().CreateObject("Ground");
      ground.transform().SetPosition({-100, 1, -100});
      terrain = &ground.AddComponent<Terrain>();
      terrain->width = terrain->length = 200;
    });
    terrain->Generate([](float x, float z) { return 0.1f * x + 0.05f * z; });
    return *terrain;
  }

  VehicleManager& MakeManager() { return engine.activeScene().CreateObject("Vehicles").AddComponent<VehicleManager>(); }

  Engine engine;
};

// Positions and speed are compared exactly, since a kinematic car must not creep even slightly.
TEST_F(VehicleTest, ParkedCarStaysPutEvenWithThrottle) {
  CarController& car = MakeCar({3, 0, 4}, 30, /*parked=*/true);
  car.StartEngine();
  car.SetInput(1, 1, 0);
  engine.RunSeconds(1);
  EXPECT_EQ(car.transform().position(), (Vec3{3, 0, 4}));
  EXPECT_EQ(car.speed(), 0);

  // Engine and input are left as they were, so the parked state is the one thing that held the
  // car.
  car.GetComponent<PhysicsBody>()->isKinematic = false;  // unparked, it drives off
  engine.RunSeconds(1);
  EXPECT_GT(car.speed(), 0);
}

// Stopping through the toggle also clears the throttle, so 0.8 must not linger for the next start.
// The toggle reads engineRunning itself and keeps no state of its own, which is why setting the
// field directly does not confuse it.
TEST_F(VehicleTest, ToggleFollowsTheEngineState) {
  CarController& car = MakeCar({});
  ASSERT_FALSE(car.engineRunning);
  car.ToggleEngine();
  EXPECT_TRUE(car.engineRunning);
  car.SetInput(0.8f, 0, 0);
  car.ToggleEngine();
  EXPECT_FALSE(car.engineRunning);
  EXPECT_EQ(car.throttleInput, 0);

  car.engineRunning = true;  // started behind the toggle's back: the next toggle still stops it
  car.ToggleEngine();
  EXPECT_FALSE(car.engineRunning);
  EXPECT_TRUE(engine.CallOperation(car, "ToggleEngine"));
  EXPECT_TRUE(car.engineRunning);
}

TEST_F(VehicleTest, ThrottleWithTheEngineOffDoesNothing) {
  CarController& car = MakeCar({5, 0, 5});
  car.SetInput(1, 0, 0);
  engine.RunSeconds(1);
  EXPECT_EQ(car.speed(), 0);
  EXPECT_EQ(car.transform().position(), (Vec3{5, 0, 5}));
}

struct DriveCase {
  float heading;
  bool hill;
};

// GoogleTest prints the parameter through this when a case fails. It must sit in the same
// namespace as DriveCase to be found.
std::ostream& operator<<(std::ostream& out, const DriveCase& c) {
  return out << "heading " << c.heading << (c.hill ? " on the hill" : " on flat ground");
}

class DriveForwardTest : public VehicleTest, public ::testing::WithParamInterface<DriveCase> {};

// Forward is taken before the car moves and flattened, so the comparison is about heading alone. A
// dot product within 1e-4 of 1 allows the two directions to differ by about 0.8 degrees.
TEST_P(DriveForwardTest, MovesAlongItsForwardOnTheGround) {
  const DriveCase c = GetParam();
  // The ground has to exist before the car is dropped onto it; without a hill the car is expected
  // to rest at height 0.
  Terrain* hill = c.hill ? &MakeHill() : nullptr;
  CarController& car = MakeCar({10, 7, -5}, c.heading);  // dropped in above the ground: it settles onto it
  const Vec3 start = car.transform().position();
  const Vec3 forward = Normalize(Flat(car.transform().forward()));
  car.StartEngine();
  car.SetInput(1, 0, 0);
  engine.RunSeconds(2);

  const Vec3 position = car.transform().position();
  const Vec3 moved = Flat(position - start);
  EXPECT_GT(Length(moved), 5.0f);
  EXPECT_NEAR(Dot(Normalize(moved), forward), 1.0f, 1e-4f);
  EXPECT_GT(car.speed(), 0);
  EXPECT_NEAR(position.y, hill ? hill->SampleHeight(position) : 0.0f, 1e-3f);
  if (hill) {
    // On the slope the car must also tilt, its up axis matching the ground's normal where it
    // ended.
    EXPECT_NEAR(Dot(car.transform().up(), hill->Normal(position.x, position.z)), 1.0f, 1e-4f);
  }
  // The body reports the car's motion to whoever reads it.
  EXPECT_NEAR(Dot(Normalize(Flat(car.GetComponent<PhysicsBody>()->velocity)), forward), 1.0f, 1e-4f);
}

// On the hill, heading 0 climbs 0.05 per unit, 90 climbs 0.1, and 225 points to -x and -z and so
// drives downhill.
INSTANTIATE_TEST_SUITE_P(Headings, DriveForwardTest,
                         ::testing::Values(DriveCase{0, false}, DriveCase{90, false}, DriveCase{0, true},
                                           DriveCase{90, true}, DriveCase{225, true}));

TEST_F(VehicleTest, SteeringTurnsOnlyWhileRolling) {
  CarController& car = MakeCar({});
  car.StartEngine();
  car.SetInput(0, 1, 0);
  engine.RunSeconds(0.5);
  EXPECT_NEAR(car.headingDegrees(), 0, 1e-4f);  // a standing car does not turn on the spot

  // Builds up speed in a straight line first, so the turn that follows starts from heading 0 with
  // the car rolling.
  car.SetInput(1, 0, 0);
  engine.RunSeconds(1);
  car.SetInput(1, 1, 0);  // full right
  engine.RunSeconds(0.5);
  const float heading = car.headingDegrees();
  EXPECT_GT(heading, 10);
  // The upper bound keeps the heading in the first quarter turn, where a larger number plainly
  // means further right.
  EXPECT_LT(heading, 90);
  EXPECT_GT(car.transform().forward().x, 0.1f);
  car.SetInput(1, -1, 0);  // and back left
  engine.RunSeconds(0.25);
  EXPECT_LT(car.headingDegrees(), heading);
}

// Braking has to end at exactly 0. The brake stays applied for another half second, so a speed
// that slipped below zero would show as a changed position.
TEST_F(VehicleTest, BrakeStopsTheCarWithoutReversing) {
  CarController& car = MakeCar({});
  car.StartEngine();
  car.SetInput(1, 0, 0);
  engine.RunSeconds(2);
  ASSERT_GT(car.speed(), 10);
  car.SetInput(0, 0, 1);
  engine.RunSeconds(1);
  EXPECT_EQ(car.speed(), 0);
  const Vec3 stopped = car.transform().position();
  engine.RunSeconds(0.5);
  EXPECT_EQ(car.transform().position(), stopped);
}

// Tested from both sides: with the engine off the car must lose speed, yet still be rolling after
// a second.
TEST_F(VehicleTest, CoastingRollsOut) {
  CarController& car = MakeCar({});
  car.StartEngine();
  car.SetInput(1, 0, 0);
  engine.RunSeconds(1);
  const float cruising = car.speed();
  car.StopEngine();
  engine.RunSeconds(1);
  EXPECT_LT(car.speed(), cruising);
  EXPECT_GT(car.speed(), 0);
}

// Heading 0 drives towards +z, where the area ends at 5. The throttle stays down throughout, so
// both position and speed have to be held at the edge.
TEST_F(VehicleTest, AreaEdgeStopsTheCar) {
  CarController& car = MakeCar({0, 0, 0});
  car.limitToArea = true;
  car.areaMin = {-5, 0, -5};
  car.areaMax = {5, 0, 5};
  car.StartEngine();
  car.SetInput(1, 0, 0);
  engine.RunSeconds(3);
  EXPECT_FLOAT_EQ(car.transform().position().z, 5);
  EXPECT_LT(car.speed(), 1);
}

TEST_F(VehicleTest, WheelsSpinWithTheDistanceDriven) {
  CarController& car = MakeCar({});
  GameObject& wheel = engine.activeScene().CreateObject("Wheel", &car.gameObject());
  car.wheels.emplace_back(wheel);
  car.wheelRadius = 0.5f;
  car.StartEngine();
  car.SetInput(1, 0, 0);
  engine.RunSeconds(0.5);
  // Distance over radius is the angle in radians, turned into degrees and wrapped at 360. Two
  // units on a 0.5 wheel give 4 radians, about 229 degrees.
  const float expected = std::fmod(static_cast<float>(car.distanceDriven()) / 0.5f * kRadToDeg, 360.0f);
  EXPECT_GT(car.distanceDriven(), 0);
  EXPECT_NEAR(car.wheelSpinDegrees(), expected, 1e-2f);
  // Compares where the turned forward axis points, since different quaternions can stand for the
  // same rotation.
  EXPECT_NEAR(Dot(wheel.transform().localRotation() * Vec3::Forward(),
                  Quat::AngleAxis(expected, Vec3::Right()) * Vec3::Forward()),
              1.0f, 1e-4f);
}

// Both engines run, so the other car stands still for want of input and not of power. Vertical
// feeds the throttle and Horizontal the steering.
TEST_F(VehicleTest, OnlyTheActivePlayerVehicleReadsThePlayersInput) {
  VehicleManager& manager = MakeManager();
  CarController& mine = MakeCar({0, 0, 0});
  CarController& other = MakeCar({10, 0, 0});
  EXPECT_EQ(manager.cars(), (std::vector<CarController*>{&mine, &other}));
  manager.SetActivePlayerVehicle(&mine);
  mine.StartEngine();
  other.StartEngine();
  engine.input().SetAxis("Vertical", 1);
  engine.input().SetAxis("Horizontal", -0.5f);
  engine.RunFrames(3);
  EXPECT_EQ(mine.throttleInput, 1);
  EXPECT_EQ(mine.steerInput, -0.5f);
  EXPECT_GT(mine.speed(), 0);
  EXPECT_EQ(other.throttleInput, 0);
  EXPECT_EQ(other.speed(), 0);

  // The manager drops a destroyed car without being told; the check comes a frame after the
  // Destroy call.
  engine.Destroy(other.gameObject());
  engine.RunFrames(1);
  EXPECT_EQ(manager.cars(), (std::vector<CarController*>{&mine}));
}

class CarCameraTest : public VehicleTest {
 protected:
  CarCamera& MakeCamera(Vec3 at) {
    GameObject& object = engine.activeScene().CreateObject("CarCamera");
    object.transform().SetPosition(at);
    return object.AddComponent<CarCamera>();
  }
};

// The car faces +x, so behind it means towards -x. The camera starts 30 units off along z alone,
// so a gap above 5 after one frame rules out a jump to its place.
TEST_F(CarCameraTest, SetTargetMakesThePlayersCarAndFollowsItFromBehind) {
  VehicleManager& manager = MakeManager();
  CarController& car = MakeCar({0, 0, 0}, 90);
  CarCamera& camera = MakeCamera({30, 10, 30});
  camera.SetTarget(&car);
  EXPECT_EQ(manager.activePlayerVehicle.Get(), &car);

  engine.RunFrames(1);
  const float firstGap = Distance(camera.transform().position(), Vec3{-camera.distance, camera.height, 0});
  EXPECT_GT(firstGap, 5);  // it glides rather than jumps

  car.StartEngine();
  car.SetInput(1, 0, 0);
  engine.RunSeconds(3);
  const Vec3 carAt = car.transform().position();
  // Subtracting a negative height raises the point: x minus distance, y plus height. The 1.5
  // allowed below leaves room for the camera's glide.
  const Vec3 behind = carAt - Vec3{camera.distance, -camera.height, 0};
  EXPECT_LT(Distance(camera.transform().position(), behind), 1.5f);
  const Vec3 toCar = Normalize(carAt + Vec3{0, camera.lookHeight, 0} - camera.transform().position());
  EXPECT_NEAR(Dot(camera.transform().forward(), toCar), 1.0f, 1e-3f);

  // Clearing the camera's target clears the manager's active vehicle too.
  camera.SetTarget(nullptr);
  EXPECT_FALSE(manager.activePlayerVehicle);
}

TEST_F(CarCameraTest, WithoutATargetItStaysPut) {
  MakeManager();
  CarController& car = MakeCar({0, 0, 0});
  CarCamera& camera = MakeCamera({4, 5, 6});
  engine.RunSeconds(0.5);
  EXPECT_EQ(camera.transform().position(), (Vec3{4, 5, 6}));

  camera.SetTarget(&car);
  engine.Destroy(car.gameObject());
  engine.RunFrames(1);
  // Read after the frame in which the car went away, so whatever that frame did to the camera is
  // not counted.
  const Vec3 held = camera.transform().position();
  engine.RunSeconds(0.5);  // its car is gone: it holds where it was
  EXPECT_EQ(camera.transform().position(), held);
}

// The camera still keeps its target when there is no manager; what fails is making the car the
// player's, and that is logged.
TEST_F(CarCameraTest, SetTargetWithoutAManagerSaysSo) {
  CarController& car = MakeCar({0, 0, 0});
  CarCamera& camera = MakeCamera({0, 0, -10});
  camera.SetTarget(&car);
  EXPECT_TRUE(engine.log().Contains("no enabled VehicleManager"));
  EXPECT_FALSE(car.isActivePlayerVehicle());
  EXPECT_EQ(camera.target.Get(), &car);
}

}  // namespace
