// The built-in meshes as the GPU gets them: well-formed triangle lists of the unit size and orientation each
// kind promises, wound to face outward; and the steady share of vegetation kept at a density.
#include "app/desktop/MeshLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/desktop/WorldRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/world/Terrain.h"

namespace {

using engine::MeshKind;
using engine::Vec3;

struct KindCase {
  MeshKind kind;
  Vec3 min, max;
  /// Every normal points this way (zero: no single direction).
  Vec3 facing;
};

Vec3 At(const float* v) { return {v[0], v[1], v[2]}; }

class MeshKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(MeshKindTest, IsAClosedUpTriangleListOfItsUnitSize) {
  const KindCase& c = GetParam();
  const desktop::MeshData mesh = desktop::BuildMesh(c.kind);
  ASSERT_FALSE(mesh.indices.empty());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  for (std::uint16_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());

  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (const desktop::MeshVertex& v : mesh.vertices) {
    const Vec3 p = At(v.position), n = At(v.normal);
    EXPECT_NEAR(engine::Length(n), 1.0f, 1e-4f);
    if (engine::Length(c.facing) > 0) {
      EXPECT_GT(engine::Dot(n, c.facing), 0.999f);
    }
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  EXPECT_NEAR(lo.x, c.min.x, 1e-4f);
  EXPECT_NEAR(lo.y, c.min.y, 1e-4f);
  EXPECT_NEAR(lo.z, c.min.z, 1e-4f);
  EXPECT_NEAR(hi.x, c.max.x, 1e-4f);
  EXPECT_NEAR(hi.y, c.max.y, 1e-4f);
  EXPECT_NEAR(hi.z, c.max.z, 1e-4f);

  // Each triangle faces the way its vertex normals say (the renderer culls the other side).
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const desktop::MeshVertex& a = mesh.vertices[mesh.indices[t]];
    const desktop::MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
    const desktop::MeshVertex& d = mesh.vertices[mesh.indices[t + 2]];
    const Vec3 face = engine::Cross(At(b.position) - At(a.position), At(d.position) - At(a.position));
    ASSERT_GT(engine::Length(face), 0.0f) << "triangle " << t / 3 << " has no area";
    EXPECT_GT(engine::Dot(face, At(a.normal) + At(b.normal) + At(d.normal)), 0.0f) << "triangle " << t / 3;
  }
}

TEST(MeshKindShape, ConeHasItsTipUp) {
  const desktop::MeshData cone = desktop::BuildMesh(MeshKind::Cone);
  float widestTop = 0, widestBottom = 0;
  for (const desktop::MeshVertex& v : cone.vertices) {
    const float radial = std::hypot(v.position[0], v.position[2]);
    float& widest = v.position[1] > 0 ? widestTop : widestBottom;
    widest = std::max(widest, radial);
  }
  EXPECT_LT(widestTop, 1e-5f);
  EXPECT_NEAR(widestBottom, 0.5f, 1e-4f);
}

const Vec3 kLo{-0.5f, -0.5f, -0.5f}, kHi{0.5f, 0.5f, 0.5f};

INSTANTIATE_TEST_SUITE_P(
    AllKinds, MeshKindTest,
    ::testing::Values(KindCase{MeshKind::Box, kLo, kHi, {}}, KindCase{MeshKind::Sphere, kLo, kHi, {}},
                      KindCase{MeshKind::Cylinder, kLo, kHi, {}}, KindCase{MeshKind::Capsule, kLo, kHi, {}},
                      KindCase{MeshKind::Cone, kLo, kHi, {}},
                      KindCase{MeshKind::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {0, 1, 0}},
                      KindCase{MeshKind::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, -1}}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(engine::ToString(info.param.kind)); });

/// A hilly terrain of 33 x 33 samples over 64 x 48 units, its corner at (-10, 2, 5).
class TerrainMeshTest : public ::testing::TestWithParam<int> {
 protected:
  TerrainMeshTest() {
    engine.AddScene({"Empty", [](engine::Scene&) {}});
    engine.LoadSceneNow("Empty");
    engine::GameObject& object = engine.activeScene().CreateObject("Terrain");
    object.transform().SetPosition({-10, 2, 5});
    terrain = &object.AddComponent<engine::Terrain>();
    terrain->width = 64;
    terrain->length = 48;
    terrain->resolution = 33;
    EXPECT_TRUE(
        terrain->Generate([](float x, float z) { return 4 * std::sin(x * 0.2f) * std::cos(z * 0.15f) + 0.1f * x; }));
  }
  engine::Engine engine;
  engine::Terrain* terrain = nullptr;
};

TEST_P(TerrainMeshTest, CoversTheGridWithUpFacingFacesInCulledChunks) {
  const int step = GetParam();
  const desktop::TerrainMesh mesh = desktop::BuildTerrainMesh(*terrain, step);
  const int cells = (32 + step - 1) / step;
  ASSERT_EQ(mesh.chunksPerSide, (cells + desktop::kTerrainChunkCells - 1) / desktop::kTerrainChunkCells);
  ASSERT_EQ(mesh.chunks.size(), static_cast<std::size_t>(mesh.chunksPerSide * mesh.chunksPerSide));
  for (std::uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());

  std::uint32_t fullDetailTriangles = 0;
  for (const desktop::TerrainMesh::Chunk& chunk : mesh.chunks) {
    for (int detail = 0; detail < 2; ++detail) {
      ASSERT_EQ(chunk.indexCount[detail] % 3, 0u);
      ASSERT_LE(chunk.firstIndex[detail] + chunk.indexCount[detail], mesh.indices.size());
      for (std::uint32_t k = chunk.firstIndex[detail]; k < chunk.firstIndex[detail] + chunk.indexCount[detail]; ++k) {
        const Vec3 p = At(mesh.vertices[mesh.indices[k]].position);
        EXPECT_TRUE(p.x >= chunk.bounds.min.x && p.x <= chunk.bounds.max.x && p.y >= chunk.bounds.min.y &&
                    p.y <= chunk.bounds.max.y && p.z >= chunk.bounds.min.z && p.z <= chunk.bounds.max.z);
      }
    }
    // Full detail: every triangle faces up, and its last corner carries that face's normal and an opaque colour.
    for (std::uint32_t k = chunk.firstIndex[0]; k < chunk.firstIndex[0] + chunk.indexCount[0]; k += 3) {
      const desktop::TerrainVertex& a = mesh.vertices[mesh.indices[k]];
      const desktop::TerrainVertex& b = mesh.vertices[mesh.indices[k + 1]];
      const desktop::TerrainVertex& c = mesh.vertices[mesh.indices[k + 2]];
      const Vec3 face =
          engine::Normalize(engine::Cross(At(b.position) - At(a.position), At(c.position) - At(a.position)));
      ASSERT_GT(face.y, 0.0f);
      EXPECT_NEAR(engine::Dot(face, At(c.normal)), 1.0f, 1e-4f);
      EXPECT_EQ(c.color[3], 255);
    }
    fullDetailTriangles += chunk.indexCount[0] / 3;
  }
  EXPECT_EQ(fullDetailTriangles, static_cast<std::uint32_t>(2 * cells * cells));

  // Every corner lies on the terrain's surface, except the skirts' lowered ones, which hang below it.
  std::size_t onSurface = 0;
  for (const desktop::TerrainVertex& v : mesh.vertices) {
    const Vec3 p = At(v.position);
    const float ground = terrain->SampleHeight(p);
    EXPECT_LT(p.y, ground + 1e-3f);
    onSurface += std::abs(p.y - ground) < 1e-3f;
  }
  const std::size_t samples = static_cast<std::size_t>(cells + 1) * static_cast<std::size_t>(cells + 1);
  EXPECT_EQ(onSurface, 2 * samples);

  // The corners along an inner grid line wander off it (a straight one under the eye splits the view in
  // two), by at most a sixth of the sample spacing; the border stays on the grid so the edge is straight.
  const int side = cells + 1, column = side / 2;
  const float spacing = 64.0f / 32 * static_cast<float>(step);
  const float lineX = -10 + static_cast<float>(column) * spacing;
  float widest = 0;
  for (int row = 1; row + 1 < side; ++row) {
    const float dx = At(mesh.vertices[static_cast<std::size_t>((row * side + column) * 2)].position).x - lineX;
    EXPECT_LE(std::abs(dx), spacing / 6 + 1e-4f) << "row " << row;
    widest = std::max(widest, std::abs(dx));
  }
  EXPECT_GT(widest, spacing * 0.05f);
  EXPECT_FLOAT_EQ(At(mesh.vertices[static_cast<std::size_t>(column * 2)].position).x, lineX);
}

INSTANTIATE_TEST_SUITE_P(Steps, TerrainMeshTest, ::testing::Values(1, 2, 4));

TEST(VegetationPick, KeepsASteadyShareCloseToTheDensity) {
  for (float density : {0.0f, 0.35f, 0.6f, 0.85f, 1.0f}) {
    int kept = 0;
    constexpr int kCount = 4000;
    for (int i = 0; i < kCount; ++i) {
      const std::string path = "Trees/Tree" + std::to_string(i);
      const bool keep = desktop::KeepsVegetation(desktop::HashPath(path), density);
      EXPECT_EQ(keep, desktop::KeepsVegetation(desktop::HashPath(path), density)) << path;
      kept += keep;
    }
    EXPECT_NEAR(static_cast<float>(kept) / kCount, density, 0.03f) << "density " << density;
  }
}

TEST(VegetationPick, AThinnerDensityKeepsASubsetOfAThickerOne) {
  // Lowering the quality only takes trees away; none pops in.
  for (int i = 0; i < 1000; ++i) {
    const std::uint32_t hash = desktop::HashPath("Bushes/Bush" + std::to_string(i));
    if (desktop::KeepsVegetation(hash, 0.35f)) {
      EXPECT_TRUE(desktop::KeepsVegetation(hash, 0.6f)) << i;
    }
  }
}

}  // namespace
