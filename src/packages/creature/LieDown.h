#pragma once
// A carcass settling: rolls its object from standing onto its side over a short time.
#include "engine/scene/Component.h"

namespace creature {

/// On the pivot of a dead body (its parts below it, feet at the pivot's origin). From the first frame it turns
/// the pivot about its forward axis by rollDegrees and raises it by lift, eased over `seconds` of game time,
/// then switches itself off. The animal it replaces stood upright, so the swap shows as the fall.
class LieDown : public engine::Component {
  HG_COMPONENT(LieDown)

  float rollDegrees = 90;
  /// How far the pivot rises by the end: half the body's width keeps the lying body on the ground.
  float lift = 0.25f;
  float seconds = 0.5f;

  /// 0 standing .. 1 lying.
  float progress() const;
  /// Puts the pivot at a point of the roll (0..1).
  void PoseAt(float progress);

  void Awake() override;
  void Update() override;

 private:
  float elapsed_ = 0;
};

}  // namespace creature
