/*
 * Names the mesh kinds and computes the world box of a mesh from its size, offset and transform.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/scene/GameObject.h"

namespace engine {

const char* ToString(MeshKind kind) {
  switch (kind) {
    case MeshKind::Box: return "Box";
    case MeshKind::Sphere: return "Sphere";
    case MeshKind::Cylinder: return "Cylinder";
    case MeshKind::Capsule: return "Capsule";
    case MeshKind::Cone: return "Cone";
    case MeshKind::Plane: return "Plane";
    case MeshKind::Quad: return "Quad";
  }
  return "?";
}

const OpTable& MeshRenderer::StaticOperations() {
  static const OpTable table = MakeOps<MeshRenderer>({});
  return table;
}

Aabb MeshRenderer::Bounds() const {
  Vec3 extent = size;
  if (mesh == MeshKind::Plane) extent.y = 0;
  if (mesh == MeshKind::Quad) extent.z = 0;
  const Transform& t = transform();
  // Every kind is bounded by the rotated box of its dimensions, given as half extents: size 2, 4,
  // 2 at scale 1 gives 1, 2, 1.
  return ColliderShape::Box(t.TransformPoint(offset), t.rotation(), Scale(t.lossyScale(), extent) * 0.5f).Bounds();
}

}  // namespace engine
