#pragma once
// Draws the UI tree, the 3D text popups and the developer overlay: every quad of a frame goes into one
// vertex buffer and one shader, so a full HUD costs a few draw calls.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/desktop/FontAtlas.h"
#include "app/desktop/GlProgram.h"
#include "app/desktop/RenderMath.h"
#include "app/desktop/RenderStats.h"
#include "engine/core/Math.h"

namespace engine {
class Engine;
class Graphic;
class Image;
class RawImage;
class Text;
class TextMesh;
struct Texture;
}  // namespace engine

namespace desktop {

/// The UI renderer. Plain quads, procedural sprites (rounded panels, circles, fills) and text share one
/// shader; only a raw image's own texture breaks a batch.
class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// The UI font: $HG_FONT if set, else DejaVu Sans from the usual font folders; empty when none is found.
  static std::filesystem::path FindFont();
  /// Needs a current GL 3.3 core context. False with a one-line message (no font, shader error).
  bool Init(const std::filesystem::path& fontFile, std::string& error);
  /// Every active, enabled TextMesh, facing the camera at its object's position, over the world.
  void RenderWorldText(engine::Engine& engine, const View& view, int width, int height, RenderStats& stats);
  /// The UI tree (Canvas::GraphicsInDrawOrder) over the whole window.
  void RenderUi(engine::Engine& engine, int width, int height, RenderStats& stats);
  /// Lines of text on a dark translucent panel at the top-left corner.
  void RenderOverlay(const std::vector<std::string>& lines, int width, int height, RenderStats& stats);
  /// A toast: one line on a dark strip, centred a little below the middle of the window.
  void RenderToast(const std::string& text, int width, int height, RenderStats& stats);

  /// The CPU side of the font (layout and measuring).
  const FontAtlas& font() const { return font_; }

 private:
  /// One vertex: screen position, atlas or texture coordinate, colour, and the shape the fragment shader
  /// cuts out (point relative to the shape's centre, its half size, corner radius, kind, radial fill).
  struct Vertex {
    float x, y;
    float u, v;
    std::uint8_t rgba[4];
    float localX, localY;
    float halfX, halfY;
    float radius, shape, fill;
  };
  /// A run of quads drawn with one texture.
  struct Batch {
    unsigned texture;
    int firstQuad, quadCount;
  };
  /// A raw image's texture on the GPU, kept while it is drawn.
  struct CachedTexture {
    std::weak_ptr<engine::Texture> source;
    unsigned id = 0;
    std::uint64_t version = 0;
    std::uint64_t lastFrame = 0;
  };
  /// A quad's corners on the screen: bottom-left, top-left, top-right, bottom-right.
  struct Corners {
    engine::Vec2 p[4];
  };

  void Begin();
  void Flush(int width, int height, RenderStats& stats);
  /// A quad over `corners` (any parallelogram). uv per corner in the same order; shape 0 samples the texture,
  /// 1 is a rounded rectangle, 2 an ellipse; fill < 1 cuts a clockwise pie from the top.
  /// `local` is each corner relative to the shape's centre (pixels), `half` the shape's half size.
  void PushQuad(const Corners& corners, const engine::Vec2 uv[4], const engine::Vec2 local[4], engine::Vec2 half,
                const engine::Color colors[4], unsigned texture, float shape, float radius, float fill);
  void PushSolid(const Corners& corners, engine::Color color);
  /// Lays text out in a frame whose origin is `origin` and whose unit axes are `ex`, `ey` (screen pixels).
  void PushText(const std::string& text, const TextStyle& style, engine::Vec2 origin, engine::Vec2 ex, engine::Vec2 ey,
                engine::Color color);

  void DrawImage(const engine::Image& image, const Corners& corners, float scaleFactor, engine::Color color);
  void DrawRawImage(const engine::RawImage& raw, const Corners& corners, engine::Color color);
  void DrawText(const engine::Text& text, const Corners& corners, engine::Vec2 sizeLayout, float scaleFactor,
                engine::Color color);
  unsigned TextureFor(const std::shared_ptr<engine::Texture>& texture);
  void DropUnusedTextures();

  FontAtlas font_;
  bool ready_ = false;
  GlProgram program_;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, fontTexture_ = 0;
  int projectionLocation_ = -1;
  std::size_t vboBytes_ = 0, indexQuads_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<std::uint32_t> indices_;
  TextLayout layout_;
  std::string joined_;
  std::vector<engine::TextMesh*> textMeshes_;
  std::unordered_map<const engine::Texture*, CachedTexture> textures_;
  std::uint64_t frame_ = 0;
};

}  // namespace desktop
