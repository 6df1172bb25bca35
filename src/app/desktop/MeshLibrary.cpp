#include "app/desktop/MeshLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "app/desktop/Gl.h"
#include "engine/scene/Transform.h"
#include "engine/world/Terrain.h"

namespace desktop {

namespace {

using engine::Vec3;

// Low-poly on purpose: the look wants facets, and llvmpipe pays for every vertex of every instance.
constexpr int kRoundSegments = 12;
constexpr int kSphereRings = 8;

class MeshBuilder {
 public:
  std::uint16_t Vertex(Vec3 p, Vec3 n) {
    n = engine::Normalize(n);
    data_.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}});
    return static_cast<std::uint16_t>(data_.vertices.size() - 1);
  }

  /// Adds a triangle wound so that it faces along the vertices' normals; drops one with no area (the poles).
  void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    const Vec3 pa = Position(a), pb = Position(b), pc = Position(c);
    const Vec3 face = engine::Cross(pb - pa, pc - pa);
    if (engine::Length(face) < 1e-7f) return;
    const Vec3 outward = Normal(a) + Normal(b) + Normal(c);
    if (engine::Dot(face, outward) < 0) std::swap(b, c);
    data_.indices.insert(data_.indices.end(), {a, b, c});
  }

  /// A flat face of four corners given around its edge.
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    const std::uint16_t ia = Vertex(a, normal), ib = Vertex(b, normal), ic = Vertex(c, normal), id = Vertex(d, normal);
    Triangle(ia, ib, ic);
    Triangle(ia, ic, id);
  }

  /// A flat disc at height y facing `normalY` (+1 or -1).
  void Disc(float y, float radius, float normalY) {
    const Vec3 n{0, normalY, 0};
    const std::uint16_t centre = Vertex({0, y, 0}, n);
    const std::uint16_t first = Vertex({radius, y, 0}, n);
    std::uint16_t previous = first;
    for (int s = 1; s <= kRoundSegments; ++s) {
      const std::uint16_t next = s == kRoundSegments ? first : Vertex(Ring(s, radius, y), n);
      Triangle(centre, previous, next);
      previous = next;
    }
  }

  static Vec3 Ring(int segment, float radius, float y) {
    const float angle = 2 * engine::kPi * static_cast<float>(segment) / kRoundSegments;
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
  }

  MeshData Take() { return std::move(data_); }

 private:
  Vec3 Position(std::uint16_t i) const {
    const float* p = data_.vertices[i].position;
    return {p[0], p[1], p[2]};
  }
  Vec3 Normal(std::uint16_t i) const {
    const float* n = data_.vertices[i].normal;
    return {n[0], n[1], n[2]};
  }

  MeshData data_;
};

void BuildBox(MeshBuilder& b) {
  const float h = 0.5f;
  b.Quad({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
  b.Quad({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
  b.Quad({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
  b.Quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  b.Quad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  b.Quad({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
}

/// Rings of a round body from top to bottom: `shape(t)` gives the ring's radius, height and normal's (radial,
/// vertical) parts for t in 0..1; the rings are stitched into smooth quads.
template <class Shape>
void BuildLathe(MeshBuilder& b, int rings, Shape shape) {
  std::vector<std::uint16_t> previous, current;
  for (int r = 0; r <= rings; ++r) {
    const float t = static_cast<float>(r) / static_cast<float>(rings);
    float radius = 0, y = 0, normalRadial = 0, normalY = 0;
    shape(t, radius, y, normalRadial, normalY);
    current.clear();
    for (int s = 0; s < kRoundSegments; ++s) {
      const Vec3 dir = MeshBuilder::Ring(s, 1.0f, 0.0f);
      current.push_back(
          b.Vertex({dir.x * radius, y, dir.z * radius}, {dir.x * normalRadial, normalY, dir.z * normalRadial}));
    }
    if (r > 0)
      for (int s = 0; s < kRoundSegments; ++s) {
        const int n = (s + 1) % kRoundSegments;
        b.Triangle(previous[s], current[s], current[n]);
        b.Triangle(previous[s], current[n], previous[n]);
      }
    std::swap(previous, current);
  }
}

void BuildSphere(MeshBuilder& b) {
  BuildLathe(b, kSphereRings, [](float t, float& radius, float& y, float& nr, float& ny) {
    const float polar = t * engine::kPi;
    radius = 0.5f * std::sin(polar);
    y = 0.5f * std::cos(polar);
    nr = std::sin(polar);
    ny = std::cos(polar);
  });
}

void BuildCylinder(MeshBuilder& b) {
  BuildLathe(b, 1, [](float t, float& radius, float& y, float& nr, float& ny) {
    radius = 0.5f;
    y = 0.5f - t;
    nr = 1;
    ny = 0;
  });
  b.Disc(0.5f, 0.5f, 1);
  b.Disc(-0.5f, 0.5f, -1);
}

void BuildCapsule(MeshBuilder& b) {
  // Half-ellipsoid ends a quarter of the height tall, so a capsule sized (2r, h, 2r) keeps its round look
  // for the usual h of two to three r.
  constexpr int kCapRings = 4;
  constexpr float kRadius = 0.5f, kCap = 0.25f;
  BuildLathe(b, 2 * kCapRings + 1, [](float t, float& radius, float& y, float& nr, float& ny) {
    const int ring = static_cast<int>(std::lround(t * (2 * kCapRings + 1)));
    const bool top = ring <= kCapRings;
    const int step = top ? ring : ring - 1;  // the straight middle repeats the equator ring
    const float polar = static_cast<float>(step) / (2 * kCapRings) * engine::kPi;
    const float s = std::sin(polar), c = std::cos(polar);
    radius = kRadius * s;
    y = (top ? kCap : -kCap) + kCap * c;
    // The ellipsoid's normal: gradient of (x/a)^2 + (y/b)^2.
    nr = s / kRadius;
    ny = c / kCap;
  });
}

void BuildCone(MeshBuilder& b) {
  // Flat facets: the crowns of the trees read as low-poly cones.
  const float radius = 0.5f, height = 1.0f;
  for (int s = 0; s < kRoundSegments; ++s) {
    const Vec3 a = MeshBuilder::Ring(s, radius, -0.5f), c = MeshBuilder::Ring(s + 1, radius, -0.5f);
    const float half = engine::kPi / kRoundSegments;
    const float angle = 2 * engine::kPi * static_cast<float>(s) / kRoundSegments + half;
    const Vec3 n{height * std::cos(angle), radius, height * std::sin(angle)};
    const std::uint16_t ia = b.Vertex(a, n), ic = b.Vertex(c, n), tip = b.Vertex({0, 0.5f, 0}, n);
    b.Triangle(ia, ic, tip);
  }
  b.Disc(-0.5f, radius, -1);
}

}  // namespace

MeshData BuildMesh(engine::MeshKind kind) {
  MeshBuilder b;
  const float h = 0.5f;
  switch (kind) {
    case engine::MeshKind::Box: BuildBox(b); break;
    case engine::MeshKind::Sphere: BuildSphere(b); break;
    case engine::MeshKind::Cylinder: BuildCylinder(b); break;
    case engine::MeshKind::Capsule: BuildCapsule(b); break;
    case engine::MeshKind::Cone: BuildCone(b); break;
    case engine::MeshKind::Plane: b.Quad({-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {0, 1, 0}); break;
    case engine::MeshKind::Quad: b.Quad({-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}, {0, 0, -1}); break;
  }
  return b.Take();
}

std::uint32_t ScrambleBits(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  h ^= h >> 16;
  return h;
}

namespace {

Vec3 Mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

/// The ground colour of a face of unit normal `n` at `height` (0 lowest .. 1 highest), varied by `noise` (-1..1).
Vec3 GroundColor(Vec3 n, float height, float noise) {
  const Vec3 grass{0.29f, 0.44f, 0.17f}, dry{0.56f, 0.52f, 0.27f}, dirt{0.44f, 0.35f, 0.23f}, rock{0.46f, 0.45f, 0.42f};
  Vec3 colour = Mix(grass, dry, std::clamp(height * 1.4f - 0.35f + noise * 0.18f, 0.0f, 1.0f));
  colour = Mix(colour, dirt, Smooth(0.93f, 0.84f, n.y));
  colour = Mix(colour, rock, Smooth(0.8f, 0.7f, n.y));
  return colour * (1.0f + noise * 0.07f);
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

TerrainMesh BuildTerrainMesh(const engine::Terrain& terrain, int step) {
  TerrainMesh mesh;
  const int grid = terrain.gridResolution();
  if (grid < 2) return mesh;
  step = std::max(1, step);
  std::vector<int> samples;
  for (int i = 0; i < grid - 1; i += step) samples.push_back(i);
  samples.push_back(grid - 1);
  const int side = static_cast<int>(samples.size());
  const Vec3 corner = terrain.transform().position();
  const float span = static_cast<float>(grid - 1);
  const float range = std::max(terrain.maxHeight() - terrain.minHeight(), 1e-3f);

  // Two copies of every sample: copy 0 ends the cell's first triangle up-left of it, copy 1 the second
  // triangle left of it; a corner that ends no triangle just lends its position.
  mesh.vertices.resize(static_cast<std::size_t>(side) * side * 2);
  auto index = [&](int sx, int sz, int copy) { return static_cast<std::uint32_t>((sz * side + sx) * 2 + copy); };
  for (int sz = 0; sz < side; ++sz)
    for (int sx = 0; sx < side; ++sx) {
      const int ix = samples[static_cast<std::size_t>(sx)], iz = samples[static_cast<std::size_t>(sz)];
      Vec3 p{corner.x + static_cast<float>(ix) / span * terrain.width, corner.y + terrain.HeightAt(ix, iz),
             corner.z + static_cast<float>(iz) / span * terrain.length};
      // Inner corners are nudged off the grid by up to a sixth of a cell, steadily per sample, and set on the
      // ground there: on a straight grid the edge under the eye (the player spawns on a grid line) draws one
      // long line down the middle of the view, where a bent one reads as ground.
      if (sx > 0 && sz > 0 && sx < side - 1 && sz < side - 1) {
        const std::uint32_t h = ScrambleBits(static_cast<std::uint32_t>(ix) * 2654435761u ^
                                             static_cast<std::uint32_t>(iz) * 40503u ^ 0x9e3779b9u);
        const float jx = static_cast<float>(h & 0xffff) / 65535.0f - 0.5f;
        const float jz = static_cast<float>(h >> 16) / 65535.0f - 0.5f;
        // By the sample spacing, so the coarse meshes of the low qualities bend their lines as much.
        p.x += jx * static_cast<float>(step) * (terrain.width / span) / 3;
        p.z += jz * static_cast<float>(step) * (terrain.length / span) / 3;
        p.y = terrain.SampleHeight(p);
      }
      for (int copy = 0; copy < 2; ++copy) {
        TerrainVertex& v = mesh.vertices[index(sx, sz, copy)];
        v = {{p.x, p.y, p.z}, {0, 1, 0}, {0, 0, 0, 255}};
      }
    }
  auto position = [&](std::uint32_t i) {
    const float* p = mesh.vertices[i].position;
    return Vec3{p[0], p[1], p[2]};
  };
  // A triangle whose last corner `c` carries its face: wound to face up by swapping the first two only.
  auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t hash) {
    Vec3 n = engine::Normalize(engine::Cross(position(b) - position(a), position(c) - position(a)));
    if (n.y < 0) {
      std::swap(a, b);
      n = -n;
    }
    const float noise = static_cast<float>(hash >> 8) * (2.0f / 16777216.0f) - 1.0f;
    const float height = ((position(a).y + position(b).y + position(c).y) / 3 - corner.y - terrain.minHeight()) / range;
    const Vec3 colour = GroundColor(n, height, noise);
    TerrainVertex& v = mesh.vertices[c];
    v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
    v.color[0] = Byte(colour.x), v.color[1] = Byte(colour.y), v.color[2] = Byte(colour.z);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  };

  const int cells = side - 1;
  mesh.chunksPerSide = (cells + kTerrainChunkCells - 1) / kTerrainChunkCells;
  auto cellsOf = [&](int chunk) {
    return std::pair{chunk * kTerrainChunkCells, std::min(cells, (chunk + 1) * kTerrainChunkCells)};
  };
  // Full detail: every cell, each triangle carrying its own face.
  for (int cz = 0; cz < mesh.chunksPerSide; ++cz)
    for (int cx = 0; cx < mesh.chunksPerSide; ++cx) {
      TerrainMesh::Chunk chunk;
      chunk.firstIndex[0] = static_cast<std::uint32_t>(mesh.indices.size());
      chunk.bounds = {{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
      const auto [x0, x1] = cellsOf(cx);
      const auto [z0, z1] = cellsOf(cz);
      for (int z = z0; z < z1; ++z)
        for (int x = x0; x < x1; ++x) {
          const std::uint32_t hash =
              ScrambleBits(static_cast<std::uint32_t>(samples[static_cast<std::size_t>(x)]) * 73856093u ^
                           static_cast<std::uint32_t>(samples[static_cast<std::size_t>(z)]) * 19349663u);
          // The diagonal alternates cell by cell: cut all one way, the faces either side of the grid line under
          // the eye differ alike in every row and draw one long line down the middle of the view.
          if ((x + z) % 2 == 0) {
            triangle(index(x, z, 0), index(x, z + 1, 0), index(x + 1, z + 1, 0), hash);
            triangle(index(x, z, 0), index(x + 1, z + 1, 0), index(x + 1, z, 1), ScrambleBits(hash));
          } else {
            triangle(index(x, z + 1, 0), index(x + 1, z, 0), index(x + 1, z + 1, 0), hash);
            triangle(index(x, z, 0), index(x, z + 1, 0), index(x + 1, z, 1), ScrambleBits(hash));
          }
          for (std::uint32_t i : {index(x, z, 0), index(x + 1, z, 0), index(x, z + 1, 0), index(x + 1, z + 1, 0)}) {
            const Vec3 p = position(i);
            chunk.bounds.min = {std::min(chunk.bounds.min.x, p.x), std::min(chunk.bounds.min.y, p.y),
                                std::min(chunk.bounds.min.z, p.z)};
            chunk.bounds.max = {std::max(chunk.bounds.max.x, p.x), std::max(chunk.bounds.max.y, p.y),
                                std::max(chunk.bounds.max.z, p.z)};
          }
        }
      chunk.indexCount[0] = static_cast<std::uint32_t>(mesh.indices.size()) - chunk.firstIndex[0];
      mesh.chunks.push_back(chunk);
    }

  // Half detail for far chunks: every other sample, the faces borrowed from the full-detail triangles at the
  // same corners. Its edges differ from a full-detail neighbour's, so a skirt hangs below each edge to fill
  // the gaps.
  const float skirt = 1.0f + 0.05f * range;
  auto upward = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3 n = engine::Cross(position(b) - position(a), position(c) - position(a));
    if (n.y < 0) std::swap(a, b);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  };
  auto lowered = [&](int sx, int sz) {
    TerrainVertex v = mesh.vertices[index(std::max(sx, 1), std::max(sz, 1), 0)];
    const float* top = mesh.vertices[index(sx, sz, 0)].position;
    v.position[0] = top[0], v.position[1] = top[1] - skirt, v.position[2] = top[2];
    mesh.vertices.push_back(v);
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
  };
  auto coarse = [](int from, int to) {
    std::vector<int> points;
    for (int i = from; i < to; i += 2) points.push_back(i);
    points.push_back(to);
    return points;
  };
  for (int cz = 0; cz < mesh.chunksPerSide; ++cz)
    for (int cx = 0; cx < mesh.chunksPerSide; ++cx) {
      TerrainMesh::Chunk& chunk = mesh.chunks[static_cast<std::size_t>(cz * mesh.chunksPerSide + cx)];
      chunk.firstIndex[1] = static_cast<std::uint32_t>(mesh.indices.size());
      const auto [x0, x1] = cellsOf(cx);
      const auto [z0, z1] = cellsOf(cz);
      const std::vector<int> xs = coarse(x0, x1), zs = coarse(z0, z1);
      for (std::size_t j = 0; j + 1 < zs.size(); ++j)
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
          const int xa = xs[i], xb = xs[i + 1], za = zs[j], zb = zs[j + 1];
          upward(index(xa, za, 0), index(xa, zb, 0), index(xb, zb, 0));
          upward(index(xa, za, 0), index(xb, zb, 0), index(xb, za, 1));
        }
      // The skirt: both windings, so it shows from either side; its lowered corners carry the faces.
      auto hang = [&](int ax, int az, int bx, int bz) {
        const std::uint32_t a = index(ax, az, 0), b = index(bx, bz, 0);
        const std::uint32_t la = lowered(ax, az), lb = lowered(bx, bz);
        mesh.indices.insert(mesh.indices.end(), {a, b, lb, a, lb, la, b, a, lb, lb, a, la});
      };
      for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        hang(xs[i], z0, xs[i + 1], z0);
        hang(xs[i], z1, xs[i + 1], z1);
      }
      for (std::size_t j = 0; j + 1 < zs.size(); ++j) {
        hang(x0, zs[j], x0, zs[j + 1]);
        hang(x1, zs[j], x1, zs[j + 1]);
      }
      chunk.indexCount[1] = static_cast<std::uint32_t>(mesh.indices.size()) - chunk.firstIndex[1];
      chunk.bounds.min.y -= skirt;
    }
  return mesh;
}

MeshLibrary::~MeshLibrary() {
  for (GpuMesh& mesh : meshes_) {
    if (mesh.vertexArray) glDeleteVertexArrays(1, &mesh.vertexArray);
    if (mesh.vertexBuffer) glDeleteBuffers(1, &mesh.vertexBuffer);
    if (mesh.indexBuffer) glDeleteBuffers(1, &mesh.indexBuffer);
  }
}

void MeshLibrary::Upload() {
  for (int slot = 0; slot < kMeshKindCount; ++slot) {
    const MeshData data = BuildMesh(static_cast<engine::MeshKind>(slot));
    GpuMesh& mesh = meshes_[slot];
    glGenVertexArrays(1, &mesh.vertexArray);
    glGenBuffers(1, &mesh.vertexBuffer);
    glGenBuffers(1, &mesh.indexBuffer);
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    mesh.indexCount = static_cast<int>(data.indices.size());
  }
  glBindVertexArray(0);
}

void MeshLibrary::Bind(engine::MeshKind kind) const { glBindVertexArray(meshes_[Slot(kind)].vertexArray); }

}  // namespace desktop
