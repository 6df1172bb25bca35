// How the living world looks: each shipped species built from its look data keeps a silhouette of its own, and
// a car built by AddCarLook has dark wheels that roll and steer, see-through windows and a silent hum when parked.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/CarWheels.h"
#include "packages/vehicle/EngineHum.h"
#include "packages/vehicle/VehicleManager.h"
#include "scenes/HuntTemplates.h"
#include "scenes/WorldLooks.h"
#include "scenes/content/Content.h"

using namespace engine;

namespace {

class WorldLooksTest : public ::testing::Test {
 protected:
  WorldLooksTest() {
    engine.AddScene({"World", [](Scene&) {}});
    engine.LoadSceneNow("World");
    std::string error;
    auto loaded = std::make_shared<scenes::Content>();
    EXPECT_TRUE(scenes::LoadContent(scenes::DefaultDataDir(), *loaded, error)) << error;
    content = loaded;
  }

  GameObject& Species(const std::string& id) {
    const scenes::SpeciesInfo* info = nullptr;
    for (const auto& s : content->species)
      if (s.id == id) info = &s;
    EXPECT_NE(info, nullptr) << id;
    GameObject* made = nullptr;
    engine.Construct([&] { made = &engine.Instantiate(*scenes::AnimalTemplate(content, info->number), {}, Quat{}); });
    return *made;
  }

  static const MeshRenderer& Mesh(GameObject& root, const std::string& path) {
    GameObject* part = root.Find(path);
    EXPECT_NE(part, nullptr) << root.name() << "/" << path;
    static const MeshRenderer none;
    const MeshRenderer* mesh = part ? part->GetComponent<MeshRenderer>() : nullptr;
    return mesh ? *mesh : none;
  }

  Engine engine;
  std::shared_ptr<const scenes::Content> content;
};

TEST_F(WorldLooksTest, EachSpeciesHasItsOwnSilhouette) {
  GameObject& deer = Species("deer");
  GameObject& moose = Species("moose");
  GameObject& boar = Species("boar");
  GameObject& hare = Species("hare");
  GameObject& wolf = Species("wolf");
  GameObject& bear = Species("bear");

  // Antlers with tines, a moose's far larger than a deer's; nobody else carries any.
  EXPECT_NE(deer.Find("Head/AntlerL/TineTop"), nullptr);
  EXPECT_GT(Mesh(moose, "Head/AntlerL").size.y, Mesh(deer, "Head/AntlerL").size.y * 1.3f);
  for (GameObject* other : {&boar, &hare, &wolf, &bear}) EXPECT_EQ(other->Find("Head/AntlerL"), nullptr);
  // The boar's tusks on a muzzle; grazers have none.
  EXPECT_NE(boar.Find("Head/TuskR"), nullptr);
  EXPECT_NE(boar.Find("Head/Snout"), nullptr);
  EXPECT_EQ(deer.Find("Head/Snout"), nullptr);
  // The hare's ears stand taller than its head; the deer's are small beside its head.
  EXPECT_GT(Mesh(hare, "Head/EarL").size.y, Mesh(hare, "Head").size.y * 1.5f);
  EXPECT_LT(Mesh(deer, "Head/EarL").size.y, Mesh(deer, "Head").size.y);
  // The wolf lean with a long bushy tail; the bear heavy-legged with round ears.
  EXPECT_GT(Mesh(wolf, "Tail").size.y, Mesh(deer, "Tail").size.y * 2);
  EXPECT_GT(Mesh(wolf, "Tail").size.x, Mesh(wolf, "LegFL").size.x);
  EXPECT_GT(Mesh(bear, "LegFL").size.x, Mesh(wolf, "LegFL").size.x * 2);
  EXPECT_EQ(Mesh(bear, "Head/EarL").mesh, MeshKind::Sphere);
  EXPECT_EQ(Mesh(wolf, "Head/EarL").mesh, MeshKind::Cone);
  // A long neck holds the head high, a short one low: the deer's head is above its back, the boar's is not.
  EXPECT_GT(deer.Find("Head")->transform().position().y,
            deer.Find("Body")->transform().position().y + Mesh(deer, "Body").size.y * 0.5f);
  EXPECT_LT(boar.Find("Head")->transform().position().y,
            boar.Find("Body")->transform().position().y + Mesh(boar, "Body").size.y * 0.5f);
}

TEST_F(WorldLooksTest, ACarLooksTheWayItDrives) {
  const scenes::CarInfo& info = content->cars.at(0);
  vehicle::CarController* controller = nullptr;
  scenes::CarLook look;
  vehicle::VehicleManager* manager = nullptr;
  engine.Construct([&] {
    manager = &engine.activeScene().CreateObject("Vehicles").AddComponent<vehicle::VehicleManager>();
    GameObject& car = engine.activeScene().CreateObject("Car");
    controller = &car.AddComponent<vehicle::CarController>();
    look = scenes::AddCarLook(car, info);
  });
  GameObject& car = controller->gameObject();
  ASSERT_NE(look.wheels, nullptr);
  ASSERT_EQ(look.wheels->wheels.size(), 4u);
  for (const char* name : {"WheelFL", "WheelFR", "WheelBL", "WheelBR"}) {
    const MeshRenderer& tyre = Mesh(car, std::string(name) + "/Tyre");
    EXPECT_EQ(tyre.mesh, MeshKind::Cylinder) << name;
    EXPECT_LT(tyre.color.r + tyre.color.g + tyre.color.b, 0.5f) << name;
    // On its side: the cylinder's axis runs across the car, and the tyre touches the ground.
    GameObject& wheel = *car.Find(std::string(name) + "/Tyre");
    EXPECT_NEAR(std::abs(Dot(wheel.transform().up(), car.transform().right())), 1, 1e-4f) << name;
    EXPECT_NEAR(wheel.transform().position().y, tyre.size.x * 0.5f, 1e-3f) << name;
  }
  const MeshRenderer& windows = Mesh(car, "Look/Windows");
  const MeshRenderer& body = Mesh(car, "Look/Body");
  EXPECT_LT(windows.color.a, 1);
  EXPECT_LT(windows.color.r + windows.color.g + windows.color.b, body.color.r + body.color.g + body.color.b);
  EXPECT_EQ(body.color, info.colour);
  EXPECT_NE(car.Find("Look/HeadlightL"), nullptr);
  EXPECT_NE(car.Find("Look/TaillightR"), nullptr);

  // Parked with nobody in it: silent, but the hum is looping, ready to be heard.
  engine.RunFrames(2);
  auto* hum = car.GetComponent<AudioSource>();
  ASSERT_NE(hum, nullptr);
  EXPECT_EQ(hum->clip, "EngineHum");
  EXPECT_TRUE(hum->loop);
  EXPECT_TRUE(hum->isPlaying());
  EXPECT_EQ(hum->volume, 0);

  // Driven: the hum rises, the tyres roll and the front wheels turn into the bend.
  manager->SetActivePlayerVehicle(controller);
  controller->readPlayerInput = false;
  controller->StartEngine();
  controller->SetInput(1, 1, 0);
  engine.RunSeconds(1);
  EXPECT_GT(hum->volume, look.hum->idleVolume);
  EXPECT_GT(controller->speed(), 1);
  EXPECT_NE(look.wheels->spinDegrees(), 0);
  EXPECT_GT(look.wheels->steerDegrees(), 5);
  const Vec3 front = car.Find("WheelFL")->transform().forward(), back = car.Find("WheelBL")->transform().forward();
  EXPECT_GT(Dot(front, car.transform().right()), 0.1f) << "turned right";
  EXPECT_NEAR(Dot(back, car.transform().right()), 0, 1e-4f);
}

}  // namespace
