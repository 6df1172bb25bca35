#pragma once
// The built-in meshes: generated on the CPU (a pure function the tests check) and kept on the GPU once.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/Geometry.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
class Terrain;
}

namespace desktop {

/// One mesh vertex: position and unit normal in the mesh's own unit space.
struct MeshVertex {
  float position[3];
  float normal[3];
};

/// A triangle list; front faces wind counter-clockwise seen from outside, in the engine's coordinates.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
};

constexpr int kMeshKindCount = 7;

/// The mesh of a kind at unit size, centred on the origin: it fills the box -0.5..0.5 on every axis it spans
/// (Plane is flat at y = 0 facing +y, Quad flat at z = 0 facing -z, Cylinder, Capsule and Cone stand along y).
MeshData BuildMesh(engine::MeshKind kind);

/// Mixes the bits of a hash so that inputs differing in one bit land far apart (colour jitter, steady picks).
std::uint32_t ScrambleBits(std::uint32_t h);

/// A terrain vertex. The colour and normal belong to the one triangle this vertex is the last corner of (GL's
/// provoking vertex), so the faces shade flat while the corners are shared.
struct TerrainVertex {
  float position[3];
  float normal[3];
  std::uint8_t color[4];
};

/// The ground as one indexed triangle list in square chunks of cells, each chunk a run of indices per detail
/// level; the runs of a level follow the chunks' order, so neighbours of one level can go in one draw.
struct TerrainMesh {
  /// A chunk's indices at full detail (0) and at half detail with skirts hiding the seams (1), and its world
  /// box, for culling.
  struct Chunk {
    std::uint32_t firstIndex[2] = {0, 0}, indexCount[2] = {0, 0};
    engine::Aabb bounds;
  };
  std::vector<TerrainVertex> vertices;
  std::vector<std::uint32_t> indices;
  /// Row by row along z, each row along x.
  std::vector<Chunk> chunks;
  int chunksPerSide = 0;
};

/// Terrain cells per chunk side: small enough to cull well, large enough to keep the draws few.
constexpr int kTerrainChunkCells = 16;

/// The terrain's height grid in world space, every `step`-th sample per side (the last row and column always),
/// coloured by height and slope: grass low, dry grass high, dirt and then rock on the steep parts. Empty until
/// the terrain has heights.
TerrainMesh BuildTerrainMesh(const engine::Terrain& terrain, int step);

/// The built-in meshes uploaded once into static buffers; one vertex array per kind, ready for instancing.
class MeshLibrary {
 public:
  MeshLibrary() = default;
  ~MeshLibrary();
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;

  /// Needs a current GL context. The per-instance attributes are left for the caller to point at its stream.
  void Upload();
  /// Binds the kind's vertex array (its index buffer comes with it).
  void Bind(engine::MeshKind kind) const;
  int IndexCount(engine::MeshKind kind) const { return meshes_[Slot(kind)].indexCount; }
  static int Slot(engine::MeshKind kind) { return static_cast<int>(kind); }

 private:
  struct GpuMesh {
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;
  };
  std::array<GpuMesh, kMeshKindCount> meshes_{};
};

}  // namespace desktop
