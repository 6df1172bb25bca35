#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

namespace engine {

namespace {

struct WorldPlacement {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};

WorldPlacement World(const Transform& t) {
  const Transform* parent = t.parent();
  if (!parent) return {t.localPosition(), t.localRotation(), t.localScale()};
  WorldPlacement p = World(*parent);
  return {p.position + p.rotation * Scale(p.scale, t.localPosition()), p.rotation * t.localRotation(),
          Scale(p.scale, t.localScale())};
}

float SafeDivide(float a, float b) { return std::abs(b) > 1e-12f ? a / b : 0.0f; }

}  // namespace

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

std::size_t Transform::childCount() const { return owner_.children().size(); }

Transform& Transform::GetChild(std::size_t index) const { return owner_.children().at(index)->transform(); }

Vec3 Transform::position() const { return World(*this).position; }
Quat Transform::rotation() const { return World(*this).rotation; }
Vec3 Transform::lossyScale() const { return World(*this).scale; }

void Transform::SetPosition(Vec3 p) {
  Transform* parent = this->parent();
  localPosition_ = parent ? parent->InverseTransformPoint(p) : p;
}

void Transform::SetRotation(Quat q) {
  Transform* parent = this->parent();
  localRotation_ = parent ? parent->rotation().Inverse() * q : q;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  WorldPlacement w = World(*this);
  return w.position + w.rotation * Scale(w.scale, local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  WorldPlacement w = World(*this);
  Vec3 v = w.rotation.Inverse() * (world - w.position);
  return {SafeDivide(v.x, w.scale.x), SafeDivide(v.y, w.scale.y), SafeDivide(v.z, w.scale.z)};
}

void Transform::LookAt(Vec3 worldTarget, Vec3 up) { SetRotation(Quat::LookRotation(worldTarget - position(), up)); }

}  // namespace engine
