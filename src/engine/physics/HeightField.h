#pragma once
// The ground as the physics world sees it: a surface that answers heights, slopes and rays.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

/// A surface bodies rest on and rays stop at. The component that carries it adds itself to the physics world
/// while it is enabled (PhysicsWorld::Add); the first one on an active object of the active scene is the ground.
/// The physics asks only this, so it knows nothing of how the surface is stored (see Terrain).
class HeightField : public Component {
 public:
  /// World height of the surface below or above a world point.
  virtual float SampleHeight(Vec3 worldPos) const = 0;
  /// Unit surface normal at world x, z.
  virtual Vec3 Normal(float x, float z) const = 0;
  /// Distance along a unit-direction ray to where it first goes from above the surface to below it.
  virtual bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, float& distance) const = 0;
};

}  // namespace engine
