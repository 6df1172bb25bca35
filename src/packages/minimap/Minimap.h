#pragma once
// The HUD minimap: which entities it shows and where they sit on it.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "packages/minimap/MapEntity.h"

namespace engine {
class GameObject;
}

namespace minimap {

/// One icon the renderer draws this frame.
struct MapIcon {
  /// Valid for this frame only.
  const MapEntity* entity = nullptr;
  MapIconData data;
  /// Map-local, -1..1 on both axes; +y is up on the map.
  engine::Vec2 position;
  /// The entity's heading on the map, degrees clockwise from map up (for Arrow and Car icons).
  float rotationDegrees = 0;
  float alpha = 1;
};

/// On the HUD minimap object. The map centres on its target (the player, or the car being driven) and, with
/// rotateWithTarget, turns with it so the target's forward points up; without a target it centres on the world
/// origin with +z up.
class Minimap : public engine::Component {
  HG_COMPONENT(Minimap)

  engine::Ref<engine::GameObject> target;
  /// World units from the centre to the map's edge; must be above 0.
  float worldRadius = 100;
  bool rotateWithTarget = true;

  void SetTarget(engine::GameObject* object) { target.Reset(object); }

  /// The scene's entities whose icons show now (fading ones included), in scene order. Valid for this frame.
  std::vector<MapEntity*> Entities() const;
  /// A world point in map-local coordinates: -1..1 for points within worldRadius of the centre (farther ones
  /// fall outside that range), +x right and +y up on the map.
  engine::Vec2 ToMap(engine::Vec3 world) const;
  /// The shown entities that lie within worldRadius of the centre, ready to draw.
  std::vector<MapIcon> IconsInRange() const;
  /// The heading the map turns by, degrees (0 without a target or without rotateWithTarget).
  float mapHeadingDegrees() const;

 private:
  float Radius() const;

  mutable bool reportedRadius_ = false;
};

}  // namespace minimap
