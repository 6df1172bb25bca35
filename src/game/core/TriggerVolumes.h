#pragma once
// Trigger volumes of the map: the level-fail volumes at its edges and the edge-climb switches.
#include "engine/scene/Component.h"

namespace engine {
class BoxCollider;
}

namespace game {

/// Fails the career level when the player or the car enters; fires once per match.
class LevelFailed : public engine::Component {
  HG_COMPONENT(LevelFailed)
  void OnTriggerEnter(engine::Collider& other) override;
};

/// Switches on a box collider elsewhere (an edge to climb) when something enters; it stays on.
class EdgeClimbTriggerActivate : public engine::Component {
  HG_COMPONENT(EdgeClimbTriggerActivate)
  engine::Ref<engine::BoxCollider> triggerToActivate;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
