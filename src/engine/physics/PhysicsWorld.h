#pragma once
// Physics: colliders, trigger contacts, ray casts and physics bodies, stepped at a fixed rate.
//
// There is deliberately no collision solver between solid colliders: cars, characters and animals move with
// their own arcade code on the terrain and use ray casts and triggers to sense the world. A step moves the
// bodies (gravity, forces, landing on the terrain), then finds the trigger contacts (see TriggerContacts.h for
// who hears Enter, Stay and Exit, and when).
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Engine;
class Collider;
class Collider2D;
class PhysicsBody;
class HeightField;
template <class C>
class TriggerContacts;

/// Where a ray stopped.
struct RaycastHit {
  Vec3 point;
  /// Surface normal at the point, unit length, facing the ray.
  Vec3 normal;
  /// From the ray's origin to the point.
  float distance = 0;
  /// The collider hit; null when the ray hit the terrain.
  Collider* collider = nullptr;
  bool hitTerrain = false;
};

/// What a ray cast or overlap query considers.
struct RaycastFilter {
  /// Triggers are skipped unless this is set.
  bool includeTriggers = false;
  /// The active terrain stops rays unless this is cleared (overlap queries never report it).
  bool includeTerrain = true;
  /// Colliders for which this returns true are skipped (the shooter's own, say).
  std::function<bool(const Collider&)> skip;
};

/// The engine's physics: the colliders, bodies and terrains enabled on active objects, and the queries on them.
class StaticIndex;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Acceleration of bodies that use gravity, in world units per second squared.
  Vec3 gravity{0, -9.81f, 0};

  /// One fixed step: moves bodies, then sends trigger enter/stay/exit (3D, then 2D).
  void Step(double dt);

  /// The nearest hit along the ray within maxDistance (infinity is fine), colliders and the terrain alike. A ray
  /// that starts inside a collider does not hit that collider. Returns false and leaves `hit` alone on a miss.
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, const RaycastFilter& filter = {});
  /// Every collider the ray passes into (and the terrain's first hit), nearest first.
  std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, const RaycastFilter& filter = {});
  /// The colliders touching a sphere, in the order they joined the world.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, const RaycastFilter& filter = {});
  /// The 2D colliders whose outline holds the world point.
  std::vector<Collider2D*> OverlapPoint2D(Vec2 point, bool includeTriggers = true);

  /// Changes whenever a body joins or leaves, so colliders know when to look for theirs again.
  std::uint64_t bodyGeneration() const { return bodyGeneration_; }

  /// The first enabled height field (the terrain) on an active object of the active scene, or null.
  HeightField* ActiveHeightField() const;

  // Counts for tests and the debug overlay.
  std::size_t colliderCount() const;
  std::size_t collider2DCount() const;
  std::size_t bodyCount() const;
  /// Trigger pairs in contact now, 3D and 2D.
  std::size_t contactCount() const;
  /// Exact shape tests the last step ran; the broad phase keeps this near the number of close pairs.
  std::size_t lastStepShapeTests() const { return shapeTests_; }

  // Joining and leaving, called by the components as they are enabled and disabled. Removing a collider ends
  // its trigger contacts at once.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Collider2D& collider);
  void Remove(Collider2D& collider);
  void Add(PhysicsBody& body);
  void Remove(PhysicsBody& body);
  void Add(HeightField& ground);
  void Remove(HeightField& ground);

 private:
  void MoveBodies(float dt);
  void FindContacts();
  void FindContacts2D();
  /// Validates the ray and gathers its hits (unsorted); false with an error line for a bad ray.
  bool CastRay(Vec3 origin, Vec3& direction, float maxDistance, const RaycastFilter& filter,
               std::vector<RaycastHit>& hits);

  Engine& engine_;
  std::unique_ptr<TriggerContacts<Collider>> contacts_;
  std::unique_ptr<TriggerContacts<Collider2D>> contacts2D_;
  /// Colliders ray casts test one by one (the moving ones); the static ones sit in staticIndex_.
  std::vector<Ref<Collider>> moving_;
  std::unique_ptr<StaticIndex> staticIndex_;
  std::uint64_t bodyGeneration_ = 1;
  std::vector<Ref<PhysicsBody>> bodies_;
  std::vector<Ref<HeightField>> grounds_;
  std::size_t shapeTests_ = 0;
};

}  // namespace engine
