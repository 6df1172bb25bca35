#pragma once
// Walking, running and jumping on the terrain for the first-person character.
#include <optional>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace pkg {
class Crowd;
}

namespace fps {

/// A rectangle on the ground (world x and z) that movement keeps inside.
struct MoveBounds {
  engine::Vec2 min;  // smallest x (in .x) and z (in .y)
  engine::Vec2 max;
};

/// Moves the object that carries it (the player's inner object) relative to its facing, from the "Horizontal" and
/// "Vertical" axes, "LeftShift" (run) and "Space" (jump), or from SetMoveInput. Its pivot rests on the active
/// terrain (flat y = 0 without one); gravity pulls it back after a jump.
class FPSMovement : public engine::Component {
  HG_COMPONENT(FPSMovement)

  float walkSpeed = 4.0f;
  float runSpeed = 8.0f;
  /// Upward speed a jump starts with, units per second.
  float jumpSpeed = 5.0f;
  /// Downward acceleration, units per second squared.
  float gravity = 20.0f;
  /// How far below the feet the ground may fall away and still be stepped down to (walking downhill).
  float stepDown = 0.6f;
  /// Kept inside when set.
  std::optional<MoveBounds> bounds;
  /// The player's own steps stop at the animals and friends of the scene's crowd instead of entering them.
  bool keepOutOfCrowd = true;

  /// Scripted movement (automation, the bot): x right, y forward, each -1..1; stays until changed. Adds to the axes.
  void SetMoveInput(engine::Vec2 localDirection, bool run);
  /// A jump on the next update, when grounded.
  void Jump();
  /// Re-arms the movement after a revive: enabled, still, on the ground.
  engine::Routine StartUp();
  /// True when the last update left the feet on the ground.
  bool grounded() const { return grounded_; }
  /// Vertical speed, units per second (positive upwards).
  float verticalSpeed() const { return verticalSpeed_; }

  void Update() override;

 private:
  float GroundHeight(engine::Vec3 at);
  void SnapToGround();

  engine::Ref<pkg::Crowd> crowd_;
  bool lookedForCrowd_ = false;
  engine::Vec2 scriptedInput_;
  bool scriptedRun_ = false;
  bool jumpRequested_ = false;
  bool grounded_ = false;
  float verticalSpeed_ = 0;
};

}  // namespace fps
