#pragma once
// A small state animator: named clips the AI plays, with the time spent in the current one, and a light
// procedural pose for the low-poly bodies (legs swing while moving, the head dips to eat).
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

namespace creature {

/// Plays named states. Playing an unknown name logs one error per name and is still recorded, so callers and
/// tests see what was asked for.
class Animator : public engine::Component {
  HG_COMPONENT(Animator)

  /// The states this animator knows.
  std::vector<std::string> states{"Idle", "Walk", "Run", "Attack", "Eat", "Death"};
  /// Swing children named "Leg..." and dip the "Head" and "Neck" children to match the state.
  bool procedural = true;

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

  void Update() override;

 private:
  struct RestPose {
    engine::Ref<engine::GameObject> part;
    engine::Quat rotation;
    float phase;  // legs: 0 or 1, swinging in opposite pairs; -1 for the head and neck
  };
  void CaptureRestPose();
  void Pose();

  std::string current_;
  float stateTime_ = 0;
  int playCount_ = 0;
  std::set<std::string, std::less<>> reportedUnknown_;
  std::vector<RestPose> rest_;
  bool captured_ = false;
};

}  // namespace creature
