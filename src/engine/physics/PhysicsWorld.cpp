/*
 * Runs the fixed step and answers queries over the colliders, bodies and grounds that register
 * here. Step moves the bodies, takes the world shapes of the active colliders, sweeps them for
 * touching pairs and hands those to the contact trackers, so contacts reflect the positions just
 * reached. Ray casts go through CastRay, which gathers candidates from the moving list and the
 * static grid, narrows them down and adds the ground; Raycast and RaycastAll then pick or order
 * its hits. Overlap queries walk the trackers' members instead.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HeightField.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/StaticIndex.h"
#include "engine/physics/TriggerContacts.h"
#include "engine/scene/Engine.h"

namespace engine {

namespace {

// Infinity is refused along with NaN.
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// What the sweep needs to know of one collider for one step.
template <class C, class Box, class Shape>
struct SweepItem {
  typename TriggerContacts<C>::Member member;
  Shape shape;
  Box box;
  const GameObject* object;
  // Null when the collider has no body. Two nulls do not count as a shared body, so bodiless
  // colliders can still touch each other.
  const PhysicsBody* body;
  bool trigger;
};

// The sweep has already matched x, so the remaining axes are compared here. The comparisons are
// inclusive: boxes that just touch go on to the exact test.
bool Across(const Aabb& a, const Aabb& b) {
  return a.min.y <= b.max.y && b.min.y <= a.max.y && a.min.z <= b.max.z && b.min.z <= a.max.z;
}
bool Across(const Aabb2D& a, const Aabb2D& b) { return a.min.y <= b.max.y && b.min.y <= a.max.y; }

/// Sort and sweep on x: only pairs whose boxes share an x range are looked at, then the other axes, then the
/// exact shapes. Pairs need a trigger on one side, two different objects and two different bodies.
template <class Item, class Narrow, class Touch>
void Sweep(std::vector<Item>& items, Narrow narrow, std::vector<Touch>& touching, std::size_t& shapeTests) {
  // Ordering by left edge is what lets the sweep look backwards only. Ties fall back to the member
  // id, so equal edges give the same pair order on every run.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.box.min.x < b.box.min.x || (a.box.min.x == b.box.min.x && a.member.id < b.member.id);
  });
  // Indices of earlier items whose x range may still reach the current one.
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    // Later items start no further left, so a box that ends before this one can meet none of them
    // either. With x ranges A 0 to 4, B 1 to 2 and C 3 to 5, B is paired with A; at C, B is
    // dropped and only A is compared.
    std::erase_if(open, [&](std::size_t j) { return items[j].box.max.x < item.box.min.x; });
    for (std::size_t j : open) {
      const Item& other = items[j];
      // The cheap rejections come first, so the exact shape test runs for as few pairs as
      // possible.
      if (!item.trigger && !other.trigger) continue;
      if (item.object == other.object || (item.body && item.body == other.body)) continue;
      if (!Across(item.box, other.box)) continue;
      ++shapeTests;
      if (narrow(item, other)) touching.push_back({other.member, item.member});
    }
    // Joins after the loop, so an item is not compared with itself and each pair comes up once.
    open.push_back(i);
  }
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      contacts_(std::make_unique<TriggerContacts<Collider>>()),
      contacts2D_(std::make_unique<TriggerContacts<Collider2D>>()),
      staticIndex_(std::make_unique<StaticIndex>()) {}

// Defined here because the header only forward-declares the types its unique_ptr members own, and
// deleting them needs the full definitions.
PhysicsWorld::~PhysicsWorld() = default;

// ---------------------------------------------------------------------------------------------------
// Joining and leaving
// ---------------------------------------------------------------------------------------------------
void PhysicsWorld::Add(Collider& collider) {
  contacts_->Add(collider);
  // Both kinds are tracked for contacts; the flag only decides where ray casts look for the
  // collider. It is read at this moment, so changing it later does not move the collider between
  // the two.
  if (collider.isStatic)
    staticIndex_->Add(collider);
  else if (std::find(moving_.begin(), moving_.end(), &collider) == moving_.end())
    moving_.emplace_back(collider);
}
// While a scene unloads its objects go one by one; the ones still there need not hear them leave.
void PhysicsWorld::Remove(Collider& collider) {
  contacts_->Remove(collider, !engine_.unloadingScene());
  // Taken out of both places without asking isStatic, so removal works even if the flag has
  // changed since Add.
  staticIndex_->Remove(collider);
  std::erase_if(moving_, [&](const Ref<Collider>& ref) { return !ref || ref == &collider; });
}
void PhysicsWorld::Add(Collider2D& collider) { contacts2D_->Add(collider); }
void PhysicsWorld::Remove(Collider2D& collider) { contacts2D_->Remove(collider, !engine_.unloadingScene()); }

void PhysicsWorld::Add(PhysicsBody& body) {
  // Raised even if the body is already listed; at worst a collider looks for its body once more
  // than needed.
  ++bodyGeneration_;
  if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) bodies_.emplace_back(body);
}
void PhysicsWorld::Remove(PhysicsBody& body) {
  ++bodyGeneration_;
  std::erase_if(bodies_, [&](const Ref<PhysicsBody>& ref) { return !ref || ref == &body; });
}

void PhysicsWorld::Add(HeightField& ground) {
  if (std::find(grounds_.begin(), grounds_.end(), &ground) == grounds_.end()) grounds_.emplace_back(ground);
}
void PhysicsWorld::Remove(HeightField& ground) {
  std::erase_if(grounds_, [&](const Ref<HeightField>& ref) { return !ref || ref == &ground; });
}

std::size_t PhysicsWorld::colliderCount() const { return contacts_->memberCount(); }
std::size_t PhysicsWorld::collider2DCount() const { return contacts2D_->memberCount(); }
std::size_t PhysicsWorld::bodyCount() const { return bodies_.size(); }
std::size_t PhysicsWorld::contactCount() const { return contacts_->contactCount() + contacts2D_->contactCount(); }

HeightField* PhysicsWorld::ActiveHeightField() const {
  // Grounds that are disabled or belong to another scene stay listed and are passed over, so the
  // next suitable one takes over without registering again.
  for (const Ref<HeightField>& ref : grounds_) {
    HeightField* ground = ref.Get();
    if (ground && ground->IsActiveAndEnabled() && &ground->gameObject().scene() == &engine_.activeScene())
      return ground;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// The step
// ---------------------------------------------------------------------------------------------------
void PhysicsWorld::Step(double dt) {
  // Written as a negation so that NaN is refused together with zero and negative steps.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  // Reset once per step; the 3D and 2D sweeps both add to it.
  shapeTests_ = 0;
  MoveBodies(static_cast<float>(dt));
  FindContacts();
  FindContacts2D();
}

void PhysicsWorld::MoveBodies(float dt) {
  const HeightField* ground = ActiveHeightField();
  std::erase_if(bodies_, [](const Ref<PhysicsBody>& ref) { return !ref; });
  // A snapshot: bodies added by a move wait for the next step.
  std::vector<Ref<PhysicsBody>> bodies = bodies_;
  // Activity is checked just before each body moves, because an earlier move may have switched a
  // later body off.
  for (const Ref<PhysicsBody>& ref : bodies)
    if (PhysicsBody* body = ref.Get(); body && body->IsActiveAndEnabled()) body->Integrate(dt, gravity, ground);
}

void PhysicsWorld::FindContacts() {
  using Item = SweepItem<Collider, Aabb, ColliderShape>;
  std::vector<Item> items;
  for (const auto& member : contacts_->Members()) {
    Collider& c = *member.collider;
    if (!c.IsActiveAndEnabled()) continue;
    // Each shape is worked out once per step and reused for its box and for every pair it takes
    // part in.
    ColliderShape shape = c.Shape();
    // A static collider has no body: it never moves.
    items.push_back(
        {member, shape, shape.Bounds(), &c.gameObject(), c.isStatic ? nullptr : c.attachedBody(), c.isTrigger});
  }
  std::vector<TriggerContacts<Collider>::Touch> touching;
  Sweep(
      items, [](const Item& a, const Item& b) { return geometry::Overlap(a.shape, b.shape); }, touching, shapeTests_);
  // Handed over even when empty, since the tracker needs the current pairs to tell which earlier
  // contacts have ended.
  contacts_->Update(std::move(touching));
}

void PhysicsWorld::FindContacts2D() {
  using Item = SweepItem<Collider2D, Aabb2D, std::vector<Vec2>>;
  std::vector<Item> items;
  for (const auto& member : contacts2D_->Members()) {
    Collider2D& c = *member.collider;
    if (!c.IsActiveAndEnabled()) continue;
    std::vector<Vec2> outline = c.WorldPoints();
    // Fewer than three points enclose no area, and the polygon tests expect a real outline.
    if (outline.size() < 3) continue;
    // Must be computed before the outline is moved into the item below.
    Aabb2D box = geometry::PolygonBounds(outline);
    items.push_back({member, std::move(outline), box, &c.gameObject(), c.attachedBody(), c.isTrigger});
  }
  std::vector<TriggerContacts<Collider2D>::Touch> touching;
  Sweep(
      items, [](const Item& a, const Item& b) { return geometry::PolygonsOverlap(a.shape, b.shape); }, touching,
      shapeTests_);
  contacts2D_->Update(std::move(touching));
}

// ---------------------------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------------------------
bool PhysicsWorld::CastRay(Vec3 origin, Vec3& direction, float maxDistance, const RaycastFilter& filter,
                           std::vector<RaycastHit>& hits) {
  // An infinite distance passes, as it means an unlimited ray; only NaN is refused.
  if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
    engine_.log().Error("Raycast ignored: its origin, direction or distance is not a number");
    return false;
  }
  // Checked before normalizing, which would divide by a length near zero.
  if (Length(direction) < 1e-6f) {
    engine_.log().Error("Raycast ignored: its direction has no length");
    return false;
  }
  if (maxDistance <= 0) return false;
  // Written back through the reference. The shape tests need a unit direction, and it makes the
  // hit distances world units whatever length the caller passed.
  direction = Normalize(direction);
  // A local list: a skip predicate may itself cast a ray.
  std::vector<Collider*> candidates;
  candidates.reserve(moving_.size() + 16);
  for (const Ref<Collider>& ref : moving_)
    if (Collider* c = ref.Get()) candidates.push_back(c);
  // Appends the static colliders in the grid cells the ray crosses; they have been narrowed by
  // position already and skip the sphere test below.
  staticIndex_->Candidates(origin, direction, maxDistance, candidates);
  for (Collider* candidate : candidates) {
    Collider& c = *candidate;
    if (c.isTrigger && !filter.includeTriggers) continue;
    if (!c.isStatic) {
      // The bounding sphere first: most moving colliders are nowhere near the ray.
      Vec3 centre;
      float radius = 0;
      c.BoundingSphere(centre, radius);
      // Finds the point of the ray nearest the centre, held between its two ends. From the origin
      // along +x with maxDistance 10, a centre at (14, 3, 0) gives 10; the point (10, 0, 0) lies 5
      // away, so a radius of 5 is kept and 4.9 is rejected.
      float along = std::clamp(Dot(centre - origin, direction), 0.0f, maxDistance);
      if (Length(origin + direction * along - centre) > radius) continue;
    }
    if (!c.IsActiveAndEnabled()) continue;
    // The callback sees active colliders that are near the ray, not necessarily ones it hits, so a
    // call does not mean a hit.
    if (filter.skip && filter.skip(c)) continue;
    ColliderShape shape = c.Shape();
    float entry = 0;
    // A cheap box test ahead of the exact one. Its entry distance is not used; the reported
    // distance comes from the shape itself.
    if (!shape.Bounds().IntersectRay(origin, direction, maxDistance, entry)) continue;
    geometry::RayContact contact;
    if (!geometry::Raycast(shape, origin, direction, maxDistance, contact)) continue;
    hits.push_back({origin + direction * contact.distance, contact.normal, contact.distance, &c, false});
  }
  // The ground goes in last, so at an equal distance a collider wins in Raycast and comes first in
  // RaycastAll.
  if (filter.includeTerrain)
    if (const HeightField* ground = ActiveHeightField()) {
      float distance = 0;
      if (ground->Raycast(origin, direction, maxDistance, distance)) {
        Vec3 point = origin + direction * distance;
        hits.push_back({point, ground->Normal(point.x, point.z), distance, nullptr, true});
      }
    }
  // True means the ray was valid, not that it hit something; callers must look at the list.
  return true;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           const RaycastFilter& filter) {
  std::vector<RaycastHit> hits;
  if (!CastRay(origin, direction, maxDistance, filter, hits) || hits.empty()) return false;
  // The hit is written only once one is known to exist, which leaves the caller's value alone on a
  // miss.
  hit = *std::min_element(hits.begin(), hits.end(),
                          [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 const RaycastFilter& filter) {
  std::vector<RaycastHit> hits;
  // The result can be ignored: a refused ray leaves the list empty, which is also the answer for a
  // miss.
  CastRay(origin, direction, maxDistance, filter, hits);
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, const RaycastFilter& filter) {
  std::vector<Collider*> found;
  // The negated comparison catches a NaN radius too. Zero is allowed and tests a single point.
  if (!Finite(center) || !(radius >= 0) || !std::isfinite(radius)) {
    engine_.log().Error("OverlapSphere ignored: its centre or radius is not a number, or the radius is negative");
    return found;
  }
  ColliderShape sphere = ColliderShape::Sphere(center, radius);
  Aabb reach = sphere.Bounds();
  // Goes through all members instead of the ray-cast lists, which keeps the joining order and
  // covers static and moving colliders alike.
  for (const auto& member : contacts_->Members()) {
    Collider& c = *member.collider;
    if (!c.IsActiveAndEnabled() || (c.isTrigger && !filter.includeTriggers)) continue;
    if (filter.skip && filter.skip(c)) continue;
    ColliderShape shape = c.WorldShape();
    // The box check spares distant colliders the exact overlap test.
    if (shape.Bounds().Intersects(reach) && geometry::Overlap(shape, sphere)) found.push_back(&c);
  }
  return found;
}

std::vector<Collider2D*> PhysicsWorld::OverlapPoint2D(Vec2 point, bool includeTriggers) {
  std::vector<Collider2D*> found;
  for (const auto& member : contacts2D_->Members()) {
    Collider2D& c = *member.collider;
    if (!c.IsActiveAndEnabled() || (c.isTrigger && !includeTriggers)) continue;
    if (c.OverlapPoint(point)) found.push_back(&c);
  }
  return found;
}

}  // namespace engine
