/*
 * Stores a square grid of heights and answers height, normal and ray queries on it, registered
 * with the physics world while enabled. New heights enter through SetHeights, where Generate ends
 * too, and Adopt replaces the samples, grid size and height range together. Queries use grid_ and
 * not resolution, so a changed resolution waits for the next heights, while width, length and the
 * object's position take effect at once. SampleHeight carries the rest: Normal takes differences
 * of it, and Raycast marches along the ray comparing against it.
 */
#include "engine/world/Terrain.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/Geometry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
constexpr int kMaxResolution = 4097;
constexpr int kMaxMarchSteps = 8192;
}  // namespace

const OpTable& Terrain::StaticOperations() {
  static const OpTable table = MakeOps<Terrain>({});
  return table;
}

// The cast gives null both when no height field is active and when the active one is of another
// class.
Terrain* Terrain::Active(Engine& engine) { return dynamic_cast<Terrain*>(engine.physics().ActiveHeightField()); }

void Terrain::OnEnable() { engine().physics().Add(*this); }

void Terrain::OnDisable() { engine().physics().Remove(*this); }

bool Terrain::CanBuild(const char* operation) const {
  std::string where = std::string("Terrain on '") + gameObject().Path() + "': " + operation + " refused: ";
  // Two samples per side make the smallest grid with a cell in it; with one, the spacing would
  // divide by n - 1 = 0.
  if (resolution < 2 || resolution > kMaxResolution) {
    engine().log().Error(where + "resolution " + std::to_string(resolution) + " is outside 2.." +
                         std::to_string(kMaxResolution));
    return false;
  }
  // Written as !(width > 0) so that NaN is refused as well.
  if (!(width > 0) || !(length > 0) || !std::isfinite(width) || !std::isfinite(length)) {
    engine().log().Error(where + "width and length must be above 0");
    return false;
  }
  return true;
}

void Terrain::Adopt(std::vector<float> heights, int grid) {
  heights_ = std::move(heights);
  grid_ = grid;
  // Reading through these iterators needs a non-empty list. SetHeights ensures it, as the smallest
  // grid it accepts has 4 samples.
  auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
  minHeight_ = *lo;
  maxHeight_ = *hi;
}

bool Terrain::SetHeights(std::vector<float> heights) {
  // This runs before the size is computed, because a negative resolution would turn into a huge
  // unsigned number.
  if (!CanBuild("SetHeights")) return false;
  std::size_t expected = static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution);
  if (heights.size() != expected) {
    engine().log().Error("Terrain on '" + gameObject().Path() +
                         "': SetHeights refused: " + std::to_string(heights.size()) + " heights for a grid of " +
                         std::to_string(resolution) + " x " + std::to_string(resolution));
    return false;
  }
  if (!std::all_of(heights.begin(), heights.end(), [](float h) { return std::isfinite(h); })) {
    engine().log().Error("Terrain on '" + gameObject().Path() + "': SetHeights refused: a height is not a number");
    return false;
  }
  Adopt(std::move(heights), resolution);
  return true;
}

bool Terrain::Generate(const std::function<float(float x, float z)>& height) {
  if (!height) {
    engine().log().Error("Terrain on '" + gameObject().Path() + "': Generate refused: no height function");
    return false;
  }
  if (!CanBuild("Generate")) return false;
  Vec3 corner = transform().position();
  int n = resolution;
  std::vector<float> heights(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  for (int iz = 0; iz < n; ++iz)
    for (int ix = 0; ix < n; ++ix) {
      // Dividing by n - 1 puts the last sample on the far edge: with corner.x = 10, width = 100
      // and n = 5, ix = 4 gives 10 + 100 * 4 / 4 = 110.
      float x = corner.x + width * static_cast<float>(ix) / static_cast<float>(n - 1);
      float z = corner.z + length * static_cast<float>(iz) / static_cast<float>(n - 1);
      heights[static_cast<std::size_t>(iz) * n + ix] = height(x, z);
    }
  // Going through SetHeights also checks the function's results, so one NaN or infinite height
  // leaves the old surface in place.
  return SetHeights(std::move(heights));
}

float Terrain::HeightAt(int ix, int iz) const {
  if (grid_ < 2) return 0;
  ix = std::clamp(ix, 0, grid_ - 1);
  iz = std::clamp(iz, 0, grid_ - 1);
  return heights_[static_cast<std::size_t>(iz) * grid_ + ix];
}

float Terrain::GridCoordinate(float offset, float extent) const {
  if (!(extent > 0) || !std::isfinite(offset)) return 0;
  float last = static_cast<float>(grid_ - 1);
  // With 5 samples over an extent of 100, an offset of 30 gives 30 / 100 * 4 = 1.2, and an offset
  // of 130 is held at 4.
  return std::clamp(offset / extent * last, 0.0f, last);
}

float Terrain::SampleHeight(Vec3 worldPos) const {
  Vec3 corner = transform().position();
  if (grid_ < 2) return corner.y;
  float u = GridCoordinate(worldPos.x - corner.x, width);
  float v = GridCoordinate(worldPos.z - corner.z, length);
  // The cell index stops at grid_ - 2 so that ix + 1 is still a sample. On the far edge of a grid
  // of 5, u = 4 gives ix = 3 and fu = 1, which yields the last sample exactly.
  int ix = std::min(static_cast<int>(u), grid_ - 2);
  int iz = std::min(static_cast<int>(v), grid_ - 2);
  float fu = u - static_cast<float>(ix), fv = v - static_cast<float>(iz);
  float nearRow = HeightAt(ix, iz) + (HeightAt(ix + 1, iz) - HeightAt(ix, iz)) * fu;
  float farRow = HeightAt(ix, iz + 1) + (HeightAt(ix + 1, iz + 1) - HeightAt(ix, iz + 1)) * fu;
  return corner.y + nearRow + (farRow - nearRow) * fv;
}

Vec3 Terrain::Normal(float x, float z) const {
  if (grid_ < 2 || !(width > 0) || !(length > 0)) return Vec3::Up();
  // Central differences over half a cell each way.
  float dx = width / static_cast<float>(grid_ - 1) * 0.5f;
  float dz = length / static_cast<float>(grid_ - 1) * 0.5f;
  float left = SampleHeight({x - dx, 0, z}), right = SampleHeight({x + dx, 0, z});
  float back = SampleHeight({x, 0, z - dz}), front = SampleHeight({x, 0, z + dz});
  // The normal of a height surface is (-slope in x, 1, -slope in z), hence left minus right.
  // Ground rising 1 per unit along x gives (-1, 1, 0) before normalizing.
  return Normalize({(left - right) / (2 * dx), 1.0f, (back - front) / (2 * dz)});
}

bool Terrain::Contains(float x, float z) const {
  Vec3 corner = transform().position();
  return x >= corner.x && x <= corner.x + width && z >= corner.z && z <= corner.z + length;
}

bool Terrain::Raycast(Vec3 origin, Vec3 direction, float maxDistance, float& distance) const {
  if (!(width > 0) || !(length > 0)) return false;
  Vec3 corner = transform().position();
  // Only the slab of space the surface can be in is marched; a little thickness keeps flat ground findable.
  constexpr float kSkin = 1e-3f;
  Aabb box{{corner.x, corner.y + minHeight_ - kSkin, corner.z},
           {corner.x + width, corner.y + maxHeight_ + kSkin, corner.z + length}};
  float enter = 0;
  if (!box.IntersectRay(origin, direction, maxDistance, enter)) return false;
  // Where the ray leaves the slab: enter from the far side.
  float leave = maxDistance;
  // Each axis gives two crossing distances; the larger is its exit, and the smallest exit over the
  // axes is where the ray leaves the box. With o = 0, d = 0.5, lo = -10 and hi = 20 the crossings
  // are -20 and 40, so leave is at most 40.
  for (int k = 0; k < 3; ++k) {
    float o = k == 0 ? origin.x : k == 1 ? origin.y : origin.z;
    float d = k == 0 ? direction.x : k == 1 ? direction.y : direction.z;
    float lo = k == 0 ? box.min.x : k == 1 ? box.min.y : box.min.z;
    float hi = k == 0 ? box.max.x : k == 1 ? box.max.y : box.max.z;
    // A ray nearly parallel to these two faces does not set the exit, and dividing by d would blow
    // up.
    if (std::abs(d) < 1e-8f) continue;
    leave = std::min(leave, std::max((lo - o) / d, (hi - o) / d));
  }
  // An infinite maxDistance is accepted as long as some axis bounds the exit; without a finite end
  // the march below could not finish.
  if (!(leave >= enter) || !std::isfinite(leave)) return false;

  auto above = [&](float t) {
    Vec3 p = origin + direction * t;
    return p.y - SampleHeight(p);
  };
  float cell = grid_ >= 2 ? std::min(width, length) / static_cast<float>(grid_ - 1) : std::max(width, length);
  // Half a cell per step in the usual case: width and length 100 with 65 samples give 1.5625 / 2 =
  // 0.78. On a long stretch the second term takes over and holds the march to about kMaxMarchSteps
  // steps.
  float step = std::max(cell * 0.5f, (leave - enter) / kMaxMarchSteps);
  float prevT = enter, prevGap = above(enter);
  while (prevT < leave) {
    float t = std::min(prevT + step, leave);
    float gap = above(t);
    if (prevGap >= 0 && gap < 0) {
      float lo = prevT, hi = t;  // above (or on) at lo, below at hi
      // Bisection narrows the crossing found between two steps. The gap at lo stays at or above 0
      // throughout, so the distance reported lies on the surface or just above it, not below.
      for (int i = 0; i < 32; ++i) {
        float mid = (lo + hi) * 0.5f;
        (above(mid) >= 0 ? lo : hi) = mid;
      }
      distance = lo;
      return true;
    }
    prevT = t;
    prevGap = gap;
  }
  return false;
}

}  // namespace engine
