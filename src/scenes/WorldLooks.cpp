/*
 * Builds the visible side of cars, guns and the minimap from content records and plain meshes. A
 * car gets a "Look" object for the fixed body parts and four wheel objects beside it, all children
 * of the car so they move with it. The wheel and hum components are added to the car itself and
 * pointed at the parts they drive. The car and minimap builders return plain pointers to
 * components that the game objects hold, so those pointers last only as long as the objects do.
 */
#include "scenes/WorldLooks.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/ui/RawImage.h"
#include "game/hud/MinimapView.h"
#include "packages/minimap/Minimap.h"
#include "packages/vehicle/CarWheels.h"
#include "packages/vehicle/EngineHum.h"
#include "scenes/SceneKit.h"

namespace scenes {

fps::GunModelShape GunShape(const GunInfo& gun) {
  fps::GunModelShape shape;
  shape.receiver = gun.look.receiver;
  shape.barrelLength = gun.look.barrelLength;
  shape.barrelWidth = gun.look.barrelWidth;
  shape.stockLength = gun.look.stockLength;
  shape.gripHeight = gun.look.gripHeight;
  shape.magazineHeight = gun.look.magazineHeight;
  shape.scopeLength = gun.look.scopeLength;
  shape.pumpLength = gun.look.pumpLength;
  // The one value taken from outside gun.look: a gun that uses a light in play also shows one on
  // its model.
  shape.flashlight = gun.usesLight;
  shape.metal = gun.look.metal;
  shape.furniture = gun.look.furniture;
  return shape;
}

using engine::Color;
using engine::GameObject;
using engine::MeshKind;
using engine::Vec3;

namespace {

constexpr Color kTyre{0.07f, 0.07f, 0.07f, 1};
constexpr Color kHub{0.62f, 0.62f, 0.64f, 1};
constexpr Color kGlass{0.08f, 0.12f, 0.16f, 0.6f};
constexpr Color kHeadlight{1.0f, 0.96f, 0.78f, 1};
constexpr Color kTaillight{0.8f, 0.06f, 0.05f, 1};
/// Seconds of the engine hum clip when nothing registered it; it loops, so only its existence matters.
constexpr double kHumSeconds = 1.0;

// The position is local to the parent, and the size goes to the renderer instead of the
// transform's scale. A part can therefore have children, as the tyre has its hub, without
// stretching them.
GameObject& Part(GameObject& parent, const std::string& name, Vec3 at, MeshKind mesh, Vec3 size, Color color) {
  GameObject& part = parent.scene().CreateObject(name, &parent);
  part.transform().SetLocalPosition(at);
  auto& renderer = part.AddComponent<engine::MeshRenderer>();
  renderer.mesh = mesh;
  renderer.size = size;
  renderer.color = color;
  return part;
}

Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

}  // namespace

CarLook AddCarLook(GameObject& car, const CarInfo& info) {
  engine::Engine& engine = car.engine();
  // The floors keep the proportions below usable for a tiny size: with w at least 0.5, wx is at
  // least 0.2, so left and right wheels stay apart.
  const float w = std::max(info.size.x, 0.5f), h = std::max(info.size.y, 0.5f), l = std::max(info.size.z, 1.0f);
  // Heights stack up from the ground: for h = 1.5 the body spans 0.2975 to 0.9725, the glass ends
  // at 1.5725 and the roof at 1.6325.
  const float clearance = kCarWheelRadius * 0.85f;
  const float lowerHeight = h * 0.45f, cabinHeight = h * 0.4f;
  const float lowerTop = clearance + lowerHeight;

  GameObject& look = car.scene().CreateObject("Look", &car);
  Part(look, "Body", {0, clearance + lowerHeight * 0.5f, 0}, MeshKind::Box, {w, lowerHeight, l}, info.colour);
  // The cabin sits a little back of centre: glass all round under a roof in the body colour.
  const float cabinZ = -l * 0.08f, cabinLength = l * 0.5f;
  Part(look, "Windows", {0, lowerTop + cabinHeight * 0.5f, cabinZ}, MeshKind::Box,
       {w * 0.86f, cabinHeight, cabinLength * 0.96f}, kGlass);
  Part(look, "Roof", {0, lowerTop + cabinHeight + 0.03f, cabinZ}, MeshKind::Box, {w * 0.9f, 0.06f, cabinLength},
       info.colour);
  // The front is +z. The bumper's centre lies 0.04 past the nose and it is 0.1 deep, so it sinks
  // 0.01 into the body and leaves no gap.
  Part(look, "Bumper", {0, clearance + 0.08f, l * 0.5f + 0.04f}, MeshKind::Box, {w * 0.96f, 0.16f, 0.1f},
       Darker(info.colour, 0.45f));
  for (float side : {-1.0f, 1.0f}) {
    const char* s = side < 0 ? "L" : "R";
    const float x = side * w * 0.34f, y = clearance + lowerHeight * 0.7f;
    // Set 0.01 outside the body and 0.04 deep, a lamp stands out by 0.03, so its face does not
    // share a plane with the body's.
    Part(look, std::string("Headlight") + s, {x, y, l * 0.5f + 0.01f}, MeshKind::Box, {w * 0.18f, 0.12f, 0.04f},
         kHeadlight);
    Part(look, std::string("Taillight") + s, {x, y, -l * 0.5f - 0.01f}, MeshKind::Box, {w * 0.16f, 0.1f, 0.04f},
         kTaillight);
  }

  auto& wheels = car.AddComponent<vehicle::CarWheels>();
  wheels.wheelRadius = kCarWheelRadius;
  // Car content allows a steer of 1 to 60, but the wheels are posed within 5 to 45: a car with 60
  // shows 45.
  wheels.maxSteerDegrees = std::clamp(info.steer, 5.0f, 45.0f);
  struct Spot {
    const char* name;
    float x, z;
    bool front;
  };
  // The tyres are 0.3 wide, so each stands out 0.1 from the body: for w = 2 the centre is at 0.95
  // and the outer face at 1.1.
  const float wx = w * 0.5f - 0.05f, wz = l * 0.32f;
  for (const Spot& spot : {Spot{"WheelFL", -wx, wz, true}, Spot{"WheelFR", wx, wz, true},
                           Spot{"WheelBL", -wx, -wz, false}, Spot{"WheelBR", wx, -wz, false}}) {
    GameObject& pivot = car.scene().CreateObject(spot.name, &car);
    // Raised by one radius, so the tyre's lowest point meets the ground at the car's origin.
    pivot.transform().SetLocalPosition({spot.x, kCarWheelRadius, spot.z});
    // A cylinder stands along its y axis: laid on its side it lines up with the axle.
    GameObject& tyre =
        Part(pivot, "Tyre", {}, MeshKind::Cylinder, {kCarWheelRadius * 2, 0.3f, kCarWheelRadius * 2}, kTyre);
    tyre.transform().SetLocalEulerAngles({0, 0, 90});
    // A bar across the hub, so the roll shows.
    Part(tyre, "Hub", {}, MeshKind::Box, {kCarWheelRadius * 1.1f, 0.32f, 0.09f}, kHub);
    wheels.wheels.push_back({pivot, tyre, spot.front});
  }

  // Registers the fallback only when the name is unknown, so a clip registered earlier keeps its
  // own length.
  if (!engine.audio().FindClip("EngineHum")) engine.audio().RegisterClip({"EngineHum", kHumSeconds});
  auto& source = car.AddComponent<engine::AudioSource>();
  source.clip = "EngineHum";
  source.loop = true;
  source.playOnAwake = true;
  source.volume = 0;  // silent until someone drives
  auto& hum = car.AddComponent<vehicle::EngineHum>();
  hum.source = &source;
  return {&wheels, &hum};
}

MinimapHud BuildMinimapHud(GameObject& hudRoot, GameObject& player, float worldRadius) {
  GameObject& object = MakeRect(hudRoot, "Minimap", {{0, 1}, {120, -170}, {200, 200}});
  object.AddComponent<engine::RawImage>();
  auto& map = object.AddComponent<minimap::Minimap>();
  map.target = &player;
  map.worldRadius = worldRadius;
  auto& view = object.AddComponent<game::MinimapView>();
  view.map = &map;
  return {&object, &map, &view};
}

}  // namespace scenes
