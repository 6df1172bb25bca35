#include "packages/creature/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace creature {

using engine::Quat;
using engine::Vec3;

const engine::OpTable& Animator::StaticOperations() {
  static const engine::OpTable table =
      engine::MakeOps<Animator>({{"Play", &Animator::Play}, {"PlayFromStart", &Animator::PlayFromStart}});
  return table;
}

bool Animator::HasState(std::string_view name) const {
  return std::find(states.begin(), states.end(), name) != states.end();
}

void Animator::Play(const std::string& name) {
  if (name == current_ && playCount_ > 0) return;
  PlayFromStart(name);
}

void Animator::PlayFromStart(const std::string& name) {
  if (!HasState(name) && reportedUnknown_.insert(name).second)
    engine().log().Error("Animator on '" + gameObject().Path() + "': no state named '" + name + "'");
  current_ = name;
  stateTime_ = 0;
  ++playCount_;
}

void Animator::Update() {
  stateTime_ += static_cast<float>(engine().time().deltaTime);
  if (procedural) Pose();
}

void Animator::CaptureRestPose() {
  captured_ = true;
  for (const auto& child : gameObject().children()) {
    const std::string& n = child->name();
    if (n.rfind("Leg", 0) == 0) {
      // Front-left and back-right swing together, as a walking gait does.
      bool left = n.find('L', 3) != std::string::npos;
      bool front = n.find('F', 3) != std::string::npos;
      rest_.push_back({*child, child->transform().localRotation(), left == front ? 0.0f : 1.0f});
    } else if (n == "Head" || n == "Neck") {
      rest_.push_back({*child, child->transform().localRotation(), -1.0f});
    }
  }
}

void Animator::Pose() {
  if (!captured_) CaptureRestPose();
  float swing = 0, rate = 0, dip = 0;
  if (current_ == "Walk") {
    swing = 25, rate = 6;
  } else if (current_ == "Run") {
    swing = 45, rate = 12;
  } else if (current_ == "Eat") {
    dip = 35;
  } else if (current_ == "Attack") {
    dip = 20 * std::sin(std::min(stateTime_ * 6.0f, engine::kPi));
  }
  for (const RestPose& pose : rest_) {
    engine::GameObject* part = pose.part.Get();
    if (!part) continue;
    float degrees = 0;
    if (pose.phase >= 0)
      degrees = swing * std::sin(stateTime_ * rate + pose.phase * engine::kPi);
    else
      degrees = dip;
    part->transform().SetLocalRotation(pose.rotation * Quat::AngleAxis(degrees, Vec3::Right()));
  }
}

}  // namespace creature
