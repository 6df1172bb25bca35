#pragma once
// The low-poly model of a gun held in view, built from the engine's built-in meshes below the gun's object.
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace fps {

/// Proportions and colours of one gun, in the gun object's space (x right, y up, z along the barrel), world
/// units. A part with a length of 0 is left out.
struct GunModelShape {
  /// The receiver (the slide of a pistol), centred on the model's origin.
  engine::Vec3 receiver{0.05f, 0.06f, 0.24f};
  float barrelLength = 0.35f;
  float barrelWidth = 0.022f;
  /// Behind the receiver.
  float stockLength = 0.2f;
  float gripHeight = 0.08f;
  /// Below the front of the receiver.
  float magazineHeight = 0.06f;
  /// A telescopic sight on top, this long.
  float scopeLength = 0;
  /// A slide under the barrel, this long (a pump-action).
  float pumpLength = 0;
  /// A flashlight under the barrel.
  bool flashlight = false;
  engine::Color metal{0.16f, 0.16f, 0.18f, 1};
  /// Stock, grip and pump.
  engine::Color furniture{0.36f, 0.22f, 0.12f, 1};
};

/// What BuildGunModel made that the game talks to.
struct GunModelParts {
  /// The model's root ("Model"), carrying the GunRecoil.
  engine::GameObject* model = nullptr;
  /// The end of the barrel ("Muzzle"), carrying the MuzzleFlash with its mesh and light, unlit.
  engine::GameObject* muzzle = nullptr;
  /// The flashlight's spot light ("Flashlight"), switched off; null without one.
  engine::GameObject* flashlight = nullptr;
};

/// Builds the model below `gun` (call it inside the scene's construction, so Awake sees the parts in place).
/// The flashlight hangs from the gun object itself, not the model, so the recoil does not swing its beam.
GunModelParts BuildGunModel(engine::Scene& scene, engine::GameObject& gun, const GunModelShape& shape);

}  // namespace fps
