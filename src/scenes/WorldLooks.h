#pragma once
// Builders for how the living world looks that the scenes call: a car's body, wheels, lights and engine
// sound, a gun's shape, and the HUD minimap.
#include "engine/scene/GameObject.h"
#include "packages/fps/GunModel.h"
#include "scenes/content/Content.h"

namespace minimap {
class Minimap;
}
namespace vehicle {
class CarWheels;
class EngineHum;
}  // namespace vehicle
namespace game {
class MinimapView;
}

namespace scenes {

/// A gun's look from weapons.json as the model builder takes it (the held gun and the shop's stand alike).
fps::GunModelShape GunShape(const GunInfo& gun);

/// Tyre radius of every car: the wheels' rolling and the body's ground clearance follow it.
inline constexpr float kCarWheelRadius = 0.35f;

/// What AddCarLook made that the scene may want to reach.
struct CarLook {
  vehicle::CarWheels* wheels = nullptr;
  vehicle::EngineHum* hum = nullptr;
};

/// Puts the look of a car under `car` (facing +z, wheels on the ground at its origin): the body in the car's
/// colour, a roof over dark see-through windows, head and tail lights, four dark wheels ("WheelFL", "WheelFR",
/// "WheelBL", "WheelBR", each a steering pivot with a rolling "Tyre") posed by a vehicle::CarWheels, and a
/// looping "EngineHum" AudioSource whose volume a vehicle::EngineHum sets from the throttle. Adds no
/// CarController: the wheels find the car's when it has one.
CarLook AddCarLook(engine::GameObject& car, const CarInfo& info);

/// What BuildMinimapHud made: the scene points the GameManager at `map` (its target switches to the car while
/// driving).
struct MinimapHud {
  engine::GameObject* object = nullptr;
  minimap::Minimap* map = nullptr;
  game::MinimapView* view = nullptr;
};

/// The round minimap in the HUD's top-left corner (200x200 layout units), centred on `player`, showing
/// `worldRadius` units around it.
MinimapHud BuildMinimapHud(engine::GameObject& hudRoot, engine::GameObject& player, float worldRadius = 80);

}  // namespace scenes
