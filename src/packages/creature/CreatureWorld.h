#pragma once
// The scene's creature world: the player the animals react to, the area they keep inside, the live animals,
// gunshots, and the hook the game hears deaths through.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace creature {

class Animal;

/// An axis-aligned rectangle on the ground (world x and z); heights are free.
struct AreaRect {
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;

  /// True when min is not past max on either axis and every bound is a number.
  bool Valid() const;
  bool Contains(engine::Vec3 p, float margin = 0) const;
  /// The point moved onto the rectangle shrunk by margin (its centre line when the margin eats it up).
  engine::Vec3 Clamp(engine::Vec3 p, float margin = 0) const;
  engine::Vec3 Center() const { return {(minX + maxX) * 0.5f, 0, (minZ + maxZ) * 0.5f}; }
};

/// One per scene. Animals find it in their own scene when they are enabled.
class CreatureWorld : public engine::Component {
  HG_COMPONENT(CreatureWorld)

  /// The object animals flee from or hunt; its Damageable is found with GetComponentInParent.
  engine::Ref<engine::GameObject> player;
  /// When set, animals never leave this rectangle.
  std::optional<AreaRect> area;
  /// Called once for each animal, right after it has been put into its dead state.
  std::function<void(Animal&)> onAnimalDied;
  /// Called after onAnimalDied when the killing shot was a head shot (see AnimalHitZone), with the zone hit.
  std::function<void(Animal&, engine::GameObject&)> onHeadShot;

  /// The area if it is set and valid; an invalid one logs one error and counts as none.
  const AreaRect* ActiveArea() const;
  /// The registered animals that are not dead, in the order they registered.
  std::vector<Animal*> LiveAnimals() const;
  /// Every registered animal, dead or alive.
  std::vector<Animal*> RegisteredAnimals() const;
  /// A shot heard `loudness` units away: passive animals within it flee from it, hostile ones charge.
  void Gunshot(engine::Vec3 position, float loudness);
  /// The player's position when the player object is alive and active in the hierarchy.
  std::optional<engine::Vec3> PlayerPosition() const;

  /// The world of a scene, or null.
  static CreatureWorld* Find(engine::Scene& scene);

  // Registration, done by the animals as they are enabled and disabled.
  void Register(Animal& animal);
  void Unregister(Animal& animal);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Compact() const;

  mutable std::vector<engine::Ref<Animal>> animals_;
  mutable bool reportedBadArea_ = false;
};

}  // namespace creature
