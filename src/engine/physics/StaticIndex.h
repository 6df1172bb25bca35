#pragma once
// A uniform grid over x and z of the colliders that never move (trees, rocks, walls), so that a ray only
// tests the few that stand along its path. Rebuilt when its set of colliders changes.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/physics/Geometry.h"

namespace engine {

class Collider;

class StaticIndex {
 public:
  explicit StaticIndex(float cellSize = 8) : cellSize_(cellSize) {}

  void Add(Collider& collider);
  void Remove(const Collider& collider);
  std::size_t size() const { return colliders_.size(); }

  /// The colliders whose cells the ray's segment crosses, each once, in no particular order.
  void Candidates(Vec3 origin, Vec3 direction, float maxDistance, std::vector<Collider*>& out);

 private:
  void Rebuild();
  static std::uint64_t Key(int x, int z) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
  }
  int Cell(float v) const;

  float cellSize_;
  std::vector<Ref<Collider>> colliders_;
  std::unordered_map<std::uint64_t, std::vector<Collider*>> cells_;
  float minX_ = 0, minZ_ = 0, maxX_ = 0, maxZ_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
