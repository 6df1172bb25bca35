/*
 * Supplies the four corners of a rectangle collider.
 */
#include "engine/physics/BoxCollider2D.h"

namespace engine {

const OpTable& BoxCollider2D::StaticOperations() {
  static const OpTable table = MakeOps<BoxCollider2D>({}, &Collider2D::StaticOperations());
  return table;
}

void BoxCollider2D::AppendWorldPoints(std::vector<Vec2>& out) const {
  float hx = std::abs(size.x) * 0.5f, hy = std::abs(size.y) * 0.5f;
  // Counter-clockwise in local space, since the absolute half sizes ignore a negative width or
  // height.
  AppendPlaced({{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}}, out);
}

}  // namespace engine
