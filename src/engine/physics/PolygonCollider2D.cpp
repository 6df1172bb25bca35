/*
 * Supplies the polygon's outline in world space, adding nothing when there are too few points, so
 * the 2D contact pass skips the collider.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

const OpTable& PolygonCollider2D::StaticOperations() {
  static const OpTable table = MakeOps<PolygonCollider2D>({}, &Collider2D::StaticOperations());
  return table;
}

void PolygonCollider2D::AppendWorldPoints(std::vector<Vec2>& out) const {
  if (points.size() < 3) {
    // The flag is mutable so that this const method can log once per collider instead of on every
    // call.
    if (!reportedEmpty_) {
      reportedEmpty_ = true;
      engine().log().Error("PolygonCollider2D on '" + gameObject().Path() + "' has " + std::to_string(points.size()) +
                           " points; it needs at least 3 to touch anything");
    }
    return;
  }
  AppendPlaced(points, out);
}

}  // namespace engine
