/*
 * Draws the 3D world, one camera after another, with meshes grouped into instanced draws by kind
 * and the terrain drawn in chunks. After a successful Init, Render collects renderers, lights and
 * settings once per frame in Gather, rebuilds the terrain buffers if their key changed, and
 * chooses the window or a smaller offscreen target. For each camera it then clears or paints the
 * sky, and DrawCamera culls, picks lights, uploads instances and draws opaque meshes, terrain and
 * translucent meshes in that order. The gathered lists and lighting are shared by the cameras of a
 * frame, while instance buckets and picked lights are refilled per camera.
 */
#include "app/desktop/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "app/desktop/Gl.h"
#include "app/desktop/WorldShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/world/Terrain.h"

namespace desktop {

namespace {

using namespace shaders;

using engine::Vec3;

// Vertex inputs, fixed for every program so the vertex arrays fit them all.
constexpr unsigned kPosition = 0, kNormal = 1, kColor = 2, kRow0 = 3, kColorInstance = 6;
/// The far clip reaches a little past the draw distance so culled objects leave before the clip cuts them.
constexpr float kFarMargin = 25.0f;
/// Terrain chunks at least this far (and a quarter of the draw distance) from the eye draw at half detail.
constexpr float kMinHalfDetailDistance = 50.0f;

// Mesh and terrain programs are built with this same table, so a location means the same input in
// both. The three placement rows take 3, 4 and 5, next to the instance colour at 6, which lets
// Init enable them in one loop.
const std::vector<std::pair<const char*, unsigned>> kLitAttributes = {
    {"aPosition", kPosition}, {"aNormal", kNormal}, {"aColor", kColor},        {"iRow0", kRow0},
    {"iRow1", kRow0 + 1},     {"iRow2", kRow0 + 2}, {"iColor", kColorInstance}};

Vec3 Rgb(engine::Color c) { return {c.r, c.g, c.b}; }
Vec3 Mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
// One FNV-1a pass over the text, returning the running hash so that pieces can be chained: feeding
// "a" then "b" equals feeding "ab". The cast to an unsigned byte keeps non-ASCII characters from
// being sign-extended into the upper bits where char is signed.
std::uint32_t Feed(std::uint32_t hash, std::string_view text) {
  for (char c : text) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}
constexpr std::uint32_t kHashSeed = 2166136261u;
/// Spreads FNV's clustered low bits so that names differing in one digit land far apart.
std::uint32_t Finish(std::uint32_t h) { return ScrambleBits(h); }

/// The path hash of an object, as HashPath(object.Path()) without building the string.
std::uint32_t HashObjectPath(const engine::GameObject& object) {
  // A fixed array on the stack avoids an allocation per object. A chain longer than this keeps the
  // 48 objects nearest the leaf.
  constexpr int kMaxDepth = 48;
  const engine::GameObject* chain[kMaxDepth];
  int depth = 0;
  for (const engine::GameObject* o = &object; o && depth < kMaxDepth; o = o->parent()) chain[depth++] = o;
  std::uint32_t hash = kHashSeed;
  // The chain was collected leaf first, so it is walked backwards to hash from the root down. A
  // separator follows each name but the last: a Tree under Forest feeds "Forest", "/", "Tree".
  for (int i = depth - 1; i >= 0; --i) {
    hash = Feed(hash, chain[i]->name());
    if (i > 0) hash = Feed(hash, "/");
  }
  return Finish(hash);
}

/// The nearest object up the chain (itself first) that is a tree or a bush, or null.
const engine::GameObject* VegetationRoot(const engine::GameObject& object) {
  // Trunk, leaves and other children resolve to the same root, so thinning keeps or drops a plant
  // as a whole. The test is on the prefix, so "Tree_12" matches as well as "Tree".
  for (const engine::GameObject* o = &object; o; o = o->parent()) {
    const std::string& name = o->name();
    if (name.starts_with("Tree") || name.starts_with("Bush")) return o;
  }
  return nullptr;
}

/// The top of the sky gradient for a camera's background colour.
Vec3 SkyZenith(Vec3 clear, Vec3 fogColor) { return Scale(Mix(clear, fogColor, 0.2f), {0.72f, 0.82f, 1.0f}); }

/// 0 for a day sky .. 1 for a night one, from how bright the camera's background is: the night levels darken
/// it, and a sky that dark shows the moon and stars.
float NightAmount(Vec3 clear) {
  // A weighted brightness of 0.25 or more gives 0 and 0.08 or less gives 1, with a straight ramp
  // between: 0.165 gives 1 - 0.085 / 0.17 = 0.5.
  const float luma = 0.3f * clear.x + 0.59f * clear.y + 0.11f * clear.z;
  return 1.0f - std::clamp((luma - 0.08f) / 0.17f, 0.0f, 1.0f);
}

void SetVec3(int location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }

/// The six clip planes of a view-projection matrix, as (a, b, c, d) with inside where a x + b y + c z + d >= 0.
void FrustumPlanes(const Mat4& m, float planes[6][4]) {
  // A point is inside the clip volume when -w <= x, y, z <= w. Adding row i to the w row gives the
  // lower bound's plane, subtracting it the upper one's. The planes are not normalised: the sign
  // of a result is meaningful, its size is not a distance.
  for (int i = 0; i < 3; ++i)
    for (int side = 0; side < 2; ++side) {
      float* p = planes[i * 2 + side];
      const float sign = side ? -1.0f : 1.0f;
      for (int c = 0; c < 4; ++c) p[c] = m.at(3, c) + sign * m.at(i, c);
    }
}

// `reach` is how far the box extends along the plane's normal, so the sum belongs to the corner
// deepest inside. If even that corner is negative, the whole box is outside. The test is
// conservative: a box near an edge of the frustum may pass though nothing of it shows.
bool BoxOutside(const float planes[6][4], const engine::Aabb& box) {
  const Vec3 c = box.Center(), e = box.Extents();
  for (int i = 0; i < 6; ++i) {
    const float* p = planes[i];
    const float reach = std::abs(p[0]) * e.x + std::abs(p[1]) * e.y + std::abs(p[2]) * e.z;
    if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] + reach < 0) return true;
  }
  return false;
}

// Clamping the point into the box yields the box's nearest point, so the distance is 0 when the
// point is inside. Large objects are therefore culled by their near side, not their centre.
float DistanceToBox(Vec3 p, const engine::Aabb& box) {
  const Vec3 q{std::clamp(p.x, box.min.x, box.max.x), std::clamp(p.y, box.min.y, box.max.y),
               std::clamp(p.z, box.min.z, box.max.z)};
  return engine::Distance(p, q);
}

}  // namespace

std::uint32_t HashPath(std::string_view path) { return Finish(Feed(kHashSeed, path)); }

// The choice depends on the hash alone, so a plant does not flicker between frames. A hash of
// 0x40000000 becomes 0.25: kept at density 0.3, dropped at 0.25. Density 0 drops everything. 24
// bits fit a float exactly, so the fraction cannot round up to 1.
bool KeepsVegetation(std::uint32_t pathHash, float density) {
  if (density >= 1.0f) return true;
  // The top 24 bits as a fraction in [0, 1): kept below the density, so a higher density keeps a superset.
  return static_cast<float>(pathHash >> 8) * (1.0f / 16777216.0f) < density;
}

WorldRenderer::WorldRenderer() = default;

// Init can fail only before it creates these objects, so without ready_ there is nothing to delete
// here. The framebuffer and its renderbuffers appear on the first scaled frame, hence their own
// checks. The GL context must still be current.
WorldRenderer::~WorldRenderer() {
  if (!ready_) return;
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteVertexArrays(1, &skyVertexArray_);
  glDeleteVertexArrays(1, &terrainVertexArray_);
  glDeleteBuffers(1, &terrainBuffer_);
  glDeleteBuffers(1, &terrainIndexBuffer_);
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
}

// Compiles one lit program per surface and local light count, so the count is a constant inside
// each shader. Both arrays are indexed by surface, then by light count. On a build error it
// returns with ready_ still false, and Render then draws nothing.
bool WorldRenderer::Init(std::string& error) {
  for (int surface = 0; surface < 2; ++surface)
    for (int lights = 0; lights <= kMaxLocalLights; ++lights) {
      const bool ground = surface == kTerrainSurface;
      const std::string label =
          std::string(ground ? "terrain" : "world") + " (" + std::to_string(lights) + " local lights)";
      const std::string defines =
          "#define LOCAL_LIGHTS " + std::to_string(lights) + "\n" + (ground ? "#define FLAT_FACES 1\n" : "");
      GlProgram& program = litPrograms_[static_cast<std::size_t>(surface)][static_cast<std::size_t>(lights)];
      const std::string vertex = std::string(kSunAndSky) + (ground ? kTerrainVertex : kLitVertex);
      if (!program.Build(label, defines, vertex, kLitFragment, kLitAttributes, error)) return false;
      LitUniforms& u = litUniforms_[static_cast<std::size_t>(surface)][static_cast<std::size_t>(lights)];
      u.viewProjection = program.Uniform("uViewProjection");
      u.eye = program.Uniform("uEye");
      u.toSun = program.Uniform("uToSun");
      u.sunColor = program.Uniform("uSunColor");
      u.skyAmbient = program.Uniform("uSkyAmbient");
      u.groundAmbient = program.Uniform("uGroundAmbient");
      u.fogColor = program.Uniform("uFogColor");
      u.fogZenith = program.Uniform("uFogZenith");
      u.fogParams = program.Uniform("uFogParams");
      u.lightPosition = program.Uniform("uLightPosition");
      u.lightColor = program.Uniform("uLightColor");
      u.lightSpot = program.Uniform("uLightSpot");
    }
  if (!skyProgram_.Build("sky", "", kSkyVertex, kSkyFragment, {}, error)) return false;
  skyHorizon_ = skyProgram_.Uniform("uHorizon");
  skyZenith_ = skyProgram_.Uniform("uZenith");
  skyForward_ = skyProgram_.Uniform("uForward");
  skyRight_ = skyProgram_.Uniform("uRight");
  skyUp_ = skyProgram_.Uniform("uUp");
  skyToSun_ = skyProgram_.Uniform("uToSun");
  skySunColor_ = skyProgram_.Uniform("uSunColor");
  skyNight_ = skyProgram_.Uniform("uNight");

  // The meshes must be uploaded before the loop below binds them to add the instance inputs.
  meshes_.Upload();
  glGenBuffers(1, &instanceBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  instanceCapacity_ = 1024;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
  // Enable flags and divisors are stored in the bound vertex array, so setting them once per mesh
  // kind is enough. Divisor 1 advances the placement and colour once per instance instead of once
  // per vertex.
  for (int slot = 0; slot < kMeshKindCount; ++slot) {
    meshes_.Bind(static_cast<engine::MeshKind>(slot));
    for (unsigned a = kRow0; a <= kColorInstance; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    PointInstanceAttributes(0);
  }

  // The sky's vertex array stays empty: its triangle takes no vertex inputs, but a core profile
  // still needs a vertex array bound to draw.
  glGenVertexArrays(1, &skyVertexArray_);
  glGenVertexArrays(1, &terrainVertexArray_);
  glGenBuffers(1, &terrainBuffer_);
  glGenBuffers(1, &terrainIndexBuffer_);
  glBindVertexArray(terrainVertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, terrainBuffer_);
  // The index buffer binding is recorded in the vertex array, so it is made while that array is
  // bound. The attribute pointers remember the vertex buffer by name, so UpdateTerrain can replace
  // the contents without setting them again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, terrainIndexBuffer_);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(TerrainVertex),
                        reinterpret_cast<const void*>(offsetof(TerrainVertex, position)));
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(TerrainVertex),
                        reinterpret_cast<const void*>(offsetof(TerrainVertex, normal)));
  glEnableVertexAttribArray(kColor);
  // Four normalised bytes, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(TerrainVertex),
                        reinterpret_cast<const void*>(offsetof(TerrainVertex, color)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  ready_ = true;
  return true;
}

// Writes into whichever vertex array is bound, so bind the mesh kind first. Each row is four
// floats, which puts row 2 at 32 bytes past the start of `rows`.
void WorldRenderer::PointInstanceAttributes(std::size_t firstInstance) const {
  // GLES 3.0 has no base instance, so each draw points the instance attributes at its own range.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const std::size_t base = firstInstance * sizeof(Instance);
  for (unsigned row = 0; row < 3; ++row)
    glVertexAttribPointer(kRow0 + row, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(base + offsetof(Instance, rows) + row * 4 * sizeof(float)));
  glVertexAttribPointer(kColorInstance, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<const void*>(base + offsetof(Instance, color)));
}

// Rebuilds the frame's draw items, lights and lighting from the scene. It reads the vegetation
// density, fog switch and draw distance, so Render sets those first. The lights and settings are
// raw pointers into the scene, which is why they are collected anew each frame.
void WorldRenderer::Gather(engine::Engine& engine) {
  items_.clear();
  localLights_.clear();
  sun_ = nullptr;
  settings_ = nullptr;
  activeScene_ = &engine.activeScene();
  // Only `this` is captured, so the std::function stays in its small buffer: no allocation per frame.
  engine.ForEachObject([this](engine::GameObject& object) {
    if (object.destroying() || !object.activeInHierarchy()) return;
    for (const auto& component : object.components()) {
      engine::Component* c = component.get();
      if (!c->enabled()) continue;
      if (auto* renderer = dynamic_cast<engine::MeshRenderer*>(c)) {
        if (!renderer->visible) continue;
        // Density is tested first, so full density skips the walk up the parents and the hashing.
        if (vegetationDensity_ < 1.0f)
          if (const engine::GameObject* plant = VegetationRoot(object))
            if (!KeepsVegetation(HashObjectPath(*plant), vegetationDensity_)) continue;
        Item item;
        const engine::WorldPlacement& world = object.transform().World();
        const engine::Quat q = world.rotation;
        Vec3 size = renderer->size;
        // The flat kinds have no extent across their face; their normal must not be squashed away.
        if (renderer->mesh == engine::MeshKind::Plane) size.y = 1;
        if (renderer->mesh == engine::MeshKind::Quad) size.z = 1;
        const Vec3 scale = engine::Scale(world.scale, size);
        // The offset is in the object's own space: it is scaled, then rotated, then added. With a
        // scale of 2 and no rotation, an offset of (0, 1, 0) lifts the mesh by 2.
        const Vec3 t = world.position + q * engine::Scale(world.scale, renderer->offset);
        // Each axis is a column of the placement matrix, but the matrix is stored by rows so that
        // one output coordinate is a dot product with (x, y, z, 1). An unrotated mesh 2 wide at x
        // = 5 has row 0 = (2, 0, 0, 5), which takes x = 0.5 to 6.
        const Vec3 axes[3] = {q * Vec3{scale.x, 0, 0}, q * Vec3{0, scale.y, 0}, q * Vec3{0, 0, scale.z}};
        float* rows = item.instance.rows;
        rows[0] = axes[0].x, rows[1] = axes[1].x, rows[2] = axes[2].x, rows[3] = t.x;
        rows[4] = axes[0].y, rows[5] = axes[1].y, rows[6] = axes[2].y, rows[7] = t.y;
        rows[8] = axes[0].z, rows[9] = axes[1].z, rows[10] = axes[2].z, rows[11] = t.z;
        const engine::Color color = renderer->color;
        item.instance.color[0] = color.r, item.instance.color[1] = color.g, item.instance.color[2] = color.b;
        item.instance.color[3] = color.a;
        item.bounds = renderer->Bounds();
        item.slot = MeshLibrary::Slot(renderer->mesh);
        // Decides the pass: translucent items are blended after the terrain without writing depth,
        // the others go into the opaque pass.
        item.translucent = color.a < 0.999f;
        items_.push_back(item);
      } else if (auto* light = dynamic_cast<engine::Light*>(c)) {
        // The first enabled directional light met becomes the sun and later ones are ignored.
        // Local lights need a positive range because SetLitUniforms divides by its square.
        if (light->type == engine::LightType::Directional) {
          if (!sun_) sun_ = light;
        } else if (light->intensity > 0 && light->range > 0) {
          localLights_.push_back(light);
        }
      } else if (auto* look = dynamic_cast<engine::RenderSettings*>(c)) {
        // Render settings count only from the active scene, and the first found wins. Meshes and
        // lights are taken from whatever scene the walk visits.
        if (!settings_ && &object.scene() == activeScene_) settings_ = look;
      }
    }
  });

  // Starts from the defaults each frame, so the sun or fog of an earlier scene does not linger.
  lighting_ = Lighting{};
  if (sun_) {
    // A light's forward is the way its rays travel, so it is negated to point from a surface to
    // the sun.
    lighting_.toSun = engine::Normalize(-sun_->transform().forward());
    lighting_.sunColor = Rgb(sun_->color) * sun_->intensity;
  } else {
    lighting_.toSun = engine::Normalize(lighting_.toSun);
  }
  if (settings_) {
    lighting_.ambient = Rgb(settings_->ambientColor);
    lighting_.fogColor = Rgb(settings_->fog.color);
  }
  // Kept apart from fogAllowed_: when the quality turns fog off, the fog coefficients stay at
  // their defaults, but the sky still takes its horizon from the fog colour.
  fogEnabled_ = settings_ && settings_->fog.enabled;
  if (fogEnabled_ && fogAllowed_) {
    const engine::Fog& fog = settings_->fog;
    // Turns a natural exponent into a power of two: e^-x = 2^(-x * log2 e).
    constexpr float kLog2E = 1.4426950f;
    // Whatever the mode, the fog is full by the draw distance, so culled things fade out instead of popping.
    const float fadeStart = drawDistance_ * 0.7f;
    float start = fadeStart, end = drawDistance_;
    if (fog.mode == engine::FogMode::Linear) {
      // The scene's own range is kept where it fits. At a draw distance of 200, fog from 20 to 500
      // becomes 20 to 200, and fog from 180 to 300 becomes 140 to 200.
      start = std::min(fog.start, fadeStart);
      end = std::min(fog.end, drawDistance_);
    }
    // The first two values form a line over distance, fog[0] * d + fog[1], that is 1 at the start
    // and 0 at the end. For 70 to 100 they are -1/30 and 100/30. When end is not past start the
    // division would fail, so a very steep line crossing zero at `end` stands in.
    if (end > start) {
      lighting_.fog[0] = -1.0f / (end - start);
      lighting_.fog[1] = end / (end - start);
    } else {
      lighting_.fog[0] = -1e4f;  // a wall at the end
      lighting_.fog[1] = end * 1e4f;
    }
    // The exponential modes add their term to the ramp above instead of replacing it. With density
    // 0.01, fog[2] is about 0.0144, so at distance 100 the exponent is 1.44 and 2^-1.44 is about
    // 0.37. The squared mode squares the density because its distance is squared too.
    switch (fog.mode) {
      case engine::FogMode::Linear: break;
      case engine::FogMode::Exponential: lighting_.fog[2] = fog.density * kLog2E; break;
      case engine::FogMode::ExponentialSquared: lighting_.fog[3] = fog.density * fog.density * kLog2E; break;
    }
  }
}

// Runs each frame but rebuilds the mesh only when the key differs from the last one. A missing
// terrain, or a grid under 2 points a side that has no cell to draw, leaves the default key and so
// removes the terrain.
void WorldRenderer::UpdateTerrain(engine::Engine& engine, int step) {
  const engine::Terrain* terrain = engine::Terrain::Active(engine);
  TerrainKey key;
  if (terrain && terrain->gridResolution() >= 2) {
    key.terrain = terrain;
    key.grid = terrain->gridResolution();
    key.step = step;
    key.width = terrain->width;
    key.length = terrain->length;
    key.minHeight = terrain->minHeight();
    key.maxHeight = terrain->maxHeight();
    key.corner = terrain->transform().position();
    // A sparse sample of the heights catches new heights of the same size and range.
    const int stride = std::max(1, key.grid / 16);
    // A grid of 129 has a stride of 8 and reads 17 x 17 heights. The weight depends on the
    // position, so moving a height to another sample point changes the sum even though the set of
    // heights is the same.
    for (int iz = 0; iz < key.grid; iz += stride)
      for (int ix = 0; ix < key.grid; ix += stride)
        key.checksum += terrain->HeightAt(ix, iz) * static_cast<float>(1 + ix + 3 * iz);
  }
  if (key == terrainKey_) return;
  // Stored before the early return below, so a removed terrain is handled once. The emptied chunk
  // list is what stops the drawing; the old buffer contents may stay.
  terrainKey_ = key;
  terrainChunks_.clear();
  if (!key.terrain) return;

  const TerrainMesh mesh = BuildTerrainMesh(*terrain, step);
  terrainChunks_ = mesh.chunks;
  terrainChunksPerSide_ = mesh.chunksPerSide;
  // The vertex array is bound before the index buffer, since that binding would otherwise change
  // whichever array was bound last.
  glBindVertexArray(terrainVertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, terrainBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(TerrainVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, terrainIndexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Binds the framebuffer to draw into and reports its size. A scale of about 1 or more, or one of 0
// or less, means the window itself.
void WorldRenderer::PrepareTarget(int width, int height, float scale, int& targetWidth, int& targetHeight) {
  targetWidth = width;
  targetHeight = height;
  if (scale >= 0.999f || scale <= 0.0f) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  // 1280 x 720 at a scale of 0.75 gives 960 x 540. The minimum of 1 keeps a tiny window from
  // asking for empty storage.
  targetWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
  targetHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
  if (!framebuffer_) {
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colorBuffer_);
    glGenRenderbuffers(1, &depthBuffer_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // Storage is reallocated only when the size changes. The attach calls act on the bound
  // framebuffer, so the bind above has to come first.
  if (targetWidth != framebufferWidth_ || targetHeight != framebufferHeight_) {
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, targetWidth, targetHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, targetWidth, targetHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    framebufferWidth_ = targetWidth;
    framebufferHeight_ = targetHeight;
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Draw straight to the window rather than into nothing.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Restoring the window size also turns off the final copy, because Render compares the two
    // sizes to decide on it.
    targetWidth = width;
    targetHeight = height;
  }
}

// Draws the cameras in their draw order and returns the main camera's view. That view is not
// marked valid when the renderer is not ready, the window has no area, or no main camera was
// drawn.
View WorldRenderer::Render(engine::Engine& engine, int width, int height, const RenderQuality& quality,
                           RenderStats& stats, const std::optional<FreeCamera>& freeCamera) {
  View mainView;
  if (!ready_ || width <= 0 || height <= 0) return mainView;
  // These three members feed Gather, so they are set before it runs.
  vegetationDensity_ = std::clamp(quality.vegetationDensity, 0.0f, 1.0f);
  fogAllowed_ = quality.fog;
  drawDistance_ = quality.drawDistance;
  Gather(engine);
  UpdateTerrain(engine, std::max(1, quality.terrainStep));

  int targetWidth = 0, targetHeight = 0;
  PrepareTarget(width, height, quality.resolutionScale, targetWidth, targetHeight);
  const bool offscreen = targetWidth != width || targetHeight != height;
  glViewport(0, 0, targetWidth, targetHeight);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);  // the engine's space is left-handed: the view's z flip mirrors the winding
  glCullFace(GL_BACK);
  // The inputs a vertex array leaves off read these: white vertex colour for meshes, an identity placement
  // and white instance colour for the terrain.
  glVertexAttrib4f(kColor, 1, 1, 1, 1);
  glVertexAttrib4f(kRow0, 1, 0, 0, 0);
  glVertexAttrib4f(kRow0 + 1, 0, 1, 0, 0);
  glVertexAttrib4f(kRow0 + 2, 0, 0, 1, 0);
  glVertexAttrib4f(kColorInstance, 1, 1, 1, 1);

  const engine::Camera* main = engine::Camera::Main(engine);
  const float aspect = static_cast<float>(targetWidth) / static_cast<float>(targetHeight);
  for (engine::Camera* camera : engine::Camera::DrawOrder(engine)) {
    View view;
    view.eye = camera->transform().position();
    view.rotation = camera->transform().rotation();
    // The free camera replaces only the main camera's position and rotation. Lens, clip planes and
    // clear mode stay the camera's own, and other cameras are not moved.
    if (freeCamera && camera == main) {
      view.eye = freeCamera->position;
      view.rotation = freeCamera->rotation;
    }
    // A near clip of 0 would break the perspective depth mapping, hence the floor. The far clip is
    // cut to the draw distance plus the margin, so 1000 becomes 325 at a draw distance of 300, but
    // stays at least 1 beyond the near clip.
    const float nearClip = std::max(camera->nearClip, 0.01f);
    const float farClip = std::max(std::min(camera->farClip, quality.drawDistance + kFarMargin), nearClip + 1.0f);
    float tanHalfY = std::tan(std::clamp(camera->fieldOfView, 1.0f, 179.0f) * 0.5f * engine::kDegToRad);
    if (camera->orthographic) {
      const float s = camera->orthographicSize;
      // orthographicSize is half the view's height: 5 shows 10 units vertically and about 17.8
      // across at 16:9. The zero tangent tells DrawSky that the view is orthographic.
      view.projection = Mat4::Ortho(-s * aspect, s * aspect, -s, s, nearClip, farClip);
      tanHalfY = 0.0f;
    } else {
      view.projection = Mat4::Perspective(camera->fieldOfView, aspect, nearClip, farClip);
    }
    view.view = Mat4::View(view.eye, view.rotation);
    view.viewProjection = view.projection * view.view;
    view.valid = true;
    if (camera == main) mainView = view;

    // Depends on the camera's background, so it is set per camera, before DrawCamera passes it to
    // the lit shaders.
    fogZenith_ = fogEnabled_ ? SkyZenith(Rgb(camera->clearColor), lighting_.fogColor) : lighting_.fogColor;
    // glClear obeys the depth mask, so writing has to be on for the clears below to take effect.
    glDepthMask(GL_TRUE);
    switch (camera->clearFlags) {
      case engine::CameraClear::SolidColor:
        // The sky covers every pixel, so only depth needs clearing.
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawSky(*camera, view, tanHalfY, aspect, stats);
        break;
      // Keeps the colours of earlier cameras and draws over them. The Nothing mode keeps their
      // depth as well, so this camera's objects can be hidden by theirs.
      case engine::CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
      case engine::CameraClear::Nothing: break;
    }
    DrawCamera(view, quality, stats);
  }

  if (offscreen) {
    // Stretches the smaller image over the window with linear filtering. Only colour is copied, so
    // the window's depth buffer does not hold the world's depth afterwards.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, targetWidth, targetHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  // Leaves the state for flat drawing over the world: full window viewport, alpha blending, no
  // depth test or culling, and the default winding.
  glViewport(0, 0, width, height);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glFrontFace(GL_CCW);
  return mainView;
}

// Paints the whole target with one triangle. It neither tests nor writes depth, so it has to come
// before the camera's objects or it would cover them.
void WorldRenderer::DrawSky(const engine::Camera& camera, const View& view, float tanHalfY, float aspect,
                            RenderStats& stats) {
  const Vec3 clear = Rgb(camera.clearColor);
  // With fog on, the horizon is the fog colour, so distant things fade into the sky behind them.
  // Otherwise it is the background moved 35% towards white.
  const Vec3 horizon = fogEnabled_ ? lighting_.fogColor : Mix(clear, {1, 1, 1}, 0.35f);
  const Vec3 zenith = SkyZenith(clear, lighting_.fogColor);
  Vec3 forward = view.rotation * Vec3::Forward();
  // Scaled by the half-angle tangents, so forward + x * right + y * up spans the view for x and y
  // from -1 to 1. A 60 degree field of view gives up a length of about 0.58.
  Vec3 right = view.rotation * Vec3::Right() * (tanHalfY * aspect);
  Vec3 up = view.rotation * Vec3::Up() * tanHalfY;
  if (tanHalfY == 0.0f) {
    // An orthographic view looks one way everywhere: a flat sky of that direction.
    right = {};
    up = {};
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  skyProgram_.Use();
  SetVec3(skyHorizon_, horizon);
  SetVec3(skyZenith_, zenith);
  SetVec3(skyForward_, forward);
  SetVec3(skyRight_, right);
  SetVec3(skyUp_, up);
  SetVec3(skyToSun_, lighting_.toSun);
  const Vec3 sun = lighting_.sunColor;
  // Caps the brightest channel at 1 while keeping the hue: (2, 1.5, 1) becomes (1, 0.75, 0.5), and
  // a sun already below 1 is unchanged.
  const float peak = std::max({sun.x, sun.y, sun.z, 1e-3f});
  SetVec3(skySunColor_, sun / std::max(peak, 1.0f));
  glUniform1f(skyNight_, NightAmount(clear));
  glBindVertexArray(skyVertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  stats.Count(1);
  glDepthMask(GL_TRUE);
}

// Fills pickedLights_ in order of rising gap and returns how many entries are valid; those past
// the count are left from earlier calls.
int WorldRenderer::PickLocalLights(const View& view, float drawDistance) {
  float planes[6][4];
  FrustumPlanes(view.viewProjection, planes);
  // The local lights nearest the eye, by how far their reach is from it; none whose reach is out of view.
  float gaps[kMaxLocalLights];
  int count = 0;
  for (const engine::Light* light : localLights_) {
    const Vec3 p = light->transform().position();
    // Distance to the edge of the light's reach, negative when the eye is within it. A light 30
    // away with range 10 has a gap of 20. For the frustum test the reach is enclosed in a box.
    const float gap = engine::Distance(p, view.eye) - light->range;
    const Vec3 r{light->range, light->range, light->range};
    if (gap > drawDistance || BoxOutside(planes, {p - r, p + r})) continue;
    // An insertion sort into a fixed array. While there is room the new light starts in a fresh
    // slot; when full it starts one past the end, so the first step moves nothing and the farthest
    // light is overwritten. If none is farther, the new light is not stored.
    int at = count < kMaxLocalLights ? count++ : kMaxLocalLights;
    while (at > 0 && gaps[at - 1] > gap) {
      if (at < kMaxLocalLights) {
        pickedLights_[static_cast<std::size_t>(at)] = pickedLights_[static_cast<std::size_t>(at - 1)];
        gaps[at] = gaps[at - 1];
      }
      --at;
    }
    if (at < kMaxLocalLights) {
      pickedLights_[static_cast<std::size_t>(at)] = light;
      gaps[at] = gap;
    }
  }
  return count;
}

// Selects the program for this surface and light count and sets its uniforms. Uniform values
// belong to a program, so each variant needs its own set. With lights, PickLocalLights must
// already have run for the same camera.
void WorldRenderer::SetLitUniforms(int surface, int localLights, const View& view) {
  const GlProgram& program = litPrograms_[static_cast<std::size_t>(surface)][static_cast<std::size_t>(localLights)];
  const LitUniforms& u = litUniforms_[static_cast<std::size_t>(surface)][static_cast<std::size_t>(localLights)];
  program.Use();
  glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, view.viewProjection.m);
  SetVec3(u.eye, view.eye);
  SetVec3(u.toSun, lighting_.toSun);
  SetVec3(u.sunColor, lighting_.sunColor);
  const Vec3 ambient = lighting_.ambient;
  // Hemispheric ambient: a little more from the sky, a warm bounce from the ground.
  SetVec3(u.skyAmbient, ambient * 1.15f);
  SetVec3(u.groundAmbient, Scale(ambient, {0.62f, 0.56f, 0.48f}));
  SetVec3(u.fogColor, lighting_.fogColor);
  SetVec3(u.fogZenith, fogZenith_);
  glUniform4fv(u.fogParams, 1, lighting_.fog);
  if (localLights == 0) return;

  float positions[kMaxLocalLights * 4] = {}, colors[kMaxLocalLights * 4] = {}, spots[kMaxLocalLights * 4] = {};
  for (int i = 0; i < localLights; ++i) {
    const engine::Light& light = *pickedLights_[static_cast<std::size_t>(i)];
    const Vec3 p = light.transform().position();
    const Vec3 c = Rgb(light.color) * light.intensity;
    positions[i * 4 + 0] = p.x, positions[i * 4 + 1] = p.y, positions[i * 4 + 2] = p.z;
    // Multiplied by a squared distance, this reaches 1 at the edge of the range without a square
    // root: range 10 gives 0.01, so a point 5 away gets 0.25.
    positions[i * 4 + 3] = 1.0f / (light.range * light.range);
    colors[i * 4 + 0] = c.x, colors[i * 4 + 1] = c.y, colors[i * 4 + 2] = c.z;
    if (light.type == engine::LightType::Spot) {
      const Vec3 d = light.transform().forward();
      // The cone fades between its edge and three quarters of its half angle. For 60 degrees the
      // cosines are 0.866 at 30 and 0.924 at 22.5, giving a factor of about 17.3. The floor of
      // 0.001 limits the factor to 1000 for very narrow cones.
      const float half = std::clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f * engine::kDegToRad;
      const float outer = std::cos(half), inner = std::cos(half * 0.75f);
      spots[i * 4 + 0] = d.x, spots[i * 4 + 1] = d.y, spots[i * 4 + 2] = d.z, spots[i * 4 + 3] = outer;
      colors[i * 4 + 3] = 1.0f / std::max(inner - outer, 1e-3f);
    } else {
      // A cosine does not go below -1, so -2 lies outside what a direction can fail. The direction
      // stays zero from the array's initialiser.
      spots[i * 4 + 3] = -2.0f;  // every direction is inside
      colors[i * 4 + 3] = 1.0f;
    }
  }
  glUniform4fv(u.lightPosition, localLights, positions);
  glUniform4fv(u.lightColor, localLights, colors);
  glUniform4fv(u.lightSpot, localLights, spots);
}

// Culls the gathered items for one camera, sorts them and uploads them as one array: the opaque
// kinds first, then the translucent ones. bucketStart_ and bucketCount_ use the same layout, with
// translucent entries offset by kMeshKindCount.
void WorldRenderer::BuildInstances(const View& view, float drawDistance) {
  for (auto& bucket : opaque_) bucket.clear();
  for (auto& bucket : translucent_) bucket.clear();
  float planes[6][4];
  FrustumPlanes(view.viewProjection, planes);
  for (const Item& item : items_) {
    const float distance = DistanceToBox(view.eye, item.bounds);
    if (distance > drawDistance || BoxOutside(planes, item.bounds)) continue;
    if (item.translucent)
      translucent_[static_cast<std::size_t>(item.slot)].push_back({distance, item.instance});
    else
      opaque_[static_cast<std::size_t>(item.slot)].push_back({distance, item.instance});
  }
  upload_.clear();
  for (int slot = 0; slot < kMeshKindCount; ++slot) {
    bucketStart_[slot] = upload_.size();
    auto& bucket = opaque_[slot];
    // Near first, so the depth test spares the shading of what is hidden behind.
    std::sort(bucket.begin(), bucket.end(),
              [](const SortedInstance& a, const SortedInstance& b) { return a.distance < b.distance; });
    bucketCount_[slot] = bucket.size();
    for (const SortedInstance& s : bucket) upload_.push_back(s.instance);
  }
  for (int slot = 0; slot < kMeshKindCount; ++slot) {
    auto& bucket = translucent_[slot];
    // Far first within a mesh kind, because blending has to lay nearer surfaces over farther ones.
    // Kinds follow one another in slot order.
    std::sort(bucket.begin(), bucket.end(),
              [](const SortedInstance& a, const SortedInstance& b) { return a.distance > b.distance; });
    bucketStart_[kMeshKindCount + slot] = upload_.size();
    bucketCount_[kMeshKindCount + slot] = bucket.size();
    for (const SortedInstance& s : bucket) upload_.push_back(s.instance);
  }
  // The counts are already zero at this point, so DrawInstances skips every bucket and the old
  // buffer contents do not matter.
  if (upload_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Capacity counts instances, not bytes, and at least doubles so that a growing scene does not
  // resize it each frame: from 1024, a need of 1500 gives 2048 and a need of 5000 gives 5000.
  if (upload_.size() > instanceCapacity_) instanceCapacity_ = std::max(upload_.size(), 2 * instanceCapacity_);
  // A fresh store each time (orphaning) so the driver need not wait for the previous camera's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance)), upload_.data());
}

// Draws either the opaque or the translucent buckets, as the loop runs once with pass 0 or 1.
// BuildInstances must have filled the buffer for this camera, and the mesh program must be in use.
void WorldRenderer::DrawInstances(bool translucentPass, RenderStats& stats) {
  for (int pass = translucentPass ? 1 : 0; pass < (translucentPass ? 2 : 1); ++pass) {
    const bool translucent = pass == 1;
    if (translucent) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      // Translucent surfaces are still hidden by opaque ones in front, but without depth writes
      // they do not hide each other.
      glDepthMask(GL_FALSE);
    }
    for (int slot = 0; slot < kMeshKindCount; ++slot) {
      const std::size_t bucket = static_cast<std::size_t>(pass * kMeshKindCount + slot);
      const std::size_t count = bucketCount_[bucket];
      if (count == 0) continue;
      const auto kind = static_cast<engine::MeshKind>(slot);
      // Planes and quads are seen from both sides (water from below, cards from behind).
      const bool twoSided = kind == engine::MeshKind::Plane || kind == engine::MeshKind::Quad || translucent;
      if (twoSided)
        glDisable(GL_CULL_FACE);
      else
        glEnable(GL_CULL_FACE);
      meshes_.Bind(kind);
      // Comes after the bind, since the pointers are stored in the bound vertex array.
      PointInstanceAttributes(bucketStart_[bucket]);
      const int indices = meshes_.IndexCount(kind);
      glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
      // Widened before multiplying, so a large instance count cannot overflow 32 bits.
      stats.Count(static_cast<std::int64_t>(indices / 3) * static_cast<std::int64_t>(count));
    }
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// Needs the terrain program in use. Culling is switched on again because the mesh pass may have
// ended on a two-sided kind.
void WorldRenderer::DrawTerrain(const View& view, float drawDistance, RenderStats& stats) {
  if (terrainChunks_.empty()) return;
  float planes[6][4];
  FrustumPlanes(view.viewProjection, planes);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(terrainVertexArray_);
  // Draws one run of indices. The offset into the bound index buffer is passed in bytes, in the
  // form of a pointer.
  auto flush = [&](std::uint32_t first, std::uint32_t count) {
    if (count == 0) return;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)));
    stats.Count(count / 3);
  };
  // Far chunks at half detail. Visible chunks of one detail next to each other in a row are one run of
  // indices: one draw each run.
  const float detailDistance = std::max(kMinHalfDetailDistance, drawDistance * 0.25f);
  // Adding up counts relies on neighbouring columns having adjacent index ranges at the same
  // detail. A row seen as full, full, half, hidden, half makes three draws: two chunks, one chunk,
  // one chunk.
  for (int row = 0; row < terrainChunksPerSide_; ++row) {
    std::uint32_t first = 0, count = 0;
    int runDetail = -1;
    for (int column = 0; column < terrainChunksPerSide_; ++column) {
      const TerrainMesh::Chunk& chunk = terrainChunks_[static_cast<std::size_t>(row * terrainChunksPerSide_ + column)];
      const float distance = DistanceToBox(view.eye, chunk.bounds);
      const bool visible = distance <= drawDistance && !BoxOutside(planes, chunk.bounds);
      // The switch is at a quarter of the draw distance but not below 50: a draw distance of 300
      // switches beyond 75, and one of 100 beyond 50.
      const int detail = distance > detailDistance ? 1 : 0;
      if (!visible || detail != runDetail) {
        flush(first, count);
        count = 0;
        runDetail = -1;
      }
      if (!visible) continue;
      if (count == 0) {
        first = chunk.firstIndex[detail];
        runDetail = detail;
      }
      count += chunk.indexCount[detail];
    }
    // Closes the row's last run, so a run does not extend into the next row.
    flush(first, count);
  }
}

// Resets the state that DrawSky or an earlier camera changed, then draws. The light count is
// limited by the quality, the lights picked and kMaxLocalLights, so it is a valid index into the
// program table.
void WorldRenderer::DrawCamera(const View& view, const RenderQuality& quality, RenderStats& stats) {
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  // The picked lights are nearest first, so a low quality keeps the ones that matter.
  const int lights =
      std::clamp(std::min(quality.localLights, PickLocalLights(view, quality.drawDistance)), 0, kMaxLocalLights);
  // Meshes before the terrain: they hide more of it than it hides of them, and hidden pixels cost nothing.
  BuildInstances(view, quality.drawDistance);
  SetLitUniforms(kMeshSurface, lights, view);
  DrawInstances(false, stats);
  // The mesh program is selected again after the terrain because the translucent meshes need it.
  // Without terrain it is still current and the switch is skipped.
  if (!terrainChunks_.empty()) {
    SetLitUniforms(kTerrainSurface, lights, view);
    DrawTerrain(view, quality.drawDistance, stats);
    SetLitUniforms(kMeshSurface, lights, view);
  }
  // Last, so translucent surfaces blend over both the meshes and the terrain behind them.
  DrawInstances(true, stats);
}

}  // namespace desktop
