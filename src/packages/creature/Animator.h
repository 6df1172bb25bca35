#pragma once
// A small state animator: named clips the AI plays, with the time spent in the current one, and a light
// procedural pose for the low-poly bodies: legs swing and knees bend in a walk, a trot or a run picked by how
// fast the animal really moves for its size, the head bobs while grazing, and a dead animal's legs give way
// before it rolls onto its side. A hostile animal about to charge (state "Warn") lowers its head, crouches
// onto its forelegs and scrapes the ground with a forefoot.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace pkg {
class Damageable;
}

namespace creature {

/// Plays named states. Playing an unknown name logs one error per name and is still recorded, so callers and
/// tests see what was asked for. The pose follows the root's measured ground speed, not the state, so anything
/// that moves the root (the creature AI, an NPC's chase) animates the legs alike.
class Animator : public engine::Component {
  HG_COMPONENT(Animator)

  /// The states this animator knows.
  std::vector<std::string> states{"Idle", "Walk", "Run", "Attack", "Eat", "Death", "Warn"};
  /// Pose the children named "Leg...", "Neck", "Head" (and all parts on death) to match the motion and state.
  bool procedural = true;
  /// Ground covered by one full stride, world units; 0 derives it from the legs' length.
  float strideLength = 0;
  /// Game seconds a dead animal takes to roll onto its side.
  float deathRollSeconds = 0.5f;
  /// How far the dead animal rolls about its length, degrees (positive tips it onto its left side, as the
  /// first dead-body variant lies).
  float deathRollDegrees = 90;

  /// Switches to the state; playing the current state again keeps its clock running.
  void Play(const std::string& name);
  /// Switches to the state and starts its clock from zero even when it is already playing.
  void PlayFromStart(const std::string& name);
  const std::string& currentState() const { return current_; }
  /// Game seconds since the current state began (held while paused).
  float stateTime() const { return stateTime_; }
  bool IsPlaying(std::string_view name) const { return current_ == name; }
  bool HasState(std::string_view name) const;
  /// How many times a state has been entered or restarted (attacks count their strikes by it).
  int playCount() const { return playCount_; }
  /// The root's smoothed ground speed, world units per game second.
  float measuredSpeed() const { return speed_; }
  /// The legs' current swing amplitude, degrees (0 once the animal stands).
  float legSwingDegrees() const { return legAmplitude_; }
  enum class Gait { Walk, Trot, Run };
  /// The footfall pattern for the measured speed: a four-beat walk, diagonal pairs at a trot, front and hind
  /// pairs bounding at a run. The changes come at speeds that scale with the square root of the leg's length,
  /// so a hare trots where a moose still walks.
  Gait gait() const { return gaitKind_; }
  /// How far into the warning's crouch the body is, 0 (standing) .. 1 (full crouch); it eases in and out.
  float warnWeight() const { return warn_; }

  void Update() override;

 private:
  enum class Role { Leg, Head, Other };
  struct RestPose {
    engine::Ref<engine::GameObject> part;
    engine::Vec3 position;
    engine::Quat rotation;
    Role role;
    int leg = -1;  // legs: 0 FL, 1 FR, 2 BL, 3 BR
    engine::Ref<engine::GameObject> shin;
    engine::Quat shinRotation;
  };
  /// Each leg's place in the stride, as a share of the cycle, for a gait.
  static const float* GaitPhases(Gait gait);
  void UpdateGait(float dt);
  void CaptureRestPose();
  void MeasureSpeed(float dt);
  bool OwnerDead() const;
  void Pose(float dt);
  /// The warning's crouch, head-down and forefoot scrape, on top of the gait's pose, at weight warn_.
  /// `splay` is a roll of the part about its length, degrees (the forelegs planted wide).
  void AddWarnPose(const RestPose& pose, engine::Vec3& position, float& degrees, float& splay);
  void PoseDead();
  float Stride() const;

  std::string current_;
  float stateTime_ = 0;
  int playCount_ = 0;
  std::set<std::string, std::less<>> reportedUnknown_;
  std::vector<RestPose> rest_;
  bool captured_ = false;
  bool atRest_ = true;  // the parts hold their rest pose, so a standing animal costs no writes
  bool lying_ = false;  // the death roll has finished
  bool moved_ = false;  // the death roll shifted the parts, so the next pose puts them back
  float legLength_ = 0.5f;
  float lieHeight_ = 0.25f;  // how far the body's centre line rises when it lies on its side
  float speed_ = 0;
  float gait_ = 0;  // radians through the stride cycle
  float legAmplitude_ = 0;
  Gait gaitKind_ = Gait::Walk;
  float phases_[4] = {0.25f, 0.75f, 0.0f, 0.5f};  // eased towards the gait's, so a change of pace blends
  float bodyBob_ = 0;  // the body's rise and pitch at a run, 0..1
  bool bodyLifted_ = false;  // the last pose raised the body, so the next puts it back
  float warn_ = 0;           // weight of the warning's pose, 0..1
  bool warnMoved_ = false;   // the last pose was (partly) the warning's, so the next puts every part back
  engine::Vec3 neckRest_;    // the neck's rest position, so the head can follow the neck as it drops
  engine::Quat neckRestRotation_;
  bool hasNeck_ = false;
  engine::Vec3 lastPosition_;
  bool hasLastPosition_ = false;
  engine::Ref<engine::Component> damageableOwner_;
  const pkg::Damageable* damageable_ = nullptr;
};

}  // namespace creature
