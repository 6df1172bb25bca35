#pragma once
// The 3D world pass of the desktop game: sky, terrain and every mesh renderer, for each camera.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/desktop/GlProgram.h"
#include "app/desktop/MeshLibrary.h"
#include "app/desktop/RenderMath.h"
#include "app/desktop/RenderQuality.h"
#include "app/desktop/RenderStats.h"
#include "engine/core/Math.h"
#include "engine/physics/Geometry.h"

namespace engine {
class Engine;
class Camera;
class Light;
class Terrain;
class RenderSettings;
class Scene;
}  // namespace engine

namespace desktop {

/// A steady hash of an object path "Root/Child/Leaf" (the vegetation pick keys on it).
std::uint32_t HashPath(std::string_view path);
/// Whether a tree or bush with this path hash is drawn at a vegetation density 0..1. The kept set only grows
/// with the density, so a quality change never swaps one tree for another.
bool KeepsVegetation(std::uint32_t pathHash, float density);

/// The dev tools' free camera, which replaces the main camera's eye.
struct FreeCamera {
  engine::Vec3 position;
  engine::Quat rotation;
};

/// Draws the scene's cameras with instanced built-in meshes, a terrain mesh and a gradient sky.
class WorldRenderer {
 public:
  WorldRenderer();
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  /// Needs a current GL 3.3 core context. False with a one-line message when a shader does not build.
  bool Init(std::string& error);
  /// Draws every enabled camera (engine::Camera::DrawOrder) into the default framebuffer of width x height
  /// pixels and returns the main camera's View (engine::Camera::Main) for the 3D text pass; `freeCamera`
  /// replaces the main camera's eye when set. Leaves depth test off, blending in a sane state for the UI pass.
  View Render(engine::Engine& engine, int width, int height, const RenderQuality& quality, RenderStats& stats,
              const std::optional<FreeCamera>& freeCamera = std::nullopt);

 private:
  /// Per-instance data as the vertex shader reads it: the model matrix's top three rows and the colour.
  struct Instance {
    float rows[12];
    float color[4];
  };
  /// A mesh renderer of this frame, placed and bounded once for all cameras.
  struct Item {
    Instance instance;
    engine::Aabb bounds;
    int slot;
    bool translucent;
  };
  /// An instance with its distance from the eye, for the draw order.
  struct SortedInstance {
    float distance;
    Instance instance;
  };
  /// Scene-wide lighting of this frame.
  struct Lighting {
    engine::Vec3 toSun{0.3f, 0.8f, 0.4f};
    engine::Vec3 sunColor{0.8f, 0.78f, 0.7f};
    engine::Vec3 ambient{0.35f, 0.38f, 0.42f};
    engine::Vec3 fogColor{0.72f, 0.78f, 0.82f};
    /// Fog at distance d: visibility = min(clamp(fog[0] d + fog[1]), exp2(-(fog[2] d + fog[3] d^2))), one
    /// formula for every mode so the shader has no branch.
    float fog[4] = {0, 1, 0, 0};
  };
  /// Locations of the lit programs' uniforms.
  struct LitUniforms {
    int viewProjection = -1, eye = -1, toSun = -1, sunColor = -1, skyAmbient = -1, groundAmbient = -1;
    int fogColor = -1, fogZenith = -1, fogParams = -1, lightPosition = -1, lightColor = -1, lightSpot = -1;
  };
  /// What the terrain mesh was built from; a change of any of it rebuilds the mesh.
  struct TerrainKey {
    const engine::Terrain* terrain = nullptr;
    int grid = 0, step = 0;
    float width = 0, length = 0, minHeight = 0, maxHeight = 0, checksum = 0;
    engine::Vec3 corner;
    bool operator==(const TerrainKey&) const = default;
  };

  void Gather(engine::Engine& engine);
  void UpdateTerrain(engine::Engine& engine, int step);
  void PrepareTarget(int width, int height, float scale, int& targetWidth, int& targetHeight);
  void DrawCamera(const View& view, const RenderQuality& quality, RenderStats& stats);
  void DrawTerrain(const View& view, float drawDistance, RenderStats& stats);
  void DrawSky(const engine::Camera& camera, const View& view, float tanHalfY, float aspect, RenderStats& stats);
  /// Fills pickedLights_ with the local lights for this view; returns how many.
  int PickLocalLights(const View& view, float drawDistance);
  /// Binds the program for a surface (kMeshSurface, kTerrainSurface) and light count and sets its uniforms.
  void SetLitUniforms(int surface, int localLights, const View& view);
  void BuildInstances(const View& view, float drawDistance);
  /// The opaque buckets, or the translucent ones (blended, after everything else).
  void DrawInstances(bool translucentPass, RenderStats& stats);
  void PointInstanceAttributes(std::size_t firstInstance) const;

  MeshLibrary meshes_;
  static constexpr int kMaxLocalLights = 4;
  static constexpr int kMeshSurface = 0, kTerrainSurface = 1;
  /// A lit program per surface and per count of per-pixel local lights, 0 to kMaxLocalLights.
  std::array<std::array<GlProgram, kMaxLocalLights + 1>, 2> litPrograms_;
  std::array<std::array<LitUniforms, kMaxLocalLights + 1>, 2> litUniforms_;
  std::array<const engine::Light*, kMaxLocalLights> pickedLights_{};
  GlProgram skyProgram_;
  int skyHorizon_ = -1, skyZenith_ = -1, skyForward_ = -1, skyRight_ = -1, skyUp_ = -1, skyToSun_ = -1,
      skySunColor_ = -1, skyNight_ = -1;
  bool ready_ = false;

  unsigned instanceBuffer_ = 0;
  std::size_t instanceCapacity_ = 0;
  unsigned skyVertexArray_ = 0;
  unsigned terrainVertexArray_ = 0, terrainBuffer_ = 0;
  unsigned terrainIndexBuffer_ = 0;
  std::vector<TerrainMesh::Chunk> terrainChunks_;  // row by row along z, each row along x
  int terrainChunksPerSide_ = 0;
  TerrainKey terrainKey_;

  unsigned framebuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
  int framebufferWidth_ = 0, framebufferHeight_ = 0;

  // Reused every frame so a frame allocates nothing once the scene has been seen.
  std::vector<Item> items_;
  std::vector<engine::Light*> localLights_;
  std::array<std::vector<SortedInstance>, kMeshKindCount> opaque_;
  std::array<std::vector<SortedInstance>, kMeshKindCount> translucent_;
  std::vector<Instance> upload_;
  std::array<std::size_t, 2 * kMeshKindCount> bucketStart_{}, bucketCount_{};
  Lighting lighting_;
  /// The sky's colour straight up for the camera being drawn: fog turns towards it above the horizon.
  engine::Vec3 fogZenith_;
  const engine::Light* sun_ = nullptr;
  const engine::RenderSettings* settings_ = nullptr;
  const engine::Scene* activeScene_ = nullptr;
  float vegetationDensity_ = 1.0f;
  /// The scene asks for fog / the quality level lets it show.
  bool fogEnabled_ = false, fogAllowed_ = true;
  float drawDistance_ = 400.0f;
};

}  // namespace desktop
