/*
 * Moves the player once per update in a fixed order: input, the step over the ground, the crowd, a
 * jump, the bounds and last the height. Height comes last because it depends on the final x and z.
 * Scripted input and jump requests are stored by their setters and used in the next update that
 * has time to pass.
 */
#include "packages/fps/FPSMovement.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/world/Terrain.h"
#include "packages/common/Crowd.h"

namespace fps {

using engine::Vec2;
using engine::Vec3;

const engine::OpTable& FPSMovement::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<FPSMovement>({
      {"StartUp", &FPSMovement::StartUp},
      {"Jump", &FPSMovement::Jump},
  });
  return table;
}

void FPSMovement::SetMoveInput(Vec2 localDirection, bool run) {
  // The scripted input stays until replaced, so one bad value would spoil the position on every
  // later update.
  if (!std::isfinite(localDirection.x) || !std::isfinite(localDirection.y)) {
    engine().log().Error("FPSMovement: move input that is not a number ignored");
    return;
  }
  scriptedInput_ = localDirection;
  scriptedRun_ = run;
}

void FPSMovement::Jump() { jumpRequested_ = true; }

engine::Routine FPSMovement::StartUp() {
  SetEnabled(true);
  scriptedInput_ = {};
  scriptedRun_ = false;
  jumpRequested_ = false;
  verticalSpeed_ = 0;
  SnapToGround();
  co_return;
}

float FPSMovement::GroundHeight(Vec3 at) {
  engine::Terrain* terrain = engine::Terrain::Active(engine());
  return terrain ? terrain->SampleHeight(at) : 0.0f;
}

void FPSMovement::SnapToGround() {
  Vec3 p = transform().position();
  p.y = GroundHeight(p);
  transform().SetPosition(p);
  grounded_ = true;
}

void FPSMovement::Update() {
  const float dt = static_cast<float>(engine().time().deltaTime);
  if (dt <= 0) return;
  const engine::Input& input = engine().input();

  Vec2 move = scriptedInput_ + Vec2{input.GetAxis("Horizontal"), input.GetAxis("Vertical")};
  float amount = std::sqrt(move.x * move.x + move.y * move.y);
  // Input (1, 1) has length 1.41 and becomes about (0.71, 0.71); shorter input is left alone, so a
  // half-pushed stick walks slower.
  if (amount > 1) move = move * (1 / amount);  // diagonals are no faster
  const bool run = scriptedRun_ || input.GetKey("LeftShift");
  const float speed = run ? runSpeed : walkSpeed;

  // Facing flattened onto the ground, so looking up or down does not slow the walk.
  Vec3 forward = transform().forward();
  forward.y = 0;
  forward = engine::Normalize(forward);
  // Facing straight up or down leaves no direction on the ground, so world forward stands in.
  if (engine::Length(forward) == 0) forward = Vec3::Forward();
  const Vec3 right{forward.z, 0, -forward.x};

  Vec3 p = transform().position();
  p += (right * move.x + forward * move.y) * (speed * dt);
  // Only the player's own step is stopped at an animal: one that walks up is kept off by the crowd itself.
  if (keepOutOfCrowd && amount > 0) {
    // The search happens once, on the first step that needs it, and its result is kept even when
    // there is no crowd.
    if (!lookedForCrowd_) {
      lookedForCrowd_ = true;
      crowd_.Reset(pkg::Crowd::Find(*this));
    }
    if (pkg::Crowd* crowd = crowd_.Get(); crowd && crowd->player.Get() == &gameObject()) p = crowd->KeepPlayerOut(p);
  }

  if ((jumpRequested_ || input.GetKey("Space")) && grounded_) {
    verticalSpeed_ = jumpSpeed;
    // Without this the ground branch below would snap the feet back and cancel the jump.
    grounded_ = false;
  }
  // Cleared even in mid-air, so a jump asked for while falling is not saved for the landing.
  jumpRequested_ = false;

  if (bounds) {
    // The corners may be given in either order; std::clamp needs the lower bound first.
    p.x = std::clamp(p.x, std::min(bounds->min.x, bounds->max.x), std::max(bounds->min.x, bounds->max.x));
    p.z = std::clamp(p.z, std::min(bounds->min.y, bounds->max.y), std::max(bounds->min.y, bounds->max.y));
  }

  const float ground = GroundHeight(p);
  // With stepDown 0.6 a drop of 0.5 is followed, while one of 0.8 starts a fall. Rising ground
  // gives a negative difference, so a climb of any height passes.
  if (grounded_ && p.y - ground <= stepDown) {
    p.y = ground;  // follow the slope, up or down
    verticalSpeed_ = 0;
  } else {
    verticalSpeed_ -= gravity * dt;
    p.y += verticalSpeed_ * dt;
    grounded_ = false;
    if (p.y <= ground) {
      p.y = ground;
      verticalSpeed_ = 0;
      grounded_ = true;
    }
  }
  transform().SetPosition(p);
}

}  // namespace fps
