#include "packages/creature/AnimalLook.h"

#include <cmath>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace creature {

using engine::CapsuleCollider;
using engine::CapsuleDirection;
using engine::Color;
using engine::GameObject;
using engine::MeshKind;
using engine::MeshRenderer;
using engine::Quat;
using engine::Vec3;

AnimalLook AnimalLook::Deer() {
  AnimalLook look;
  look.antlers = true;
  return look;
}

AnimalLook AnimalLook::Boar() {
  AnimalLook look;
  look.bodyColor = look.headColor = {0.30f, 0.24f, 0.20f, 1};
  look.legColor = {0.22f, 0.18f, 0.15f, 1};
  look.bodyLength = 1.3f, look.bodyHeight = 0.65f, look.bodyWidth = 0.55f;
  look.legLength = 0.4f, look.legThickness = 0.12f;
  look.neckLength = 0.2f, look.neckTilt = 70.0f, look.headSize = 0.4f;
  look.tusks = true;
  look.earSize = 0.1f;
  look.snoutLength = 0.15f;
  look.snoutColor = {0.45f, 0.32f, 0.30f, 1};
  return look;
}

AnimalLook AnimalLook::Bear() {
  AnimalLook look;
  look.bodyColor = look.headColor = {0.25f, 0.16f, 0.10f, 1};
  look.legColor = {0.20f, 0.13f, 0.08f, 1};
  look.bodyLength = 1.9f, look.bodyHeight = 1.0f, look.bodyWidth = 0.9f;
  look.legLength = 0.6f, look.legThickness = 0.22f;
  look.neckLength = 0.3f, look.neckTilt = 60.0f, look.headSize = 0.5f;
  look.earSize = 0.14f;
  look.roundEars = true;
  look.snoutLength = 0.2f;
  look.tail = false;
  look.hooves = false;
  look.hump = true;
  return look;
}

AnimalLook AnimalLook::Wolf() {
  AnimalLook look;
  look.bodyColor = look.headColor = {0.50f, 0.50f, 0.52f, 1};
  look.legColor = {0.42f, 0.42f, 0.44f, 1};
  look.bodyLength = 1.2f, look.bodyHeight = 0.45f, look.bodyWidth = 0.35f;
  look.legLength = 0.55f, look.legThickness = 0.08f;
  look.neckLength = 0.3f, look.neckTilt = 55.0f, look.headSize = 0.28f;
  look.earSize = 0.12f;
  look.snoutLength = 0.14f;
  look.tailLength = 0.45f, look.tailThickness = 0.12f, look.tailDroop = 45;
  look.hooves = false;
  return look;
}

namespace {

constexpr Color kCream{0.9f, 0.86f, 0.76f, 1};
/// Turns a part standing along y to lie along z (forward).
const Quat kAlongZ = Quat::AngleAxis(90, Vec3::Right());
constexpr Color kHoof{0.12f, 0.1f, 0.09f, 1};
constexpr Color kNose{0.1f, 0.08f, 0.08f, 1};

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}
Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

/// A child with a mesh; the mesh sits at `offset` from the child's pivot.
GameObject& AddPart(GameObject& parent, const char* name, Vec3 position, Quat rotation, MeshKind mesh, Vec3 size,
                    Color color, Vec3 offset = {}) {
  GameObject& part = parent.scene().CreateObject(name, &parent);
  part.transform().SetLocalPosition(position);
  part.transform().SetLocalRotation(rotation);
  auto& renderer = part.AddComponent<MeshRenderer>();
  renderer.mesh = mesh;
  renderer.size = size;
  renderer.color = color;
  renderer.offset = offset;
  return part;
}

void AddCapsule(GameObject& part, float radius, float height, CapsuleDirection direction, Vec3 center) {
  auto& capsule = part.AddComponent<CapsuleCollider>();
  capsule.radius = radius;
  capsule.height = height;
  capsule.direction = direction;
  capsule.center = center;
}

/// Replaces a size that is not a positive number by the default look's, noting it in `bad`.
void Sane(float& value, float fallback, const char* name, std::string& bad) {
  if (std::isfinite(value) && value > 0) return;
  if (!bad.empty()) bad += ", ";
  bad += name;
  value = fallback;
}

}  // namespace

GameObject& BuildAnimalBody(GameObject& root, const AnimalLook& requested) {
  if (root.FindChild("Body")) {
    root.engine().log().Error("BuildAnimalBody: '" + root.Path() + "' already has a body; left as it is");
    return root;
  }
  AnimalLook look = requested;
  const AnimalLook d;
  std::string bad;
  Sane(look.bodyLength, d.bodyLength, "bodyLength", bad);
  Sane(look.bodyHeight, d.bodyHeight, "bodyHeight", bad);
  Sane(look.bodyWidth, d.bodyWidth, "bodyWidth", bad);
  Sane(look.legLength, d.legLength, "legLength", bad);
  Sane(look.legThickness, d.legThickness, "legThickness", bad);
  Sane(look.neckLength, d.neckLength, "neckLength", bad);
  Sane(look.headSize, d.headSize, "headSize", bad);
  Sane(look.antlerSize, d.antlerSize, "antlerSize", bad);
  Sane(look.tuskLength, d.tuskLength, "tuskLength", bad);
  Sane(look.earSize, d.earSize, "earSize", bad);
  if (!(look.tailLength >= 0)) Sane(look.tailLength, d.tailLength, "tailLength", bad);
  if (!(look.tailThickness >= 0)) Sane(look.tailThickness, d.tailThickness, "tailThickness", bad);
  if (!(look.snoutLength >= 0)) Sane(look.snoutLength, d.snoutLength, "snoutLength", bad);
  if (!std::isfinite(look.tailDroop)) {
    look.tailDroop = d.tailDroop;
    bad += bad.empty() ? "tailDroop" : ", tailDroop";
  }
  if (!std::isfinite(look.neckTilt)) {
    look.neckTilt = d.neckTilt;
    bad += bad.empty() ? "neckTilt" : ", neckTilt";
  }
  if (!bad.empty())
    root.engine().log().Error("BuildAnimalBody: '" + root.Path() + "': " + bad +
                              " must be positive numbers; the default sizes are used for them");

  const float L = look.bodyLength, H = look.bodyHeight, W = look.bodyWidth, leg = look.legLength;
  const float bodyY = leg + H * 0.5f;
  const Color belly = look.bellyColor.a > 0 ? look.bellyColor : Mix(look.bodyColor, kCream, 0.45f);
  const Color back = look.backColor.a > 0 ? look.backColor : Shade(look.bodyColor, 0.8f);

  // A barrel of overlapping rounded parts rather than a box: deep at the chest, round at the haunch and pale
  // beneath, so the body reads as an animal's from any side.
  GameObject& body = AddPart(root, "Body", {0, bodyY, 0}, Quat::Identity(), MeshKind::Sphere, {W, H, L}, look.bodyColor);
  // The collider is the box round the drawn barrel: a capsule inside it left the top of the back, the belly
  // and the rump as shots that visibly struck the animal and went through.
  body.AddComponent<engine::BoxCollider>().size = {W, H, L};
  AddPart(body, "Chest", {0, H * 0.06f, L * 0.26f}, Quat::Identity(), MeshKind::Sphere, {W * 1.04f, H * 1.08f, L * 0.55f},
          look.bodyColor);
  AddPart(body, "Haunch", {0, H * 0.03f, -L * 0.28f}, Quat::Identity(), MeshKind::Sphere,
          {W * 1.0f, H * 1.0f, L * 0.5f}, look.bodyColor);
  AddPart(body, "Belly", {0, -H * 0.2f, 0}, Quat::Identity(), MeshKind::Sphere, {W * 0.86f, H * 0.62f, L * 0.72f}, belly);
  if (look.hump)
    AddPart(body, "Hump", {0, H * 0.38f, L * 0.22f}, Quat::Identity(), MeshKind::Sphere, {W * 0.78f, H * 0.55f, L * 0.4f},
            back);

  // Legs hang from hips set up inside the barrel, so swinging them about their pivot looks like a stride. Each
  // is an upper leg, a thinner shin that bends at the knee and a hoof or paw.
  const float t = look.legThickness;
  const float hip = leg + H * 0.3f;
  const float upper = hip * 0.52f, lower = hip - upper;
  const float legX = std::max(W * 0.32f, t * 0.6f);
  const float frontZ = std::max(L * 0.33f, t), backZ = std::max(L * 0.3f, t);
  const Color shin = Shade(look.legColor, 0.85f);
  struct LegSpot {
    const char* name;
    float x, z;
  };
  for (const LegSpot& s : {LegSpot{"LegFL", -legX, frontZ}, LegSpot{"LegFR", legX, frontZ},
                           LegSpot{"LegBL", -legX, -backZ}, LegSpot{"LegBR", legX, -backZ}}) {
    // Cylinders, not capsules, for the legs and a cone for the tail: a herd's worth of round parts is most of
    // its triangles, and the barrel hides the joints anyway.
    GameObject& thigh = AddPart(root, s.name, {s.x, hip, s.z}, Quat::Identity(), MeshKind::Cylinder,
                                {t * 1.3f, upper, t * 1.3f}, look.legColor, {0, -upper * 0.5f, 0});
    // The shin ends in the hoof's dark or the paw's leg colour: one part, as every part costs each frame.
    AddPart(thigh, "Shin", {0, -upper, 0}, Quat::Identity(), look.hooves ? MeshKind::Cylinder : MeshKind::Capsule,
            {t * 0.8f, lower, t * 0.8f}, look.hooves ? Mix(shin, kHoof, 0.45f) : shin, {0, -lower * 0.5f, 0});
  }

  const Quat tilt = Quat::AngleAxis(look.neckTilt, Vec3::Right());
  const Vec3 neckBase{0, leg + H * 0.7f, L * 0.5f - t};
  const float neckThickness = std::max(look.headSize * 0.7f, t * 1.2f);
  GameObject& neck = AddPart(root, "Neck", neckBase, tilt, MeshKind::Capsule,
                             {neckThickness, look.neckLength + neckThickness, neckThickness * 1.15f}, look.bodyColor,
                             {0, look.neckLength * 0.5f, 0});
  // A shot into the neck counts as a body shot (it finds the animal above it).
  AddCapsule(neck, neckThickness * 0.5f, look.neckLength + neckThickness, CapsuleDirection::Y,
             {0, look.neckLength * 0.5f, 0});

  const float hs = look.headSize;
  const Vec3 headPos = neckBase + tilt * Vec3{0, look.neckLength, 0};
  // A round skull with the muzzle in front of it; the hit capsule covers both.
  GameObject& head = AddPart(root, "Head", headPos, Quat::Identity(), MeshKind::Sphere, {hs * 0.85f, hs * 0.85f, hs * 1.15f},
                             look.headColor, {0, 0, hs * 0.15f});
  AddCapsule(head, hs * 0.45f, hs * 1.8f, CapsuleDirection::Z, {0, 0, hs * 0.4f});

  if (look.ears) {
    const float e = look.earSize;
    // Long ears (a hare's) stand thin and tall; round ones sit as small knobs.
    const Vec3 earSize = look.roundEars ? Vec3{e, e, e * 0.5f} : Vec3{std::min(e * 0.6f, hs * 0.35f), e, e * 0.3f};
    const MeshKind earMesh = look.roundEars ? MeshKind::Sphere : MeshKind::Cone;
    for (float side : {-1.0f, 1.0f})
      AddPart(head, side < 0 ? "EarL" : "EarR", {side * hs * 0.3f, hs * 0.32f, -hs * 0.1f},
              Quat::AngleAxis(side * 20, Vec3::Forward()) * Quat::AngleAxis(-10, Vec3::Right()), earMesh, earSize,
              look.headColor, {0, e * (look.roundEars ? 0.2f : 0.5f), 0});
  }
  if (look.snoutLength > 0) {
    const float k = look.snoutLength;
    // A capsule runs along its own y: turned to lie forward.
    AddPart(head, "Snout", {0, -hs * 0.1f, hs * 0.55f}, kAlongZ, MeshKind::Capsule, {hs * 0.5f, k + hs * 0.5f, hs * 0.45f},
            Mix(look.headColor, belly, 0.3f), {0, k * 0.5f + hs * 0.1f, 0});
    AddPart(head, "Nose", {0, -hs * 0.05f, hs * 0.75f + k}, Quat::Identity(), MeshKind::Sphere,
            {hs * 0.28f, hs * 0.22f, hs * 0.16f}, look.snoutColor);
  } else {
    // The grazers' long face, tipped down, with a dark nose at its end.
    const Quat down = Quat::AngleAxis(18, Vec3::Right());
    AddPart(head, "Muzzle", {0, -hs * 0.08f, hs * 0.45f}, down * kAlongZ, MeshKind::Capsule,
            {hs * 0.48f, hs * 0.95f, hs * 0.45f}, Shade(look.headColor, 0.9f), {0, hs * 0.3f, 0});
    AddPart(head, "Nose", {0, -hs * 0.08f - std::sin(18 * engine::kDegToRad) * hs * 0.75f,
                           hs * 0.45f + std::cos(18 * engine::kDegToRad) * hs * 0.75f},
            down, MeshKind::Sphere, {hs * 0.3f, hs * 0.24f, hs * 0.12f}, kNose);
  }
  if (look.antlers) {
    const float a = look.antlerSize, thick = std::max(a * 0.06f, 0.02f);
    for (float side : {-1.0f, 1.0f}) {
      GameObject& beam = AddPart(head, side < 0 ? "AntlerL" : "AntlerR", {side * hs * 0.2f, hs * 0.35f, 0},
                                 Quat::AngleAxis(side * (look.palmate ? -55.0f : -30.0f), Vec3::Forward()),
                                 MeshKind::Cylinder, {thick, a, thick}, look.gearColor, {0, a * 0.5f, 0});
      if (look.palmate) {
        // A broad flat blade on each side, turned up and a little forward, with points along its rim.
        GameObject& palm = AddPart(beam, "Palm", {0, a * 0.8f, 0}, Quat::AngleAxis(side * 45.0f, Vec3::Forward()),
                                   MeshKind::Box, {a * 0.9f, a * 0.12f, a * 0.55f}, look.gearColor, {side * a * 0.35f, 0, 0});
        for (int i = 0; i < 2; ++i)
          AddPart(palm, "Point", {side * a * (0.35f + 0.35f * i), a * 0.06f, a * 0.2f}, Quat::Identity(), MeshKind::Cone,
                  {thick * 0.9f, a * 0.22f, thick * 0.9f}, look.gearColor, {0, a * 0.11f, 0});
      } else {
        // A beam up and out on each side, with a tine forward and one out at the top.
        AddPart(beam, "Tine", {0, a * 0.35f, 0}, Quat::AngleAxis(60, Vec3::Right()), MeshKind::Cylinder,
                {thick * 0.8f, a * 0.4f, thick * 0.8f}, look.gearColor, {0, a * 0.2f, 0});
        AddPart(beam, "TineTop", {0, a * 0.95f, 0}, Quat::AngleAxis(side * 35.0f, Vec3::Forward()), MeshKind::Cylinder,
                {thick * 0.7f, a * 0.35f, thick * 0.7f}, look.gearColor, {0, a * 0.17f, 0});
      }
    }
  }
  if (look.tusks) {
    const float k = look.tuskLength;
    for (float side : {-1.0f, 1.0f})
      AddPart(head, side < 0 ? "TuskL" : "TuskR", {side * hs * 0.22f, -hs * 0.2f, hs * 0.5f + look.snoutLength},
              Quat::AngleAxis(-35, Vec3::Right()), MeshKind::Cone, {k * 0.25f, k, k * 0.25f}, look.gearColor,
              {0, k * 0.5f, 0});
  }
  if (look.tail) {
    const float length = look.tailLength > 0 ? look.tailLength : H * 0.4f;
    const float thick = look.tailThickness > 0 ? look.tailThickness : t;
    // Pointing straight back is -90 about x; the droop lowers the tip from there.
    AddPart(root, "Tail", {0, leg + H * 0.78f, -L * 0.5f}, Quat::AngleAxis(-90 - look.tailDroop, Vec3::Right()),
            MeshKind::Cone, {thick, length, thick}, look.tailLength > 0.25f ? look.bodyColor : belly,
            {0, length * 0.5f, 0});
  }
  return root;
}

float FrontReach(const AnimalLook& look) {
  const float L = std::max(look.bodyLength, 0.0f), hs = std::max(look.headSize, 0.0f);
  const float neck = std::max(look.neckLength, 0.0f), t = std::max(look.legThickness, 0.0f);
  const float headZ = L * 0.5f - t + std::sin(look.neckTilt * engine::kDegToRad) * neck;
  float front = headZ + hs * 0.725f;  // the skull
  if (look.snoutLength > 0)
    front = std::max(front, headZ + hs * 0.9f + look.snoutLength);
  else
    front = std::max(front, headZ + hs * 1.2f);  // the tipped muzzle
  return std::max(front, L * 0.5f);
}

float GroundRadius(const AnimalLook& look) {
  return std::clamp(std::max(look.bodyLength * 0.42f, look.bodyWidth * 0.6f), 0.15f, 1.5f);
}

}  // namespace creature
