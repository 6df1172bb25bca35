/*
 * Keeps static colliders in a grid over the XZ plane so that a ray tests just those near its path.
 * Adding or removing marks the grid stale, and the next Candidates call rebuilds it before walking
 * the cells under the ray. Height is ignored, so callers must still test the shapes.
 */
#include "engine/physics/StaticIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/Collider.h"

namespace engine {

void StaticIndex::Add(Collider& collider) {
  colliders_.emplace_back(collider);
  // Rebuilding waits for the next query, so loading many colliders costs one rebuild.
  dirty_ = true;
}

void StaticIndex::Remove(const Collider& collider) {
  std::erase_if(colliders_, [&](const Ref<Collider>& c) { return !c || c.Get() == &collider; });
  dirty_ = true;
}

// Floor, not truncation, keeps cells on both sides of zero distinct: with a cell size of 10, -3
// falls in cell -1.
int StaticIndex::Cell(float v) const { return static_cast<int>(std::floor(v / cellSize_)); }

void StaticIndex::Rebuild() {
  cells_.clear();
  std::erase_if(colliders_, [](const Ref<Collider>& c) { return !c; });
  minX_ = minZ_ = std::numeric_limits<float>::max();
  maxX_ = maxZ_ = std::numeric_limits<float>::lowest();
  for (const Ref<Collider>& ref : colliders_) {
    // Bounds are read here alone; a collider moved later keeps its old cells until the next
    // rebuild.
    Aabb box = ref->Bounds();
    minX_ = std::min(minX_, box.min.x), minZ_ = std::min(minZ_, box.min.z);
    maxX_ = std::max(maxX_, box.max.x), maxZ_ = std::max(maxZ_, box.max.z);
    for (int x = Cell(box.min.x); x <= Cell(box.max.x); ++x)
      for (int z = Cell(box.min.z); z <= Cell(box.max.z); ++z) cells_[Key(x, z)].push_back(ref.Get());
  }
  dirty_ = false;
}

void StaticIndex::Candidates(Vec3 origin, Vec3 direction, float maxDistance, std::vector<Collider*>& out) {
  if (dirty_) Rebuild();
  if (colliders_.empty()) return;
  std::size_t first = out.size();
  // Clip the segment to the indexed area, then walk its cells (each cell the segment crosses, in order).
  float t0 = 0, t1 = std::isfinite(maxDistance) ? maxDistance : std::numeric_limits<float>::max();
  const float lo[2] = {minX_, minZ_}, hi[2] = {maxX_, maxZ_};
  const float o[2] = {origin.x, origin.z}, d[2] = {direction.x, direction.z};
  for (int axis = 0; axis < 2; ++axis) {
    // A ray parallel to this axis cannot be divided by its direction; it stays within the area's
    // range or misses it altogether.
    if (std::abs(d[axis]) < 1e-9f) {
      if (o[axis] < lo[axis] || o[axis] > hi[axis]) return;
      continue;
    }
    float a = (lo[axis] - o[axis]) / d[axis], b = (hi[axis] - o[axis]) / d[axis];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a), t1 = std::min(t1, b);
    if (t0 > t1) return;
  }
  float x = o[0] + d[0] * t0, z = o[1] + d[1] * t0;
  int cx = Cell(x), cz = Cell(z);
  const int endX = Cell(o[0] + d[0] * t1), endZ = Cell(o[1] + d[1] * t1);
  const int stepX = d[0] > 0 ? 1 : -1, stepZ = d[1] > 0 ? 1 : -1;
  auto boundary = [&](int cell, int step) { return static_cast<float>(cell + (step > 0 ? 1 : 0)) * cellSize_; };
  const float inf = std::numeric_limits<float>::infinity();
  // Ray distances at which the next cell border is crossed. With 10-unit cells, x = 3 and
  // direction +1, the first is 7 and the following ones come every 10.
  float nextX = std::abs(d[0]) > 1e-9f ? (boundary(cx, stepX) - o[0]) / d[0] : inf;
  float nextZ = std::abs(d[1]) > 1e-9f ? (boundary(cz, stepZ) - o[1]) / d[1] : inf;
  const float deltaX = std::abs(d[0]) > 1e-9f ? cellSize_ / std::abs(d[0]) : inf;
  const float deltaZ = std::abs(d[1]) > 1e-9f ? cellSize_ / std::abs(d[1]) : inf;
  for (int guard = 0; guard < 1 << 20; ++guard) {
    if (auto it = cells_.find(Key(cx, cz)); it != cells_.end())
      out.insert(out.end(), it->second.begin(), it->second.end());
    if (cx == endX && cz == endZ) break;
    // Steps across whichever border comes first. Passing t1 also ends the walk, in case rounding
    // makes it miss the end cell.
    if (nextX < nextZ) {
      if (nextX > t1) break;
      cx += stepX, nextX += deltaX;
    } else {
      if (nextZ > t1) break;
      cz += stepZ, nextZ += deltaZ;
    }
  }
  // A box spanning several cells is found several times; sorting by address brings the copies
  // together. Entries the caller already had stay untouched.
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
  out.erase(std::unique(out.begin() + static_cast<std::ptrdiff_t>(first), out.end()), out.end());
}

}  // namespace engine
