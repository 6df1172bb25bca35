// The built-in meshes as the GPU gets them: well-formed triangle lists of the unit size and orientation each
// kind promises, wound to face outward; and the steady share of vegetation kept at a density.
#include "app/desktop/MeshLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/desktop/WorldRenderer.h"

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
