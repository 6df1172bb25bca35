#pragma once
// An object's placement: local position, rotation and scale relative to its parent.
#include <cstddef>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

/// Every scene object has exactly one; world values are derived from the parent chain on demand.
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
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  void SetLocalRotation(Quat q) { localRotation_ = q; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }
  void SetLocalEulerAngles(Vec3 deg) { localRotation_ = Quat::Euler(deg); }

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

 private:
  GameObject& owner_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_ = Vec3::One();
};

}  // namespace engine
