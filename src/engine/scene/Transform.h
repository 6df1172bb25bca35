#pragma once
// An object's placement: local position, rotation and scale relative to its parent.
#include <cstddef>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

/// A world placement: where the parent chain puts an object.
struct WorldPlacement {
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::One();
};

/// Every scene object has exactly one. World values are derived from the parent chain and kept until a
/// local value of this object or of a parent changes (ray casts and colliders read them many times a step).
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;
  std::size_t childCount() const;
  Transform& GetChild(std::size_t index) const;

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkDirty();
  }
  void SetLocalRotation(Quat q) {
    localRotation_ = q;
    MarkDirty();
  }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
  }
  void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
  void SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
  }

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }

  /// Moves by a world-space offset.
  void Translate(Vec3 worldOffset) { SetPosition(position() + worldOffset); }
  /// Rotates about the world-space axis.
  void Rotate(Vec3 axis, float degrees) { SetRotation(Quat::AngleAxis(degrees, axis) * rotation()); }
  void LookAt(Vec3 worldTarget, Vec3 up = Vec3::Up());

  /// The world placement, from the cache when nothing above has moved.
  const WorldPlacement& World() const;
  /// Drops the cached world placement of this object and everything below it (a local value or the
  /// parent changed).
  void MarkDirty();

 private:
  GameObject& owner_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_ = Vec3::One();
  mutable WorldPlacement world_;
  // Clean only while every parent is clean too; a dirty object's children are all dirty.
  mutable bool dirty_ = true;
};

}  // namespace engine
