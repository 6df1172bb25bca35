// The car as the player sees and hears it: tyres rolling with the speed about their axle, the front pair
// steering, and the engine hum following the throttle only while the player drives.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/CarWheels.h"
#include "packages/vehicle/EngineHum.h"
#include "packages/vehicle/VehicleManager.h"

using namespace engine;
using vehicle::CarController;
using vehicle::CarWheels;
using vehicle::EngineHum;
using vehicle::VehicleManager;

namespace {

class CarLookTest : public ::testing::Test {
 protected:
  CarLookTest() {
    engine.AddScene({"Road", [](Scene&) {}});
    engine.LoadSceneNow("Road");
    engine.Construct([&] {
      manager = &engine.activeScene().CreateObject("Vehicles").AddComponent<VehicleManager>();
      GameObject& root = engine.activeScene().CreateObject("Car");
      car = &root.AddComponent<CarController>();  // no body: it moves its own transform
      car->alignToGround = false;
      wheels = &root.AddComponent<CarWheels>();
      wheels->wheelRadius = 0.35f;
      wheels->maxSteerDegrees = 30;
      for (int i = 0; i < 4; ++i) {
        GameObject& pivot = engine.activeScene().CreateObject("Wheel" + std::to_string(i), &root);
        pivot.transform().SetLocalPosition({i % 2 ? 0.9f : -0.9f, 0.35f, i < 2 ? 1.3f : -1.3f});
        GameObject& tyre = engine.activeScene().CreateObject("Tyre", &pivot);
        tyre.transform().SetLocalEulerAngles({0, 0, 90});  // a cylinder laid along the axle
        wheels->wheels.push_back({pivot, tyre, i < 2});
      }
      source = &root.AddComponent<AudioSource>();
      source->clip = "EngineHum";
      source->loop = true;
      source->volume = 0;
      hum = &root.AddComponent<EngineHum>();
      hum->source = source;
      hum->response = 0;
    });
    engine.RunFrames(1);
  }

  GameObject& Tyre(int i) { return *wheels->wheels[static_cast<std::size_t>(i)].tyre.Get(); }
  GameObject& Pivot(int i) { return *wheels->wheels[static_cast<std::size_t>(i)].pivot.Get(); }

  Engine engine;
  VehicleManager* manager = nullptr;
  CarController* car = nullptr;
  CarWheels* wheels = nullptr;
  AudioSource* source = nullptr;
  EngineHum* hum = nullptr;
};

/// Degrees the tyre has rolled forward about the car's right axis, read from where its local x (a spoke) points.
float Rolled(const GameObject& tyre, const GameObject& car) {
  Vec3 spoke = tyre.transform().rotation() * Vec3::Right();
  Vec3 fwd = car.transform().forward(), up = car.transform().up();
  float degrees = std::atan2(Dot(spoke, fwd), Dot(spoke, up)) * kRadToDeg;  // the top rolls forward
  return degrees < 0 ? degrees + 360 : degrees;
}

TEST_F(CarLookTest, TyresRollAboutTheAxleByTheDistanceDriven) {
  car->StartEngine();
  std::vector<float> rolled;
  for (float throttle : {1.0f, -1.0f}) {
    car->SetInput(throttle, 0, 0);
    const double before = car->distanceDriven();
    const float startRoll = Rolled(Tyre(2), car->gameObject());
    for (int frame = 0; frame < 30; ++frame) {
      engine.RunFrames(1);
      // The axle stays the car's right axis: the tyre never wobbles off it.
      EXPECT_LT(std::abs(std::abs(Dot(Tyre(3).transform().up(), car->transform().right())) - 1), 1e-3f);
    }
    const double driven = car->distanceDriven() - before;
    ASSERT_GT(std::abs(driven), 0.05);
    const float expected = std::fmod(static_cast<float>(driven) / 0.35f * kRadToDeg + 720.0f, 360.0f);
    const float got = std::fmod(Rolled(Tyre(2), car->gameObject()) - startRoll + 720.0f, 360.0f);
    EXPECT_LT(std::abs(std::remainder(got - expected, 360.0f)), 0.1f) << "throttle " << throttle;
    car->Halt();
  }
  // A stopped car's tyres stay as they are.
  car->SetInput(0, 0, 1);
  engine.RunFrames(2);
  const Quat held = Tyre(0).transform().localRotation();
  engine.RunSeconds(0.5);
  EXPECT_EQ(Tyre(0).transform().localRotation(), held);
}

TEST_F(CarLookTest, FrontWheelsTurnWithTheSteeringAndTheRearOnesDoNot) {
  auto yaw = [&](int i) {
    Vec3 f = Pivot(i).transform().localRotation() * Vec3::Forward();
    return std::atan2(f.x, f.z) * kRadToDeg;
  };
  struct Case {
    float steer;
    float frontYaw;
  };
  for (Case c : {Case{1, 30}, Case{-1, -30}, Case{0.5f, 15}, Case{0, 0}}) {
    car->SetInput(0, c.steer, 0);
    engine.RunSeconds(1);
    EXPECT_NEAR(yaw(0), c.frontYaw, 0.1f) << c.steer;
    EXPECT_NEAR(yaw(1), c.frontYaw, 0.1f) << c.steer;
    EXPECT_NEAR(yaw(2), 0, 1e-3f) << c.steer;
    EXPECT_NEAR(yaw(3), 0, 1e-3f) << c.steer;
  }
}

TEST_F(CarLookTest, EngineHumFollowsTheThrottleOnlyWhileThePlayerDrives) {
  struct Case {
    bool driving;
    bool running;
    float throttle;
    float volume;
  };
  const float idle = hum->idleVolume, full = hum->fullVolume;
  for (Case c : {Case{false, true, 1, 0}, Case{true, false, 0, 0}, Case{true, true, 0, idle},
                 Case{true, true, 0.5f, (idle + full) / 2}, Case{true, true, 1, full}, Case{true, true, -1, full},
                 Case{false, false, 0, 0}}) {
    manager->SetActivePlayerVehicle(c.driving ? car : nullptr);
    car->readPlayerInput = false;
    if (c.running)
      car->StartEngine();
    else
      car->StopEngine();
    car->SetInput(c.throttle, 0, 0);
    engine.RunFrames(2);
    EXPECT_NEAR(source->volume, c.volume, 1e-4f)
        << "driving " << c.driving << " running " << c.running << " throttle " << c.throttle;
  }

  // Eased by default: a pedal stab rises over a few frames, not at once.
  hum->response = 8;
  manager->SetActivePlayerVehicle(car);
  car->StartEngine();
  car->SetInput(0, 0, 0);
  engine.RunFrames(30);
  car->SetInput(1, 0, 0);
  engine.RunFrames(1);
  EXPECT_GT(source->volume, idle);
  EXPECT_LT(source->volume, full - 0.2f);
  engine.RunSeconds(1);
  EXPECT_NEAR(source->volume, full, 1e-2f);
}

}  // namespace
