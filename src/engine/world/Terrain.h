#pragma once
// The ground: a height field on a regular grid.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/HeightField.h"

namespace engine {

class Engine;

/// A height field of resolution x resolution samples spread evenly over `width` (along x) by `length` (along
/// z). The grid's corner is its object's world position; the surface's world height is that position's y plus
/// the sampled height. The object's rotation and scale are not applied: the grid is always axis-aligned.
/// Bodies rest on it and rays hit it; one terrain per scene (see Active).
class Terrain : public HeightField {
  HG_COMPONENT(Terrain)

  /// World units along x.
  float width = 100.0f;
  /// World units along z.
  float length = 100.0f;
  /// Samples per side for the next SetHeights or Generate (at least 2). Sampling uses the grid those made.
  int resolution = 65;

  /// Takes resolution x resolution heights, row by row: sample (ix, iz) at heights[iz * resolution + ix], where
  /// ix runs along x and iz along z. A list of another size, or one holding something that is not a number, is
  /// refused with an error line and the surface stays as it was.
  bool SetHeights(std::vector<float> heights);
  /// Fills the grid from height(x, z), called with the world x and z of every sample.
  bool Generate(const std::function<float(float x, float z)>& height);

  /// World height of the surface below or above a world point: bilinear between the four samples around it.
  /// Outside the grid the nearest edge is used, so the ground goes on past the edge. Flat at the object's
  /// height until heights are set.
  float SampleHeight(Vec3 worldPos) const override;
  /// Unit surface normal at world x, z (straight up on flat ground).
  Vec3 Normal(float x, float z) const override;
  /// True when world x, z lies over the grid.
  bool Contains(float x, float z) const;
  /// Distance along a unit-direction ray to where it first goes from above the surface to below it, over the
  /// grid only. A ray starting below the surface hits only after it has come back above.
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, float& distance) const override;

  /// The stored sample at grid indices (clamped to the grid), relative to the object's height.
  float HeightAt(int ix, int iz) const;
  /// Samples per side of the grid in use (0 until heights are set).
  int gridResolution() const { return grid_; }
  float minHeight() const { return minHeight_; }
  float maxHeight() const { return maxHeight_; }

  /// The terrain of the active scene (enabled, on an active object), or null.
  static Terrain* Active(Engine& engine);

  void OnEnable() override;
  void OnDisable() override;

 private:
  /// Grid coordinate (0..grid-1, clamped) of a world offset from the corner along an extent.
  float GridCoordinate(float offset, float extent) const;
  /// Checks the fields a new grid is built from; logs what is wrong.
  bool CanBuild(const char* operation) const;
  void Adopt(std::vector<float> heights, int grid);

  std::vector<float> heights_;
  int grid_ = 0;
  float minHeight_ = 0, maxHeight_ = 0;
};

}  // namespace engine
