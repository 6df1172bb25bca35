#pragma once
// A carcass settling: rolls its object from standing onto its side over a short time.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace creature {

/// Where a falling body is at a point t (0 standing .. 1 lying) of its fall: the legs give way first, folding
/// under it as it sinks, then it rolls onto its side. A dead animal's own pose and its carcass share it, so the
/// one takes over from the other anywhere in the fall.
struct FallPose {
  /// How far through the roll onto the side, 0..1 (eased).
  float roll = 0;
  /// How far the legs have folded, 0..1 (eased).
  float fold = 0;
  /// Height of the pivot above its standing place, as shares of the lying lift and of the legs' length.
  float liftShare = 0, sinkShare = 0;
};
FallPose FallAt(float t);

/// The extra turn of a leg part folded by `fold` (0..1): front legs tuck back under the chest, hind legs
/// forward under the belly; shins fold back at the knee.
engine::Quat LegFold(bool front, bool shin, float fold);

/// On the pivot of a dead body (its parts below it, feet at the pivot's origin). From the first frame it turns
/// the pivot about its forward axis by rollDegrees and raises it by lift, eased over `seconds` of game time,
/// folding the legs below it ("Leg..." children and their "Shin"s) as FallAt says, then switches itself off.
/// The animal it replaces stood upright, so the swap shows as the fall.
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
  struct Joint {
    engine::Ref<engine::GameObject> part;
    engine::Quat rest;
    bool front, shin;
  };
  void FindLegs();
  float elapsed_ = 0;
  float legLength_ = 0;
  std::vector<Joint> joints_;
};

}  // namespace creature
