/*
 * Derives world placements from local ones on demand and caches them. Setters store a local value
 * and mark the subtree dirty; a later read climbs to the nearest clean ancestor and recomputes on
 * the way back down. World-space setters first convert into the parent's space.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// A scale of zero on an axis has no inverse, so that axis gives 0 instead of infinity or NaN.
float SafeDivide(float a, float b) { return std::abs(b) > 1e-12f ? a / b : 0.0f; }

}  // namespace

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

std::size_t Transform::childCount() const { return owner_.children().size(); }

Transform& Transform::GetChild(std::size_t index) const { return owner_.children().at(index)->transform(); }

const WorldPlacement& Transform::World() const {
  if (!dirty_) return world_;
  if (const Transform* parent = this->parent()) {
    // Cleans the parent before this object, which is what lets MarkDirty stop at the first dirty
    // one.
    const WorldPlacement& p = parent->World();
    // With an unrotated parent at x = 10 and scale 2, a local x of 1 lands at 10 + 2 * 1 = 12.
    world_ = {p.position + p.rotation * Scale(p.scale, localPosition_), p.rotation * localRotation_,
              Scale(p.scale, localScale_)};
  } else {
    world_ = {localPosition_, localRotation_, localScale_};
  }
  dirty_ = false;
  return world_;
}

void Transform::MarkDirty() {
  if (dirty_) return;  // everything below is dirty already
  dirty_ = true;
  for (const auto& child : owner_.children()) child->transform().MarkDirty();
}

Vec3 Transform::position() const { return World().position; }
Quat Transform::rotation() const { return World().rotation; }
Vec3 Transform::lossyScale() const { return World().scale; }

void Transform::SetPosition(Vec3 p) {
  Transform* parent = this->parent();
  SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
  Transform* parent = this->parent();
  // World rotation is parent times local, so the inverse must go on the left; quaternion products
  // do not commute.
  SetLocalRotation(parent ? parent->rotation().Inverse() * q : q);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  const WorldPlacement& w = World();
  return w.position + w.rotation * Scale(w.scale, local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const WorldPlacement& w = World();
  // Undoes TransformPoint in reverse order: offset, rotation, then scale.
  Vec3 v = w.rotation.Inverse() * (world - w.position);
  return {SafeDivide(v.x, w.scale.x), SafeDivide(v.y, w.scale.y), SafeDivide(v.z, w.scale.z)};
}

void Transform::LookAt(Vec3 worldTarget, Vec3 up) { SetRotation(Quat::LookRotation(worldTarget - position(), up)); }

}  // namespace engine
