#pragma once
// The UI font on the CPU side: glyphs rasterised once with FreeType into a byte atlas, and text laid out into
// positioned glyph quads. No GL here, so layout is testable without a window; the renderer uploads the atlas.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/TextAlignment.h"

namespace desktop {

/// One glyph on the screen: a rectangle (y up) and its part of the atlas, (u0, v0) at (x0, y0); v = 0 is the
/// atlas's first row.
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

/// Where and how to lay text out. The box is y up (x, y its bottom-left corner); the alignment places the
/// block in it. A box of size 0 puts the block's alignment point on (x, y).
struct TextStyle {
  float size = 16;  // em size in the box's units
  engine::TextAlignment alignment = engine::TextAlignment::UpperLeft;
  float boxX = 0, boxY = 0, boxWidth = 0, boxHeight = 0;
  /// Lines are wrapped at word gaps to stay within this width; 0 or less: no wrapping.
  float wrapWidth = 0;
};

/// The result of a layout. Kept by the caller and reused, so laying out text each frame allocates nothing
/// once the vectors have grown.
struct TextLayout {
  std::vector<GlyphQuad> quads;
  int lineCount = 0;
  /// Width of the widest line and height of the block, in the style's units.
  float width = 0, height = 0;
  /// Width of each line, for tests and alignment.
  std::vector<float> lineWidths;

  // Scratch space of the layout.
  std::vector<char32_t> codepoints;
  struct Line {
    std::size_t begin, end;
    float width;
  };
  std::vector<Line> lines;
};

/// Glyphs of one TrueType font, rasterised at a large size into one 8-bit coverage atlas, which the renderer
/// samples with linear filtering and mipmaps so text stays smooth from small labels to titles.
class FontAtlas {
 public:
  /// The pixel size glyphs are rasterised at: large, since the atlas is mostly scaled down.
  static constexpr int kRasterSize = 64;

  /// Loads the font and builds the atlas (printable ASCII, Latin-1, Latin Extended-A and a few symbols).
  /// False with a one-line message when the file is missing or not a font.
  bool Load(const std::filesystem::path& fontFile, std::string& error);
  bool loaded() const { return !pixels_.empty(); }

  int atlasWidth() const { return atlasWidth_; }
  int atlasHeight() const { return atlasHeight_; }
  /// Coverage, one byte per texel, rows from v = 0.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  /// The middle of a block of full coverage, for plain quads drawn with the text shader.
  float whiteU() const { return whiteU_; }
  float whiteV() const { return whiteV_; }

  /// Distance between baselines, ascent above the baseline and descent below it (positive), for an em of 1.
  float lineHeight() const { return lineHeight_; }
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }

  /// Whether the atlas holds that character (others are drawn as the font's missing-glyph box).
  bool HasGlyph(char32_t codepoint) const;

  /// Lays UTF-8 text out: lines split at '\n', wrapped to style.wrapWidth, each aligned in the box.
  void Layout(std::string_view utf8, const TextStyle& style, TextLayout& out) const;

  /// Decodes UTF-8; a malformed byte becomes U+FFFD.
  static void DecodeUtf8(std::string_view utf8, std::vector<char32_t>& out);

 private:
  /// A glyph in the atlas, metrics for an em of 1.
  struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float left = 0, top = 0, width = 0, height = 0;  // bitmap placement from the pen, y up
    float advance = 0;
  };
  const Glyph& Find(char32_t codepoint) const;
  float Advance(char32_t codepoint) const { return Find(codepoint).advance; }

  std::unordered_map<char32_t, Glyph> glyphs_;
  Glyph missing_;
  std::vector<std::uint8_t> pixels_;
  int atlasWidth_ = 0, atlasHeight_ = 0;
  float whiteU_ = 0, whiteV_ = 0;
  float lineHeight_ = 1.2f, ascent_ = 0.9f, descent_ = 0.3f;
};

}  // namespace desktop
