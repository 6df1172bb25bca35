#include "packages/creature/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "packages/common/Damage.h"

namespace creature {

using engine::Quat;
using engine::Vec3;

namespace {

constexpr float kTwoPi = 2 * engine::kPi;
/// Below this ground speed the animal counts as standing.
constexpr float kStandingSpeed = 0.15f;
/// A jump farther than this in one frame is a placement (spawn, respawn), not motion.
constexpr float kTeleportSpeed = 60.0f;

float SmoothStep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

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
  lying_ = false;
}

void Animator::Update() {
  const float dt = static_cast<float>(engine().time().deltaTime);
  stateTime_ += dt;
  if (!procedural || !(dt > 0)) return;  // paused: the pose holds
  if (!captured_) CaptureRestPose();
  // Nobody plays Death for an NPC animal: its own hit points say when it has fallen.
  if (current_ != "Death" && OwnerDead()) PlayFromStart("Death");
  MeasureSpeed(dt);
  Pose(dt);
}

void Animator::CaptureRestPose() {
  captured_ = true;
  rest_.clear();
  for (const auto& child : gameObject().children()) {
    const std::string& n = child->name();
    RestPose pose{*child, child->transform().localPosition(), child->transform().localRotation(), Role::Other, 0};
    if (n.rfind("Leg", 0) == 0) {
      // Front-left and back-right swing together, as a walking gait does.
      bool left = n.find('L', 3) != std::string::npos;
      bool front = n.find('F', 3) != std::string::npos;
      pose.role = Role::Leg;
      pose.phase = left == front ? 0.0f : 1.0f;
      legLength_ = std::max(pose.position.y, 0.05f);
    } else if (n == "Head" || n == "Neck") {
      pose.role = Role::Head;
    } else if (n == "Body") {
      if (const auto* mesh = child->GetComponent<engine::MeshRenderer>()) lieHeight_ = mesh->size.x * 0.5f;
    }
    rest_.push_back(pose);
  }
  for (const auto& component : gameObject().components())
    if (const auto* d = dynamic_cast<const pkg::Damageable*>(component.get())) {
      damageableOwner_.Reset(component.get());
      damageable_ = d;
      break;
    }
  hasLastPosition_ = false;
}

bool Animator::OwnerDead() const { return damageableOwner_ && damageable_->IsDead(); }

float Animator::Stride() const {
  // A longer stride at speed, so a sprint reads as bounding rather than a blur of legs.
  const float base = strideLength > 0 ? strideLength : legLength_ * 2.5f;
  return std::max(base * (1 + 0.12f * speed_), 0.05f);
}

void Animator::MeasureSpeed(float dt) {
  const Vec3 here = transform().position();
  float raw = 0;
  if (hasLastPosition_) {
    Vec3 moved = here - lastPosition_;
    moved.y = 0;
    raw = engine::Length(moved) / dt;
    if (!(raw < kTeleportSpeed)) raw = speed_;
  }
  lastPosition_ = here;
  hasLastPosition_ = true;
  // The AI moves on the fixed step, so single frames see uneven steps; smooth over about a tenth of a second.
  speed_ += (raw - speed_) * std::min(1.0f, dt * 10);
  if (speed_ < 1e-3f) speed_ = 0;
}

void Animator::Pose(float dt) {
  if (current_ == "Death") {
    PoseDead();
    return;
  }
  const bool moving = speed_ > kStandingSpeed;
  if (moving) gait_ = std::fmod(gait_ + dt * speed_ / Stride() * kTwoPi, kTwoPi);
  // Wider swings as the pace picks up: about 16 degrees at a walk, 45 at a full run.
  const float wanted = moving ? std::min(10 + 4 * speed_, 45.0f) : 0.0f;
  legAmplitude_ += (wanted - legAmplitude_) * std::min(1.0f, dt * 10);
  if (wanted == 0 && legAmplitude_ < 0.5f) legAmplitude_ = 0;

  float head = 0;
  if (current_ == "Eat") {
    head = 35 + 6 * std::sin(stateTime_ * 3.5f);  // nose down, nibbling
  } else if (current_ == "Attack") {
    head = 20 * std::sin(std::min(stateTime_ * 6.0f, engine::kPi));
  } else if (moving) {
    head = 3 * std::sin(2 * gait_) * legAmplitude_ / 45;  // a nod with each step
  }

  if (legAmplitude_ == 0 && head == 0) {
    if (atRest_) return;
    atRest_ = true;
  } else {
    atRest_ = false;
  }
  for (const RestPose& pose : rest_) {
    engine::GameObject* part = pose.part.Get();
    if (!part) continue;
    float degrees = 0;
    if (pose.role == Role::Leg)
      degrees = legAmplitude_ * std::sin(gait_ + pose.phase * engine::kPi);
    else if (pose.role == Role::Head)
      degrees = head;
    if (moved_) part->transform().SetLocalPosition(pose.position);
    part->transform().SetLocalRotation(pose.rotation * Quat::AngleAxis(degrees, Vec3::Right()));
  }
  moved_ = false;
}

void Animator::PoseDead() {
  if (lying_) return;
  const float s = deathRollSeconds > 0 ? SmoothStep(stateTime_ / deathRollSeconds) : 1.0f;
  // Every part turns about the animal's length through the feet, and the body rises by half its width so it
  // ends lying on the ground where the dead-body variant would lie.
  const Quat roll = Quat::AngleAxis(deathRollDegrees * s, Vec3::Forward());
  const Vec3 lift{0, lieHeight_ * s, 0};
  for (const RestPose& pose : rest_) {
    engine::GameObject* part = pose.part.Get();
    if (!part) continue;
    part->transform().SetLocalPosition(roll * pose.position + lift);
    part->transform().SetLocalRotation(roll * pose.rotation);
  }
  legAmplitude_ = 0;
  atRest_ = false;
  moved_ = true;
  lying_ = s >= 1;
}

}  // namespace creature
