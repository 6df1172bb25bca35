#pragma once
// The aiming mark in the middle of the screen, shown only while the player is on foot and playing.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace fps {

/// On a HUD object; shows `mark` while `onlyWith` is shown (the on-foot controls, hidden while driving or
/// dead) and none of `hiddenBy` is (the pause, briefing and result panels). Checked after each frame's
/// updates, so the mark follows whatever opened or closed a panel that frame.
class Crosshair : public engine::Component {
  HG_COMPONENT(Crosshair)

  /// The object holding the mark's graphics; switched on and off.
  engine::Ref<engine::GameObject> mark;
  /// Empty: no such condition.
  engine::Ref<engine::GameObject> onlyWith;
  std::vector<engine::Ref<engine::GameObject>> hiddenBy;

  /// True when the mark should show now.
  bool ShouldShow() const;

  void LateUpdate() override;
};

}  // namespace fps
