/*
 * Turns world positions into map-local ones by measuring the offset from the target along two
 * ground axes turned by the target's heading, then dividing by the radius. IconsInRange runs the
 * shown entities through that and keeps those inside the unit circle.
 */
#include "packages/minimap/Minimap.h"

#include <cmath>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace minimap {

using engine::Vec2;
using engine::Vec3;

namespace {

/// Heading of a transform about the world up axis, degrees clockwise from +z; `fallback` when it looks
/// straight up or down.
float Heading(const engine::Transform& transform, float fallback = 0) {
  Vec3 forward = transform.forward();
  if (std::abs(forward.x) < 1e-6f && std::abs(forward.z) < 1e-6f) return fallback;
  // With x first, +z gives 0 and +x gives 90.
  return std::atan2(forward.x, forward.z) * engine::kRadToDeg;
}

}  // namespace

const engine::OpTable& Minimap::StaticOperations() {
  static const engine::OpTable table;
  return table;
}

float Minimap::Radius() const {
  if (worldRadius > 0 && std::isfinite(worldRadius)) return worldRadius;
  // Radius runs for each point mapped, so the flag holds the error to a single report.
  if (!reportedRadius_)
    engine().log().Error("Minimap on '" + gameObject().Path() + "' has worldRadius " + std::to_string(worldRadius) +
                         "; it must be above 0, so 1 is used");
  reportedRadius_ = true;
  return 1;
}

std::vector<MapEntity*> Minimap::Entities() const {
  std::vector<MapEntity*> shown;
  for (MapEntity* entity : engine().FindObjectsOfType<MapEntity>())
    if (entity->shown()) shown.push_back(entity);
  return shown;
}

float Minimap::mapHeadingDegrees() const {
  const engine::GameObject* centre = target.Get();
  return centre && rotateWithTarget ? Heading(centre->transform()) : 0.0f;
}

Vec2 Minimap::ToMap(Vec3 world) const {
  const engine::GameObject* centre = target.Get();
  Vec3 offset = world - (centre ? centre->transform().position() : Vec3{});
  float radians = mapHeadingDegrees() * engine::kDegToRad;
  // The target's flattened forward and right become map up and map right.
  Vec3 up{std::sin(radians), 0, std::cos(radians)};
  // At heading 90, up is +x and right is -z, so with radius 100 a point 50 units along +x lands at
  // (0, 0.5).
  Vec3 right{std::cos(radians), 0, -std::sin(radians)};
  float radius = Radius();
  return {engine::Dot(offset, right) / radius, engine::Dot(offset, up) / radius};
}

std::vector<MapIcon> Minimap::IconsInRange() const {
  std::vector<MapIcon> icons;
  const float heading = mapHeadingDegrees();
  for (MapEntity* entity : Entities()) {
    Vec2 position = ToMap(entity->transform().position());
    // The range is a circle: (0.8, 0.8) sums to 1.28 and is dropped.
    if (!(position.x * position.x + position.y * position.y <= 1.0f)) continue;  // a broken (NaN) place too
    // fmod keeps the sign, so heading 10 on a map turned by 350 gives -340, which the next line
    // lifts to 20.
    float rotation = std::fmod(Heading(entity->transform()) - heading, 360.0f);
    if (rotation < 0) rotation += 360.0f;
    icons.push_back({entity, entity->icon, position, rotation, entity->alpha()});
  }
  return icons;
}

}  // namespace minimap
