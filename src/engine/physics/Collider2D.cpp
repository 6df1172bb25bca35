/*
 * Places 2D outlines in the world and enters them in the physics world while enabled. Subclasses
 * supply corners through AppendWorldPoints, and point tests work on the list it fills, which is
 * rebuilt on each call.
 */
#include "engine/physics/Collider2D.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

const OpTable& Collider2D::StaticOperations() {
  static const OpTable table = MakeOps<Collider2D>({});
  return table;
}

std::vector<Vec2> Collider2D::WorldPoints() const {
  std::vector<Vec2> points;
  AppendWorldPoints(points);
  return points;
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  std::vector<Vec2> points = WorldPoints();
  // Fewer than three corners enclose no area.
  return points.size() >= 3 && geometry::PointInPolygon(worldPoint, points);
}

PhysicsBody* Collider2D::attachedBody() const { return gameObject().GetComponentInParent<PhysicsBody>(); }

void Collider2D::OnEnable() { engine().physics().Add(*this); }

void Collider2D::OnDisable() { engine().physics().Remove(*this); }

void Collider2D::AppendPlaced(const std::vector<Vec2>& local, std::vector<Vec2>& out) const {
  // One walk up the parent chain for the whole outline.
  const Transform& t = transform();
  Vec3 position = t.position(), scale = t.lossyScale();
  Quat rotation = t.rotation();
  out.reserve(out.size() + local.size());
  for (Vec2 p : local) {
    // The offset joins the point first, so it is scaled and turned too: point (1,0) with offset
    // (1,0), scale 2 and a quarter turn lands at (0,4) from the pivot.
    Vec3 world = position + rotation * Scale(scale, Vec3{p.x + offset.x, p.y + offset.y, 0});
    out.push_back({world.x, world.y});
  }
}

}  // namespace engine
