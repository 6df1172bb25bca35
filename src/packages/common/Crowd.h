#pragma once
// The bodies that walk the ground of a scene (animals of every kind, friends), so they keep out of each other
// and out of the player instead of passing through.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace pkg {

/// One per scene, beside the other scene services. Walkers join with the radius of the circle they fill on the
/// ground and ask where they may stand; everything is in joining order, so a seeded hunt repeats exactly.
class Crowd : public engine::Component {
  HG_COMPONENT(Crowd)

  /// The player's object: walkers keep `playerRadius` plus their own radius from it.
  engine::Ref<engine::GameObject> player;
  float playerRadius = 0.45f;

  void Join(engine::GameObject& walker, float radius);
  void Leave(const engine::GameObject& walker);
  /// How many walkers are in (those destroyed or inactive left out).
  int size() const;

  /// `wanted` (a flat point where `walker` means to stand) moved out of every other walker's circle and the
  /// player's, each overlap undone along the line between the centres; a walker exactly on another is moved
  /// aside along x. Height is left as it is. A walker that has not joined is treated with `radius`. The
  /// walkers' places are read once a frame; the answer is taken as where `walker` now stands.
  engine::Vec3 Separate(const engine::GameObject& walker, engine::Vec3 wanted, float radius) const;
  /// `wanted` (where the player means to step) moved out of every walker's circle grown by playerRadius, so
  /// the player cannot walk into an animal's body; height is left as it is.
  engine::Vec3 KeepPlayerOut(engine::Vec3 wanted) const;
  /// A flat unit direction that bends `heading` away from walkers within `lookAhead` in front of `walker` at
  /// `position` (the nearer, the harder), or `heading` itself when nobody is in the way; `ignore` (the walker's
  /// prey) is not avoided.
  engine::Vec3 Avoid(const engine::GameObject& walker, engine::Vec3 position, engine::Vec3 heading, float radius,
                     float lookAhead, const engine::GameObject* ignore = nullptr) const;

  /// The scene's crowd, looked for once by each walker; null without one (walkers then pass through).
  static Crowd* Find(engine::Component& walker);

 private:
  struct Member {
    engine::Ref<engine::GameObject> object;
    float radius;
  };
  /// A member as this frame found it: looking every walker up for every other each step cost more than
  /// all the rest of their thinking.
  struct Spot {
    const engine::GameObject* object;
    engine::Vec3 position;
    float radius;
  };
  void Refresh() const;
  std::vector<Member> members_;
  mutable std::vector<Spot> spots_;
  mutable long long spotsFrame_ = -1;
  mutable engine::Vec3 playerAt_;
  mutable bool playerHere_ = false;
};

}  // namespace pkg
