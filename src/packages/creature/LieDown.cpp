/*
 * Plays the fall of a carcass by turning elapsed game time into a 0..1 progress and posing the
 * pivot and its legs from that alone. FallAt gives the shares of roll, fold, lift and sink, and
 * LegFold turns the fold into a joint angle. Each pose is built from the stored rest rotations, so
 * nothing accumulates between frames.
 */
#include "packages/creature/LieDown.h"

#include <algorithm>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace creature {

using engine::Quat;
using engine::Vec3;

const engine::OpTable& LieDown::StaticOperations() {
  static const engine::OpTable table;
  return table;
}

namespace {
float Ease(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
}  // namespace

FallPose FallAt(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  FallPose pose;
  // Folding ends at t = 0.55 while the roll runs from 0.2 to 1, so they overlap. At t = 0.5 fold
  // is about 0.98, roll 0.32 and sinkShare -0.27.
  pose.fold = Ease(t / 0.55f);
  pose.roll = Ease((t - 0.2f) / 0.8f);
  pose.liftShare = pose.roll;
  // Sinks onto the folding legs, then the roll takes it the rest of the way down.
  pose.sinkShare = -0.4f * pose.fold * (1 - pose.roll);
  return pose;
}

engine::Quat LegFold(bool front, bool shin, float fold) {
  // A positive turn about x swings a hanging part's lower end backwards.
  const float degrees = shin ? 80.0f : (front ? 45.0f : -50.0f);
  return Quat::AngleAxis(degrees * fold, Vec3::Right());
}

float LieDown::progress() const { return seconds > 0 ? std::clamp(elapsed_ / seconds, 0.0f, 1.0f) : 1.0f; }

void LieDown::FindLegs() {
  joints_.clear();
  for (const auto& child : gameObject().children()) {
    const std::string& n = child->name();
    if (n.rfind("Leg", 0) != 0) continue;
    const bool front = n.find('F', 3) != std::string::npos;
    // A leg's local height stands for its length, as the feet are at the pivot's origin; the
    // longest leg counts.
    legLength_ = std::max(legLength_, child->transform().localPosition().y);
    joints_.push_back({*child, child->transform().localRotation(), front, false});
    if (engine::GameObject* shin = child->FindChild("Shin"))
      joints_.push_back({*shin, shin->transform().localRotation(), front, true});
  }
}

void LieDown::PoseAt(float t) {
  const FallPose fall = FallAt(t);
  transform().SetLocalRotation(Quat::AngleAxis(rollDegrees * fall.roll, Vec3::Forward()));
  // This overwrites x and z too, so the pivot has to sit at its parent's origin.
  transform().SetLocalPosition({0, lift * fall.liftShare + legLength_ * fall.sinkShare, 0});
  for (const Joint& joint : joints_)
    if (engine::GameObject* part = joint.part.Get())
      part->transform().SetLocalRotation(joint.rest * LegFold(joint.front, joint.shin, fall.fold));
}

void LieDown::Awake() {
  // The rest rotations must be read before the first pose changes them.
  FindLegs();
  PoseAt(0);
}

void LieDown::Update() {
  elapsed_ += static_cast<float>(engine().time().deltaTime);
  PoseAt(progress());
  if (progress() >= 1) SetEnabled(false);  // lying still costs nothing more
}

}  // namespace creature
