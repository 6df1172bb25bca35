#pragma once
// Animations: named clips that drive an object over game time, e.g. a reward tile that pulses.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class GameObject;

/// A clip: `sample` sets the object to how it looks `t` seconds into the clip (0..length).
struct AnimationClip {
  std::string name;
  float length = 1;
  bool loop = false;
  std::function<void(GameObject&, float t)> sample;
};

/// Plays one clip at a time, advancing in game time in Update (held while the game is paused).
/// Play samples the clip at 0 at once; a clip that does not loop samples its end and stops there.
class Animation : public Component {
  HG_COMPONENT(Animation)

 public:
  /// Play `clip` whenever the component is enabled.
  bool playAutomatically = true;
  /// The default clip's name.
  std::string clip;

  /// Adds a clip, replacing one of the same name. A clip without a name or a sample function is
  /// refused with an error line.
  void AddClip(AnimationClip added);
  const AnimationClip* GetClip(std::string_view name) const;
  /// Plays the clip from its start; an unknown name logs an error and returns false.
  bool Play(std::string_view name);
  /// Plays the default clip.
  bool Play() { return Play(clip); }
  /// Stops where it is (the object keeps its last sampled look).
  void Stop();
  bool isPlaying() const { return playing_ >= 0; }
  bool IsPlaying(std::string_view name) const;
  /// Seconds into the playing clip (into the current round of a loop).
  float time() const { return time_; }

  void OnEnable() override;
  void OnDisable() override { Stop(); }
  void Update() override;

 private:
  void PlayByName(const std::string& name) { Play(name); }
  void Sample(std::size_t index, float t);

  std::vector<AnimationClip> clips_;
  int playing_ = -1;
  float time_ = 0;
};

}  // namespace engine
