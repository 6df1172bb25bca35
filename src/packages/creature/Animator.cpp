#include "packages/creature/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "packages/common/Damage.h"
#include "packages/creature/LieDown.h"

namespace creature {

using engine::Quat;
using engine::Vec3;

namespace {

constexpr float kTwoPi = 2 * engine::kPi;
/// Below this ground speed the animal counts as standing.
constexpr float kStandingSpeed = 0.15f;
/// A jump farther than this in one frame is a placement (spawn, respawn), not motion.
constexpr float kTeleportSpeed = 60.0f;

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
    RestPose pose{*child, child->transform().localPosition(), child->transform().localRotation(), Role::Other, -1, {},
                  Quat::Identity()};
    if (n.rfind("Leg", 0) == 0) {
      bool left = n.find('L', 3) != std::string::npos;
      bool front = n.find('F', 3) != std::string::npos;
      pose.role = Role::Leg;
      pose.leg = (front ? 0 : 2) + (left ? 0 : 1);
      if (engine::GameObject* shin = child->FindChild("Shin")) {
        pose.shin.Reset(shin);
        pose.shinRotation = shin->transform().localRotation();
      }
      legLength_ = std::max(pose.position.y, 0.05f);
    } else if (n == "Head" || n == "Neck") {
      pose.role = Role::Head;
      if (n == "Neck") {
        neckRest_ = pose.position;
        neckRestRotation_ = pose.rotation;
        hasNeck_ = true;
      }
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

const float* Animator::GaitPhases(Gait gait) {
  // FL, FR, BL, BR.
  static const float walk[4] = {0.25f, 0.75f, 0.0f, 0.5f};  // hind, fore on that side, other hind, other fore
  static const float trot[4] = {0.0f, 0.5f, 0.5f, 0.0f};    // diagonal pairs
  static const float run[4] = {0.0f, 0.1f, 0.5f, 0.6f};     // the fronts together, then the hinds
  switch (gait) {
    case Gait::Walk: return walk;
    case Gait::Trot: return trot;
    case Gait::Run: return run;
  }
  return walk;
}

void Animator::UpdateGait(float dt) {
  // Gait changes at speeds that grow with the square root of the leg's length (as a pendulum's), with a little
  // hysteresis so an animal at the border does not flicker between two.
  const float scale = std::sqrt(9.8f * legLength_);
  const float toTrot = 0.6f * scale, toRun = 1.35f * scale, margin = 0.08f * scale;
  switch (gaitKind_) {
    case Gait::Walk:
      if (speed_ > toRun) gaitKind_ = Gait::Run;
      else if (speed_ > toTrot + margin) gaitKind_ = Gait::Trot;
      break;
    case Gait::Trot:
      if (speed_ > toRun + margin) gaitKind_ = Gait::Run;
      else if (speed_ < toTrot - margin) gaitKind_ = Gait::Walk;
      break;
    case Gait::Run:
      if (speed_ < toTrot - margin) gaitKind_ = Gait::Walk;
      else if (speed_ < toRun - margin) gaitKind_ = Gait::Trot;
      break;
  }
  const float* target = GaitPhases(gaitKind_);
  const float blend = std::min(1.0f, dt * 6);
  for (int i = 0; i < 4; ++i) {
    float d = target[i] - phases_[i];
    d -= std::round(d);  // the short way round the cycle
    phases_[i] += d * blend;
    phases_[i] -= std::floor(phases_[i]);
  }
  const float wantedBob = gaitKind_ == Gait::Run ? 1.0f : 0.0f;
  bodyBob_ += (wantedBob - bodyBob_) * blend;
}

void Animator::Pose(float dt) {
  if (current_ == "Death") {
    PoseDead();
    return;
  }
  const bool moving = speed_ > kStandingSpeed;
  UpdateGait(dt);
  if (moving) gait_ = std::fmod(gait_ + dt * speed_ / Stride() * kTwoPi, kTwoPi);
  // Wider swings as the pace picks up: about 16 degrees at a walk, 45 at a full run.
  const float wanted = moving ? std::min(10 + 4 * speed_, 45.0f) : 0.0f;
  legAmplitude_ += (wanted - legAmplitude_) * std::min(1.0f, dt * 10);
  if (wanted == 0 && legAmplitude_ < 0.5f) legAmplitude_ = 0;

  // The warning's pose eases in over about a fifth of a second and out as quickly.
  const float wantWarn = current_ == "Warn" ? 1.0f : 0.0f;
  warn_ += (wantWarn - warn_) * std::min(1.0f, dt * 8);
  if (wantWarn == 0 && warn_ < 0.01f) warn_ = 0;

  float head = 0;
  if (current_ == "Eat") {
    head = 35 + 6 * std::sin(stateTime_ * 3.5f);  // nose down, nibbling
  } else if (current_ == "Attack") {
    head = 20 * std::sin(std::min(stateTime_ * 6.0f, engine::kPi));
  } else if (moving) {
    head = 3 * std::sin(2 * gait_) * legAmplitude_ / 45;  // a nod with each step
  }

  if (legAmplitude_ == 0 && head == 0 && warn_ == 0) {
    if (atRest_) return;
    atRest_ = true;
  } else {
    atRest_ = false;
  }
  // At a run the body rises and rocks once a stride, pushed off by the hinds and caught by the fronts.
  const float bound = bodyBob_ * legAmplitude_ / 45;
  for (const RestPose& pose : rest_) {
    engine::GameObject* part = pose.part.Get();
    if (!part) continue;
    float degrees = 0;
    Vec3 position = pose.position;
    if (pose.role == Role::Leg) {
      const float angle = gait_ + phases_[pose.leg] * kTwoPi;
      degrees = legAmplitude_ * std::sin(angle);
      // The foot lifts as the leg swings forward (the swing angle falling): the knee bends it back.
      if (engine::GameObject* shin = pose.shin.Get()) {
        const float bend = std::max(0.0f, -std::cos(angle)) * legAmplitude_ * 1.4f;
        shin->transform().SetLocalRotation(pose.shinRotation * Quat::AngleAxis(bend, Vec3::Right()));
      }
    } else if (pose.role == Role::Head) {
      degrees = head;
    } else if (bound > 0 && part->name() == "Body") {
      position.y += 0.05f * legLength_ * bound * (1 + std::sin(2 * gait_));
      degrees = 4 * bound * std::cos(2 * gait_);
    }
    float splay = 0;
    if (warn_ > 0) AddWarnPose(pose, position, degrees, splay);
    if (moved_ || warnMoved_ || position != pose.position || (bodyLifted_ && pose.role == Role::Other))
      part->transform().SetLocalPosition(position);
    Quat rotation = pose.rotation;
    if (splay != 0) rotation = rotation * Quat::AngleAxis(splay, Vec3::Forward());
    part->transform().SetLocalRotation(rotation * Quat::AngleAxis(degrees, Vec3::Right()));
  }
  moved_ = false;
  bodyLifted_ = bound > 0;
  warnMoved_ = warn_ > 0;
}

void Animator::AddWarnPose(const RestPose& pose, Vec3& position, float& degrees, float& splay) {
  // Sized to read from 20-40 m: the shoulders drop by 30% of the hip height and the haunch by an eighth,
  // the body pitches forward to match, the neck swings down and the head tips nose-down over it.
  const float w = warn_;
  const float dropFront = 0.3f * legLength_ * w, dropBack = 0.12f * legLength_ * w;
  engine::GameObject* part = pose.part.Get();
  if (pose.role == Role::Leg) {
    const bool front = pose.leg < 2;
    const float drop = front ? dropFront : dropBack;
    position.y -= drop;
    // Bending the knee so the foot stays on the ground under the lowered hip: the two halves of the leg are
    // about equal, so each leans by acos(1 - drop / hip), the upper one way and the lower twice back.
    float bend = std::acos(std::clamp(1 - drop / legLength_, 0.0f, 1.0f)) / engine::kDegToRad;
    // The right forefoot paws the ground: swung back and lifted once every 1.2 s.
    if (pose.leg == 1) {
      const float cycle = std::fmod(stateTime_, 1.2f);
      if (cycle < 0.5f) bend += 22 * w * std::sin(engine::kPi * cycle / 0.5f);
    }
    const float sign = front ? -1.0f : 1.0f;  // forelegs bend at the knee backward, hind legs at the hock forward
    degrees += sign * bend;
    // The forefeet planted wide, which reads from the front, where a charging animal is seen from.
    if (front) splay = (pose.leg == 0 ? -14.0f : 14.0f) * w;
    if (engine::GameObject* shin = pose.shin.Get())
      shin->transform().SetLocalRotation(shin->transform().localRotation() *
                                         Quat::AngleAxis(-2 * sign * bend, Vec3::Right()));
    return;
  }
  const float spanZ = std::max(legLength_, 0.2f);  // roughly the distance from haunch to shoulder
  const float pitch = std::atan2(dropFront - dropBack, spanZ * 1.6f) / engine::kDegToRad;
  if (pose.role == Role::Head) {
    const bool neck = part && part->name() == "Neck";
    position.y -= dropFront;
    if (neck) {
      degrees += 40 * w;
    } else {
      degrees += (40 + 25) * w;
      if (hasNeck_) {
        // The head rides on the neck's tip, which swings down and forward with it.
        const Vec3 along = neckRestRotation_.Inverse() * (pose.position - neckRest_);
        const Vec3 tipRest = neckRestRotation_ * along;
        const Vec3 tipNow = neckRestRotation_ * Quat::AngleAxis(40 * w, Vec3::Right()) * along;
        position += tipNow - tipRest;
      }
    }
    return;
  }
  if (part && part->name() == "Body") {
    position.y -= (dropFront + dropBack) * 0.5f;
    degrees += pitch;
  } else if (part && part->name() == "Tail") {
    position.y -= dropBack;
    degrees += 25 * w;  // raised stiffly behind
  }
}

void Animator::PoseDead() {
  if (lying_) return;
  const float t = deathRollSeconds > 0 ? std::clamp(stateTime_ / deathRollSeconds, 0.0f, 1.0f) : 1.0f;
  const FallPose fall = FallAt(t);
  // The legs fold as the body sinks onto them; then every part turns about the animal's length through the
  // feet, and the body rises by half its width so it ends lying on the ground where the dead-body variant lies.
  const Quat roll = Quat::AngleAxis(deathRollDegrees * fall.roll, Vec3::Forward());
  const Vec3 lift{0, lieHeight_ * fall.liftShare + legLength_ * fall.sinkShare, 0};
  for (const RestPose& pose : rest_) {
    engine::GameObject* part = pose.part.Get();
    if (!part) continue;
    part->transform().SetLocalPosition(roll * pose.position + lift);
    Quat rotation = roll * pose.rotation;
    if (pose.role == Role::Leg) {
      const bool front = pose.leg < 2;
      rotation = rotation * LegFold(front, false, fall.fold);
      if (engine::GameObject* shin = pose.shin.Get())
        shin->transform().SetLocalRotation(pose.shinRotation * LegFold(front, true, fall.fold));
    }
    part->transform().SetLocalRotation(rotation);
  }
  legAmplitude_ = 0;
  atRest_ = false;
  moved_ = true;
  lying_ = t >= 1;
}

}  // namespace creature
