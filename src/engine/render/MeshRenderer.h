#pragma once
// What the renderer draws for an object: one of the built-in meshes, sized, coloured and placed by the transform.
#include "engine/core/Math.h"
#include "engine/physics/Geometry.h"
#include "engine/scene/Component.h"

namespace engine {

/// The built-in meshes, each centred on its origin. Cylinder, Capsule and Cone stand along y (the cone's tip
/// up); Plane lies in XZ facing +y; Quad lies in XY facing -z (towards a camera looking along +z).
enum class MeshKind { Box, Sphere, Cylinder, Capsule, Cone, Plane, Quad };

const char* ToString(MeshKind kind);

/// Draw data for one object; the renderer reads it each frame while it is enabled on an active object.
class MeshRenderer : public Component {
  HG_COMPONENT(MeshRenderer)

  MeshKind mesh = MeshKind::Box;
  Color color = Color::White();
  /// Mesh dimensions along x, y, z before the object's scale (a sphere's diameters; y is ignored by Plane and z
  /// by Quad).
  Vec3 size = Vec3::One();
  /// Offset of the mesh centre from the object's pivot, in local space.
  Vec3 offset;
  /// Hidden without switching the component off.
  bool visible = true;
  bool castShadows = true;

  /// World box around the mesh, for culling.
  Aabb Bounds() const;
};

}  // namespace engine
