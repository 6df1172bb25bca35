#include "packages/fps/GunModel.h"

#include <algorithm>

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "packages/fps/GunRecoil.h"
#include "packages/fps/MuzzleFlash.h"

namespace fps {

using engine::Color;
using engine::GameObject;
using engine::MeshKind;
using engine::Vec3;

namespace {

constexpr Vec3 kAlongZ{90, 0, 0};  // turns a mesh that stands along y to lie along the barrel
constexpr Color kFlashColour{1.0f, 0.9f, 0.45f, 1};
constexpr Color kFlashlightColour{1.0f, 0.93f, 0.8f, 1};

GameObject& Part(engine::Scene& scene, GameObject& parent, const char* name, MeshKind mesh, Vec3 size, Color colour,
                 Vec3 position, Vec3 euler = {}) {
  GameObject& part = scene.CreateObject(name, &parent);
  part.transform().SetLocalPosition(position);
  part.transform().SetLocalEulerAngles(euler);
  auto& renderer = part.AddComponent<engine::MeshRenderer>();
  renderer.mesh = mesh;
  renderer.size = size;
  renderer.color = colour;
  renderer.castShadows = false;  // it floats in front of the eye; a shadow would land far from it
  return part;
}

}  // namespace

GunModelParts BuildGunModel(engine::Scene& scene, GameObject& gun, const GunModelShape& shape) {
  GunModelParts parts;
  GameObject& model = scene.CreateObject("Model", &gun);
  parts.model = &model;
  const Vec3 r = shape.receiver;
  const float front = r.z / 2, back = -r.z / 2, bottom = -r.y / 2, top = r.y / 2;

  Part(scene, model, "Receiver", MeshKind::Box, r, shape.metal, {});
  if (shape.barrelLength > 0)
    Part(scene, model, "Barrel", MeshKind::Cylinder, {shape.barrelWidth, shape.barrelLength, shape.barrelWidth},
         shape.metal, {0, top * 0.35f, front + shape.barrelLength / 2}, kAlongZ);
  if (shape.stockLength > 0)
    Part(scene, model, "Stock", MeshKind::Box, {r.x * 0.8f, r.y * 1.3f, shape.stockLength}, shape.furniture,
         {0, bottom * 0.6f, back - shape.stockLength / 2}, {-6, 0, 0});
  if (shape.gripHeight > 0)
    Part(scene, model, "Grip", MeshKind::Box, {r.x * 0.75f, shape.gripHeight, r.y * 0.55f}, shape.furniture,
         {0, bottom - shape.gripHeight / 2 + 0.01f, back + r.z * 0.22f}, {-15, 0, 0});
  if (shape.magazineHeight > 0)
    Part(scene, model, "Magazine", MeshKind::Box, {r.x * 0.6f, shape.magazineHeight, r.y * 0.6f}, shape.metal,
         {0, bottom - shape.magazineHeight / 2 + 0.005f, front - r.z * 0.3f}, {8, 0, 0});
  if (shape.scopeLength > 0) {
    const float width = r.x * 0.8f;
    Part(scene, model, "Scope", MeshKind::Cylinder, {width, shape.scopeLength, width}, {0.1f, 0.1f, 0.12f, 1},
         {0, top + width * 0.9f, front * 0.3f}, kAlongZ);
    Part(scene, model, "ScopeMount", MeshKind::Box, {width * 0.5f, width * 0.6f, shape.scopeLength * 0.5f}, shape.metal,
         {0, top + width * 0.25f, front * 0.3f});
  }
  if (shape.pumpLength > 0)
    Part(scene, model, "Pump", MeshKind::Cylinder,
         {shape.barrelWidth * 1.8f, shape.pumpLength, shape.barrelWidth * 1.6f}, shape.furniture,
         {0, top * 0.35f - shape.barrelWidth * 1.4f, front + shape.barrelLength * 0.35f}, kAlongZ);

  // The flash sits just past the barrel's end, stretched down the line of fire; a ball reads as a burst from
  // any angle, where a cone seen from behind is only a disc. Its light hangs a little behind and above it, so
  // it lights the side of the flash the eye sees, and the barrel.
  const float muzzleZ = front + shape.barrelLength;
  const float bore = std::clamp(shape.barrelWidth / 0.024f, 0.7f, 1.3f);  // a pistol's flash is smaller
  GameObject& muzzle = Part(scene, model, "Muzzle", MeshKind::Sphere, Vec3{0.075f, 0.075f, 0.13f} * bore, kFlashColour,
                            {0, top * 0.35f, muzzleZ + 0.06f * bore});
  GameObject& glow = scene.CreateObject("Glow", &muzzle);
  glow.transform().SetLocalPosition({0, 0.04f, -0.12f});
  auto& flashLight = glow.AddComponent<engine::Light>();
  flashLight.type = engine::LightType::Point;
  flashLight.color = {1.0f, 0.75f, 0.35f, 1};
  flashLight.intensity = 3;
  flashLight.range = 5;
  muzzle.AddComponent<MuzzleFlash>();
  parts.muzzle = &muzzle;

  if (shape.flashlight) {
    const float below = bottom - shape.barrelWidth;
    Part(scene, model, "Torch", MeshKind::Cylinder, {0.03f, 0.09f, 0.03f}, {0.1f, 0.1f, 0.1f, 1},
         {0, below, front + 0.05f}, kAlongZ);
    GameObject& beam = scene.CreateObject("Flashlight", &gun);
    beam.transform().SetLocalPosition({0, below, front + 0.1f});
    auto& light = beam.AddComponent<engine::Light>();
    light.type = engine::LightType::Spot;
    light.color = kFlashlightColour;
    // Bright to about 40 m, as far as a gun shoots well; the light fades out by its range.
    light.intensity = 2.4f;
    light.range = 60;
    light.spotAngle = 40;
    light.SetEnabled(false);
    parts.flashlight = &beam;
  }
  model.AddComponent<GunRecoil>();
  return parts;
}

}  // namespace fps
