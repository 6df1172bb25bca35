/*
 * Draws the flat layer of a frame: the UI canvases, labels placed in the 3D world, a line overlay
 * and toasts. Each public render method turns its content into coloured quads in window pixels,
 * origin at the bottom left, and ends in Flush, which uploads and draws them. The quad list, the
 * batches and the text layout are members shared by these methods, so one must finish before the
 * next begins. Init has to succeed first; until then the render methods return without drawing.
 */
#include "app/desktop/UiRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "app/desktop/Gl.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"

namespace desktop {
namespace {

using engine::Color;
using engine::Vec2;

// In world units, measured from the eye; RenderWorldText compares squares, which saves a root per
// label.
constexpr float kWorldTextRange = 200.0f;
constexpr float kOverlayTextSize = 15.0f;

// The attribute locations must match the pointers set up in Init. aShape holds the position
// relative to the quad's centre and then the half size, both in pixels; aParams holds corner
// radius, shape kind and fill share, in that order.
const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec3 aParams;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec3 vParams;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vParams = aParams;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// Shapes are cut out by their distance in pixels, so edges stay smooth at any size without multisampling.
const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec3 vParams;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  // A slight bias keeps small text from going soft in the smaller mipmap levels.
  vec4 color = vColor * texture(uTexture, vUv, -0.4);
  vec2 p = vShape.xy;
  vec2 h = max(vShape.zw, vec2(0.0001));
  float kind = vParams.y;
  float cover = 1.0;
  if (kind > 0.5) {
    float d;
    if (kind < 1.5) {
      float r = min(vParams.x, min(h.x, h.y));
      vec2 q = abs(p) - h + vec2(r);
      d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    } else if (kind < 2.5) {
      d = (length(p / h) - 1.0) * min(h.x, h.y);
    } else {
      // A scope's mask: solid outside the round lens, clear within.
      d = (1.0 - length(p / h)) * min(h.x, h.y);
    }
    cover = clamp(0.5 - d / max(fwidth(d), 0.0001), 0.0, 1.0);
  }
  if (vParams.z < 0.9999) {
    float angle = atan(p.x, p.y);
    if (angle < 0.0) angle += 6.2831853;
    cover *= clamp((vParams.z * 6.2831853 - angle) * length(p) + 0.5, 0.0, 1.0);
  }
  float alpha = color.a * cover;
  if (alpha <= 0.0) discard;
  fragColor = vec4(color.rgb, alpha);
}
)";

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

std::uint8_t ToByte(float value) {
  if (!(value > 0)) return 0;
  if (value >= 1) return 255;
  return static_cast<std::uint8_t>(value * 255.0f + 0.5f);
}

/// Case-insensitive search for a lower-case word, without building a lowered copy every frame.
bool NameHas(const std::string& name, std::string_view word) {
  // Only the name's character is lowered, so `word` must already be lower case. The cast matters
  // because std::tower-style character functions are undefined for negative char values.
  auto same = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; };
  return std::search(name.begin(), name.end(), word.begin(), word.end(), same) != name.end();
}

}  // namespace

UiRenderer::UiRenderer() = default;

UiRenderer::~UiRenderer() {
  // Init creates its GL objects after its last failure return, and textures are cached only once
  // `ready_` is set, so there is nothing to delete when it is false. Otherwise the GL context must
  // still be current here.
  if (!ready_) return;
  for (auto& entry : textures_) glDeleteTextures(1, &entry.second.id);
  glDeleteTextures(1, &fontTexture_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteVertexArrays(1, &vao_);
}

// HG_FONT wins and is returned without checking that the file exists, so a wrong path is first met
// by the font loading in Init. An empty result means no candidate was found, which Init turns into
// its own message.
std::filesystem::path UiRenderer::FindFont() {
  if (const char* env = std::getenv("HG_FONT"); env && *env) return env;
  std::vector<std::filesystem::path> folders = {"/usr/share/fonts/truetype/dejavu",
                                                "/usr/share/fonts/TTF",
                                                "/usr/share/fonts/dejavu",
                                                "/usr/share/fonts/truetype",
                                                "/usr/share/fonts/dejavu-sans-fonts",
                                                "/usr/local/share/fonts",
                                                "/Library/Fonts"};
  if (const char* home = std::getenv("HOME"); home && *home) {
    folders.push_back(std::filesystem::path(home) / ".local/share/fonts");
    folders.push_back(std::filesystem::path(home) / ".fonts");
  }
  // The error_code overload makes a missing or unreadable folder count as "no font here" instead
  // of throwing.
  std::error_code ec;
  for (const auto& folder : folders) {
    const std::filesystem::path candidate = folder / "DejaVuSans.ttf";
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

bool UiRenderer::Init(const std::filesystem::path& fontFile, std::string& error) {
  if (fontFile.empty()) {
    error = "no UI font found: install fonts-dejavu-core or set HG_FONT to a .ttf file";
    return false;
  }
  if (!font_.Load(fontFile, error)) return false;

  if (!program_.Build("UI", "", kVertexShader, kFragmentShader, {}, error)) return false;
  projectionLocation_ = program_.Uniform("uProjection");
  program_.Use();
  glUniform1i(program_.Uniform("uTexture"), 0);

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The index buffer binding is recorded in the vertex array, so Flush reaches it by binding
  // `vao_` alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  // Each pointer call also records the vertex buffer bound at that moment. Flush may therefore
  // give `vbo_` new storage every frame without setting the attributes up again.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  // Normalised bytes: 0..255 arrives in the shader as 0..1, so a colour takes 4 bytes per vertex
  // instead of 16.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, rgba)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, localX)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, radius)));
  glBindVertexArray(0);

  // Coverage in one channel, read as white with that alpha, so text and plain quads share the shader.
  glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  // Atlas rows are one byte per pixel with no padding. Under GL's default alignment of 4, a width
  // that is not a multiple of 4 would be read skewed; the default is put back after the upload.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_.atlasWidth(), font_.atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
               font_.pixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenerateMipmap(GL_TEXTURE_2D);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
  vertices_.reserve(4 * 1024);
  ready_ = true;
  return true;
}

void UiRenderer::Begin() {
  vertices_.clear();
  batches_.clear();
}

// Appends one quad. Corners, `uv`, `local` and `colors` share one order: bottom left, top left,
// top right, bottom right. `shape` selects the cut made in the fragment shader: 0 none, 1 rounded
// box, 2 ellipse, 3 everything outside an ellipse. `half` and `radius` are in the units of
// `local`, and a `fill` of 1 skips the angular cut.
void UiRenderer::PushQuad(const Corners& corners, const Vec2 uv[4], const Vec2 local[4], Vec2 half,
                          const Color colors[4], unsigned texture, float shape, float radius, float fill) {
  // Only the latest batch may grow, because quads must be painted in the order they were pushed.
  // Two font quads, one picture and another font quad make three batches, starting at quads 0, 2
  // and 3.
  if (batches_.empty() || batches_.back().texture != texture)
    batches_.push_back({texture, static_cast<int>(vertices_.size() / 4), 0});
  ++batches_.back().quadCount;
  for (int i = 0; i < 4; ++i) {
    const Color& c = colors[i];
    vertices_.push_back({corners.p[i].x,
                         corners.p[i].y,
                         uv[i].x,
                         uv[i].y,
                         {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)},
                         local[i].x,
                         local[i].y,
                         half.x,
                         half.y,
                         radius,
                         shape,
                         fill});
  }
}

// Samples the atlas's white spot rather than a texture of its own, so a panel and the text on it
// go out in a single draw call.
void UiRenderer::PushSolid(const Corners& corners, Color color) {
  const Vec2 white{font_.whiteU(), font_.whiteV()};
  const Vec2 uv[4] = {white, white, white, white};
  const Vec2 local[4] = {};
  const Color colors[4] = {color, color, color, color};
  PushQuad(corners, uv, local, {1, 1}, colors, fontTexture_, 0, 0, 1);
}

// Lays the text out in its own units and carries each glyph corner to the screen as origin + ex *
// x + ey * y. With origin (100, 50), ex (2, 0) and ey (0, 2), the layout point (10, 5) lands on
// (120, 60). It overwrites `layout_`, so a caller that measured text must take its numbers before
// calling.
void UiRenderer::PushText(const std::string& text, const TextStyle& style, Vec2 origin, Vec2 ex, Vec2 ey, Color color) {
  if (text.empty() || !(style.size > 0.5f) || !(color.a > 0)) return;
  font_.Layout(text, style, layout_);
  const Color colors[4] = {color, color, color, color};
  const Vec2 local[4] = {};
  auto map = [&](float x, float y) { return Vec2{origin.x + ex.x * x + ey.x * y, origin.y + ex.y * x + ey.y * y}; };
  for (const GlyphQuad& q : layout_.quads) {
    const Corners corners{{map(q.x0, q.y0), map(q.x0, q.y1), map(q.x1, q.y1), map(q.x1, q.y0)}};
    const Vec2 uv[4] = {{q.u0, q.v0}, {q.u0, q.v1}, {q.u1, q.v1}, {q.u1, q.v0}};
    PushQuad(corners, uv, local, {1, 1}, colors, fontTexture_, 0, 0, 1);
  }
}

// Draws the collected quads and empties the lists on both paths, so nothing is carried into the
// next pass. With nothing to draw or no window area it leaves GL alone.
void UiRenderer::Flush(int width, int height, RenderStats& stats) {
  if (vertices_.empty() || width <= 0 || height <= 0) {
    Begin();
    return;
  }
  const std::size_t quads = vertices_.size() / 4;
  // The index pattern is the same for any content, so it is uploaded again only when the buffer is
  // too small. 2000 quads reserve room for 3000, and a later frame of 2500 reuses it.
  if (indexQuads_ < quads) {
    indexQuads_ = std::max<std::size_t>(quads + quads / 2, 1024);
    indices_.resize(indexQuads_ * 6);
    for (std::size_t q = 0; q < indexQuads_; ++q) {
      const auto base = static_cast<std::uint32_t>(q * 4);
      // Two triangles sharing the diagonal from corner 0 to corner 2: quad 2 starts at vertex 8
      // and gives 8, 9, 10 and 8, 10, 11.
      const std::uint32_t pattern[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
      std::copy(pattern, pattern + 6, indices_.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glBindVertexArray(vao_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                 indices_.data(), GL_STATIC_DRAW);
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const std::size_t bytes = vertices_.size() * sizeof(Vertex);
  // A fresh store each frame, so the driver need not wait for last frame's draws to finish with it.
  if (bytes > vboBytes_) vboBytes_ = std::max(bytes + bytes / 2, std::size_t{64 * 1024});
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());

  glViewport(0, 0, width, height);
  // Painting order alone decides what is on top, so depth plays no part, and culling is off
  // because a mirrored rectangle would otherwise vanish. Depth writes and blending are reset at
  // the end; depth testing and culling stay off, so a later 3D pass has to enable what it needs.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha gets its own factors so that an opaque target stays opaque: a half-transparent quad over
  // alpha 1 gives 0.5 + 0.5 = 1, where the colour factors would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  // Maps one unit to one pixel with y pointing up, the space in which all the corners are pushed.
  const Mat4 projection = Mat4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
  glUniformMatrix4fv(projectionLocation_, 1, GL_FALSE, projection.m);
  glActiveTexture(GL_TEXTURE0);
  for (const Batch& batch : batches_) {
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    // The last argument is a byte offset into the index buffer: a batch starting at quad 3 begins
    // at 3 * 6 * 4 = 72.
    glDrawElements(GL_TRIANGLES, batch.quadCount * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(batch.firstQuad) * 6 * sizeof(std::uint32_t)));
    stats.Count(static_cast<std::int64_t>(batch.quadCount) * 2);
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  Begin();
}

// Walks the graphics in draw order, tints each one and hands it to the method for its type; other
// kinds of graphic draw nothing. The frame number advances first, because TextureFor stamps the
// textures in use with it and the clean-up at the end compares against it.
void UiRenderer::RenderUi(engine::Engine& engine, int width, int height, RenderStats& stats) {
  if (!ready_) return;
  ++frame_;
  Begin();
  for (engine::Graphic* graphic : engine::Canvas::GraphicsInDrawOrder(engine)) {
    engine::RectTransform* rect = graphic->rectTransform();
    if (!rect) continue;
    Color color = graphic->color;
    // The state tint of a control comes from a Selectable next to the graphic; looking only at the graphic's
    // own object keeps this cheap.
    for (const auto& component : graphic->gameObject().components())
      if (auto* selectable = dynamic_cast<const engine::Selectable*>(component.get());
          selectable && selectable->tintedGraphic() == graphic) {
        color = Multiply(color, selectable->CurrentTint());
        break;
      }
    // Invisible graphics stop here, before any corner work; a NaN alpha is dropped too.
    if (!(color.a > 0.001f)) continue;
    engine::Vec3 world[4];
    rect->GetWorldCorners(world);
    const Corners corners{
        {{world[0].x, world[0].y}, {world[1].x, world[1].y}, {world[2].x, world[2].y}, {world[3].x, world[3].y}}};
    const engine::Canvas* canvas = rect->canvas();
    const float scaleFactor = canvas ? canvas->ScaleFactor() : 1.0f;
    if (auto* image = dynamic_cast<const engine::Image*>(graphic))
      DrawImage(*image, corners, scaleFactor, color);
    else if (auto* raw = dynamic_cast<const engine::RawImage*>(graphic))
      DrawRawImage(*raw, corners, color);
    else if (auto* text = dynamic_cast<const engine::Text*>(graphic))
      DrawText(*text, corners, rect->size(), scaleFactor, color);
  }
  Flush(width, height, stats);
  // Has to follow Flush, since the batches refer to textures by GL name until they are drawn.
  DropUnusedTextures();
}

// Turns an image into a single quad: squares it if asked, trims it to its fill amount, then picks
// shape and shading. Sizes come from the edge vectors between corners, so a rotated rectangle
// keeps its true width and height.
void UiRenderer::DrawImage(const engine::Image& image, const Corners& in, float scaleFactor, Color color) {
  Corners c = in;
  Vec2 ex{c.p[3].x - c.p[0].x, c.p[3].y - c.p[0].y}, ey{c.p[1].x - c.p[0].x, c.p[1].y - c.p[0].y};
  float w = Length(ex), h = Length(ey);
  if (w < 0.01f || h < 0.01f) return;
  const bool sprite = !image.sprite.empty();
  // A 200 x 100 rectangle becomes a 100 x 100 square around the same centre; the unit axes keep
  // its rotation.
  if (sprite && image.preserveAspect && std::abs(w - h) > 0.01f) {
    // The procedural sprites are square at heart: keep them square, centred in the rectangle.
    const float side = std::min(w, h);
    const Vec2 center{(c.p[0].x + c.p[2].x) * 0.5f, (c.p[0].y + c.p[2].y) * 0.5f};
    const Vec2 ux{ex.x / w * side * 0.5f, ex.y / w * side * 0.5f}, uy{ey.x / h * side * 0.5f, ey.y / h * side * 0.5f};
    c = Corners{{{center.x - ux.x - uy.x, center.y - ux.y - uy.y},
                 {center.x - ux.x + uy.x, center.y - ux.y + uy.y},
                 {center.x + ux.x + uy.x, center.y + ux.y + uy.y},
                 {center.x + ux.x - uy.x, center.y + ux.y - uy.y}}};
    ex = {ux.x * 2, ux.y * 2};
    ey = {uy.x * 2, uy.y * 2};
    w = h = side;
  }
  const Vec2 half{w * 0.5f, h * 0.5f};
  Vec2 local[4] = {{-half.x, -half.y}, {-half.x, half.y}, {half.x, half.y}, {half.x, -half.y}};
  float fill = 1;
  // Straight fills move corners and their `local` values together but leave `half` alone, so the
  // outline is still that of the full shape. At width 200 and amount 0.25 the right edge moves to
  // local x = -100 + 50 = -50, and the rounded corners on the left do not change.
  if (image.type == engine::Image::Type::Filled) {
    const float amount = image.fillAmount();
    if (amount <= 0) return;
    if (image.fillMethod == engine::Image::FillMethod::Horizontal) {
      c.p[2] = Lerp(c.p[1], c.p[2], amount);
      c.p[3] = Lerp(c.p[0], c.p[3], amount);
      local[2].x = local[3].x = -half.x + w * amount;
    } else if (image.fillMethod == engine::Image::FillMethod::Vertical) {
      c.p[1] = Lerp(c.p[0], c.p[1], amount);
      c.p[2] = Lerp(c.p[3], c.p[2], amount);
      local[1].y = local[2].y = -half.y + h * amount;
    } else {
      // Any other method is cut by angle in the shader, clockwise from the top: 0.25 leaves the
      // top right quarter.
      fill = amount;
    }
  }
  float shape = 0, radius = 0;
  Color colors[4] = {color, color, color, color};
  if (sprite) {
    const bool round =
        NameHas(image.sprite, "circle") || NameHas(image.sprite, "round") || NameHas(image.sprite, "dot");
    const bool lens = !round && NameHas(image.sprite, "scope");
    shape = lens ? 3.0f : round ? 2.0f : 1.0f;
    // The radius follows the shorter side up to a cap that scales with the canvas. At scale 1, a
    // 100 x 40 button gets 8.8 pixels and a 200 x 100 panel is held to 14 instead of 22.
    radius = round || lens ? 0 : std::min(std::min(w, h) * 0.22f, 14.0f * scaleFactor);
    // A light fall-off from top to bottom, so sprites read as buttons and panels rather than flat boxes.
    for (int i = 0; i < 4; ++i) {
      // Height is measured within the full rectangle, so a vertical fill reveals the gradient
      // rather than squeezing it: filled to half, its top edge has t = 0.5 and shade 0.92.
      const float t = (local[i].y + half.y) / h;
      const float shade = 0.84f + 0.16f * t;
      colors[i] = {color.r * shade, color.g * shade, color.b * shade, color.a};
    }
  }
  const Vec2 white{font_.whiteU(), font_.whiteV()};
  const Vec2 uv[4] = {white, white, white, white};
  PushQuad(c, uv, local, half, colors, fontTexture_, shape, radius, fill);
}

// Draws a texture, or the part of it that uvRect selects, as a plain quad. A missing or invalid
// texture draws nothing. With y = 0.25 and height 0.5, the bottom edge samples v = 0.75 and the
// top edge v = 0.25.
void UiRenderer::DrawRawImage(const engine::RawImage& raw, const Corners& corners, Color color) {
  if (!raw.texture || !raw.texture->valid()) return;
  const unsigned id = TextureFor(raw.texture);
  if (!id) return;
  const engine::Rect& r = raw.uvRect;
  // Texture rows run top to bottom, so the top of the rectangle samples v = 1 - (y + height).
  const Vec2 uv[4] = {
      {r.x, 1 - r.y}, {r.x, 1 - (r.y + r.height)}, {r.x + r.width, 1 - (r.y + r.height)}, {r.x + r.width, 1 - r.y}};
  const Vec2 local[4] = {};
  const Color colors[4] = {color, color, color, color};
  PushQuad(corners, uv, local, {1, 1}, colors, id, 0, 0, 1);
}

void UiRenderer::DrawText(const engine::Text& text, const Corners& c, Vec2 sizeLayout, float scaleFactor, Color color) {
  if (text.text.empty() || text.fontSize <= 0) return;
  // Laid out in the rectangle's own layout units, then carried onto the screen by its corners, so scaled and
  // rotated labels follow their rectangle.
  Vec2 ex{scaleFactor, 0}, ey{0, scaleFactor};
  // Each axis is the screen vector for one layout unit: a box 100 units wide that covers 300
  // pixels gives ex = (3, 0). A box with no extent on an axis would divide by zero, so that axis
  // keeps the canvas scale.
  if (sizeLayout.x > 0.001f) ex = {(c.p[3].x - c.p[0].x) / sizeLayout.x, (c.p[3].y - c.p[0].y) / sizeLayout.x};
  if (sizeLayout.y > 0.001f) ey = {(c.p[1].x - c.p[0].x) / sizeLayout.y, (c.p[1].y - c.p[0].y) / sizeLayout.y};
  TextStyle style;
  style.size = static_cast<float>(text.fontSize);
  style.alignment = text.alignment;
  style.boxWidth = std::max(sizeLayout.x, 0.0f);
  style.boxHeight = std::max(sizeLayout.y, 0.0f);
  style.wrapWidth = style.boxWidth;
  // PushText checks the size in layout units only; this tests it in pixels. A 12-unit font at
  // scale 0.04 is 0.48 pixels high and is skipped.
  if (!(Length(ex) * style.size > 0.5f)) return;
  PushText(text.text, style, c.p[0], ex, ey, color);
}

// Returns the GL texture for an engine texture, uploading when it is new or its `version` has
// changed. Code that edits the pixels must therefore change the version too, or the old picture
// stays on screen. The cache holds the source weakly and so does not keep it alive.
unsigned UiRenderer::TextureFor(const std::shared_ptr<engine::Texture>& texture) {
  CachedTexture& entry = textures_[texture.get()];
  entry.lastFrame = frame_;
  // The same address may come back for a new texture once the old one is gone: then upload again.
  const bool sameSource = !entry.source.expired() && entry.source.lock() == texture;
  if (entry.id && sameSource && entry.version == texture->version) return entry.id;
  // A changed texture keeps its GL name and only gets new contents.
  if (!entry.id) glGenTextures(1, &entry.id);
  entry.source = texture;
  entry.version = texture->version;
  glBindTexture(GL_TEXTURE_2D, entry.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture->pixels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return entry.id;
}

// Frees textures that the current RenderUi call did not stamp. One that is hidden for a single
// frame is uploaded again when it returns. Taking the iterator from erase keeps the loop valid
// after a removal.
void UiRenderer::DropUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.lastFrame != frame_) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// Draws TextMesh labels as flat text at their projected positions. Object rotation is ignored, so
// labels stay upright and face the viewer. They are drawn without a depth test in the order the
// objects are visited, so nearby geometry does not hide them. It needs the View of the same
// frame's world pass.
void UiRenderer::RenderWorldText(engine::Engine& engine, const View& view, int width, int height, RenderStats& stats) {
  if (!ready_ || !view.valid || width <= 0 || height <= 0) return;
  textMeshes_.clear();
  engine.ForEachObject([this](engine::GameObject& object) {
    if (object.destroying() || !object.activeInHierarchy()) return;
    for (const auto& component : object.components())
      if (auto* mesh = dynamic_cast<engine::TextMesh*>(component.get()); mesh && mesh->enabled())
        textMeshes_.push_back(mesh);
  });
  if (textMeshes_.empty()) return;
  Begin();
  // Pixels per world unit at a depth of 1, from the vertical field of view.
  const float pixelsAtUnitDepth = view.projection.at(1, 1) * static_cast<float>(height) * 0.5f;
  for (engine::TextMesh* mesh : textMeshes_) {
    if (mesh->text.empty() || !(mesh->color.a > 0.001f)) continue;
    const engine::Transform& transform = mesh->transform();
    const engine::Vec3 position = transform.position();
    const engine::Vec3 offset = position - view.eye;
    if (offset.x * offset.x + offset.y * offset.y + offset.z * offset.z > kWorldTextRange * kWorldTextRange) continue;
    float w = 0;
    const engine::Vec3 ndc = view.viewProjection.Project(position, w);
    if (w < 0.05f) continue;  // behind the eye, or on it
    // From -1..1 to pixels: in a window 1920 wide, ndc.x = 0 lands on 960 and 1 on 1920.
    const Vec2 screen{(ndc.x * 0.5f + 0.5f) * static_cast<float>(width),
                      (ndc.y * 0.5f + 0.5f) * static_cast<float>(height)};
    const float lineWorld = mesh->GlyphHeight() * std::abs(transform.lossyScale().y);
    // Dividing by w gives the perspective: twice as far away, half the size.
    const float em = lineWorld / font_.lineHeight() * pixelsAtUnitDepth / w;
    // Skips labels too small to read and those so close that they would swamp the view, above 4320
    // pixels in a window 1080 high. NaN fails the first test as well.
    if (!(em > 1.0f) || em > 4.0f * static_cast<float>(height)) continue;
    TextStyle style;
    style.size = em;
    style.alignment = mesh->anchor;
    style.boxX = screen.x;
    style.boxY = screen.y;
    PushText(mesh->text, style, {0, 0}, {1, 0}, {0, 1}, mesh->color);
  }
  Flush(width, height, stats);
}

// Joins the lines into one text and lays it out twice: here to size the panel, then again in
// PushText to draw it. The panel is pushed first so that the text lies on top.
void UiRenderer::RenderOverlay(const std::vector<std::string>& lines, int width, int height, RenderStats& stats) {
  if (!ready_ || lines.empty() || width <= 0 || height <= 0) return;
  Begin();
  joined_.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) joined_ += '\n';
    joined_ += lines[i];
  }
  const float margin = 8, padding = 8;
  TextStyle style;
  style.size = kOverlayTextSize;
  style.alignment = engine::TextAlignment::UpperLeft;
  font_.Layout(joined_, style, layout_);
  const float panelWidth = layout_.width + 2 * padding, panelHeight = layout_.height + 2 * padding;
  // The bottom-left corner: the HUD keeps its health bar and minimap at the top left, its controls on the
  // right, and leaves this corner free.
  const float top = margin + panelHeight;
  // `top` counts up from the window's bottom edge: text 60 high makes a panel of 76 from y = 8 to
  // y = 84.
  PushSolid(Corners{{{margin, top - panelHeight},
                     {margin, top},
                     {margin + panelWidth, top},
                     {margin + panelWidth, top - panelHeight}}},
            {0.02f, 0.03f, 0.05f, 0.68f});
  style.boxX = margin + padding;
  style.boxY = top - padding;
  PushText(joined_, style, {0, 0}, {1, 0}, {0, 1}, {0.92f, 0.96f, 0.9f, 1});
  Flush(width, height, stats);
}

// Shows one message on a centred panel sized to its text. How long it stays is up to the caller,
// as nothing is remembered between frames.
void UiRenderer::RenderToast(const std::string& text, int width, int height, RenderStats& stats) {
  if (!ready_ || text.empty() || width <= 0 || height <= 0) return;
  Begin();
  TextStyle style;
  // Grows with the window but never drops below 16: 1080 rows give 36, while 400 would give 13.3
  // and get 16. The padding is derived from it and keeps its proportions.
  style.size = std::max(16.0f, static_cast<float>(height) / 30.0f);
  style.alignment = engine::TextAlignment::UpperLeft;
  font_.Layout(text, style, layout_);
  const float paddingX = style.size, paddingY = style.size * 0.5f;
  const float panelWidth = layout_.width + 2 * paddingX, panelHeight = layout_.height + 2 * paddingY;
  const float left = (static_cast<float>(width) - panelWidth) / 2;
  // Below the middle, where a phone shows its toasts, and above the menu's and HUD's bottom rows.
  const float top = static_cast<float>(height) * 0.36f;
  PushSolid(Corners{{{left, top - panelHeight}, {left, top}, {left + panelWidth, top}, {left + panelWidth, top - panelHeight}}},
            {0.05f, 0.05f, 0.06f, 0.82f});
  style.boxX = left + paddingX;
  style.boxY = top - paddingY;
  PushText(text, style, {0, 0}, {1, 0}, {0, 1}, {0.97f, 0.97f, 0.95f, 1});
  Flush(width, height, stats);
}

}  // namespace desktop
