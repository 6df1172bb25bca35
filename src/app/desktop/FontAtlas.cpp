/*
 * Rasterises a font once into a single coverage texture and lays out text as textured quads from
 * it. Load draws the glyphs with FreeType, packs them and stores their measures as fractions of
 * the em, so Layout can scale the same glyphs to whatever size a style asks for. Layout decodes
 * the UTF-8, splits it into lines, then places the lines in the style's box and emits the quads. A
 * character without a glyph falls back to the font's missing-glyph box, which is why Load
 * rasterises that one first and fails without it.
 */
#include "app/desktop/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace desktop {
namespace {

// Texels between glyphs: enough that the smaller mipmap levels do not bleed one glyph into the next.
constexpr int kPadding = 6;
// Texels of the quad around a glyph's bitmap, so linear filtering fades its edge out instead of cutting it.
constexpr int kMargin = 1;
constexpr int kAtlasWidth = 2048;
// Side of a fully covered square in the atlas, so solid shapes can be drawn from the same texture
// as text.
constexpr int kWhiteSize = 8;

/// Frees the FreeType library and face however Load returns.
struct FreeTypeSession {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~FreeTypeSession() {
    // The face belongs to the library, so it has to be released first.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

/// A rasterised glyph before it is packed.
struct Raster {
  char32_t codepoint;
  bool missing;  // the font's missing-glyph box
  // In pixels at the raster size; left and top lead from the pen on the baseline to the bitmap's
  // upper left corner, top counted upwards.
  int width, height, left, top;
  float advance;
  // One byte per pixel, rows packed without gaps, from the top down.
  std::vector<std::uint8_t> coverage;
  int x = 0, y = 0;  // place in the atlas
};

/// The characters the atlas holds: what the game's texts use, Latin-1 at least.
std::vector<char32_t> WantedCodepoints() {
  std::vector<char32_t> wanted;
  for (char32_t c = 0x20; c <= 0x7E; ++c) wanted.push_back(c);
  for (char32_t c = 0xA0; c <= 0x17F; ++c) wanted.push_back(c);
  for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122, 0x2190,
                     0x2191, 0x2192, 0x2193, 0x2605, 0x2606, 0x2713, 0x2715, 0x25B6, 0x25C0, 0xFFFD})
    wanted.push_back(c);
  return wanted;
}

// Copies the bitmap out because FreeType reuses the face's glyph slot on the next load.
bool RasteriseGlyph(FT_Face face, FT_UInt index, Raster& out) {
  // Hinting would fit the outline to the pixel grid of the raster size, while these glyphs are
  // drawn at other sizes too.
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) return false;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  // FreeType gives the advance in 1/64 pixel, so 1600 means 25 pixels.
  out.advance = static_cast<float>(slot->advance.x) / 64.0f;
  out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  for (int row = 0; row < out.height; ++row) {
    // Rows in the bitmap are pitch bytes apart, which can be more than the width, so each is
    // copied on its own.
    const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    std::copy(src, src + out.width, out.coverage.begin() + static_cast<std::ptrdiff_t>(row) * out.width);
  }
  return true;
}

}  // namespace

// Glyphs and pixels are dropped before anything can fail, so a failed load does not leave the
// previous font's glyphs in use.
bool FontAtlas::Load(const std::filesystem::path& fontFile, std::string& error) {
  glyphs_.clear();
  pixels_.clear();
  FreeTypeSession ft;
  if (FT_Init_FreeType(&ft.library) != 0) {
    error = "FreeType could not start";
    return false;
  }
  if (fontFile.empty() || !std::filesystem::is_regular_file(fontFile)) {
    error = "font file not found: '" + fontFile.string() + "'";
    return false;
  }
  if (FT_New_Face(ft.library, fontFile.string().c_str(), 0, &ft.face) != 0) {
    error = "not a font FreeType can read: '" + fontFile.string() + "'";
    return false;
  }
  if (FT_Set_Pixel_Sizes(ft.face, 0, kRasterSize) != 0) {
    error = "the font has no size " + std::to_string(kRasterSize) + ": '" + fontFile.string() + "'";
    return false;
  }
  const float em = static_cast<float>(kRasterSize);
  // These are in 1/64 pixel too, and FreeType's descender is negative below the baseline, hence
  // the sign change. At a raster size of 50, an ascender of 2560 is 40 pixels, or 0.8 em.
  const FT_Size_Metrics& metrics = ft.face->size->metrics;
  ascent_ = static_cast<float>(metrics.ascender) / 64.0f / em;
  descent_ = -static_cast<float>(metrics.descender) / 64.0f / em;
  // Never less than ascent plus descent, so the line boxes of neighbouring lines do not overlap.
  lineHeight_ = std::max(static_cast<float>(metrics.height) / 64.0f / em, ascent_ + descent_);

  std::vector<Raster> rasters;
  Raster missing{0, true, 0, 0, 0, 0, 0, {}};
  if (!RasteriseGlyph(ft.face, 0, missing)) {
    error = "the font's glyphs cannot be rasterised: '" + fontFile.string() + "'";
    return false;
  }
  rasters.push_back(std::move(missing));
  for (char32_t codepoint : WantedCodepoints()) {
    const FT_UInt index = FT_Get_Char_Index(ft.face, codepoint);
    // Index 0 is the missing glyph. Leaving the character out of the table lets Find return the
    // shared box and HasGlyph say no.
    if (index == 0) continue;
    Raster raster{codepoint, false, 0, 0, 0, 0, 0, {}};
    if (RasteriseGlyph(ft.face, index, raster)) rasters.push_back(std::move(raster));
  }

  // Shelf packing, tallest first so shelves waste little; the white block takes the first slot.
  std::vector<Raster*> order;
  // The order holds pointers into rasters, so that vector must not grow or move from here on.
  for (Raster& r : rasters) order.push_back(&r);
  std::stable_sort(order.begin(), order.end(), [](const Raster* a, const Raster* b) { return a->height > b->height; });
  // The first shelf starts right of the white block, at 6 + 8 + 6 = 20, and counts as at least 8
  // high so that the next shelf clears the block.
  int x = kPadding + kWhiteSize + kPadding, y = kPadding, shelf = kWhiteSize;
  for (Raster* r : order) {
    const int w = r->width + 2 * kMargin, h = r->height + 2 * kMargin;
    // Starts a new shelf when the glyph and its padding would pass the right edge: at x 2010 a box
    // 40 wide would need 2056 of 2048 texels.
    if (x + w + kPadding > kAtlasWidth) {
      x = kPadding;
      y += shelf + kPadding;
      shelf = 0;
    }
    r->x = x;
    r->y = y;
    x += w + kPadding;
    shelf = std::max(shelf, h);
  }
  atlasWidth_ = kAtlasWidth;
  // The height doubles until the last shelf and its padding fit, so a needed 366 becomes 512.
  atlasHeight_ = 64;
  while (atlasHeight_ < y + shelf + kPadding) atlasHeight_ *= 2;
  pixels_.assign(static_cast<std::size_t>(atlasWidth_) * atlasHeight_, 0);
  for (int row = 0; row < kWhiteSize; ++row)
    std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(kPadding + row) * atlasWidth_ + kPadding, kWhiteSize,
                std::uint8_t{255});
  // The middle of the block, four texels from its edges, so linear filtering there reads only full
  // coverage.
  whiteU_ = (kPadding + kWhiteSize * 0.5f) / static_cast<float>(atlasWidth_);
  whiteV_ = (kPadding + kWhiteSize * 0.5f) / static_cast<float>(atlasHeight_);

  const float aw = static_cast<float>(atlasWidth_), ah = static_cast<float>(atlasHeight_);
  for (const Raster& r : rasters) {
    // The bitmap goes one margin inside its packed box, leaving a ring of zero coverage around it.
    for (int row = 0; row < r.height; ++row)
      std::copy_n(r.coverage.begin() + static_cast<std::ptrdiff_t>(row) * r.width, r.width,
                  pixels_.begin() + static_cast<std::ptrdiff_t>(r.y + kMargin + row) * atlasWidth_ + r.x + kMargin);
    Glyph glyph;
    glyph.advance = r.advance / em;
    // The box includes the margin, so left moves out by one texel and top up by one: a bitmap 20
    // wide gets a quad of 22 and the ink stays in place. A blank glyph such as the space only gets
    // its advance.
    if (r.width > 0 && r.height > 0) {
      const int w = r.width + 2 * kMargin, h = r.height + 2 * kMargin;
      glyph.u0 = static_cast<float>(r.x) / aw;
      glyph.v0 = static_cast<float>(r.y) / ah;
      glyph.u1 = static_cast<float>(r.x + w) / aw;
      glyph.v1 = static_cast<float>(r.y + h) / ah;
      glyph.left = static_cast<float>(r.left - kMargin) / em;
      glyph.top = static_cast<float>(r.top + kMargin) / em;
      glyph.width = static_cast<float>(w) / em;
      glyph.height = static_cast<float>(h) / em;
    }
    if (r.missing)
      missing_ = glyph;
    else
      glyphs_[r.codepoint] = glyph;
  }
  // A font whose missing glyph is empty still has to move the pen, or unknown text would collapse.
  if (missing_.advance <= 0) missing_.advance = 0.5f;
  return true;
}

bool FontAtlas::HasGlyph(char32_t codepoint) const { return glyphs_.count(codepoint) != 0; }

// The reference points into the atlas and must not be kept across another Load.
const FontAtlas::Glyph& FontAtlas::Find(char32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  return it != glyphs_.end() ? it->second : missing_;
}

// Malformed input never fails the call; it decodes to replacement characters.
void FontAtlas::DecodeUtf8(std::string_view utf8, std::vector<char32_t>& out) {
  out.clear();
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t n = utf8.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char lead = s[i];
    // Number of continuation bytes the lead byte announces, or -1 for a byte that cannot start a
    // character.
    int extra = lead < 0x80             ? 0
                : (lead & 0xE0) == 0xC0 ? 1
                : (lead & 0xF0) == 0xE0 ? 2
                : (lead & 0xF8) == 0xF0 ? 3
                                        : -1;
    // Keeps the lead byte's payload bits; each continuation byte then adds six. E2 82 AC goes 0x2,
    // 0x82, 0x20AC, the euro sign.
    char32_t cp = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
    // A sequence cut off by the end of the text is refused before its bytes are read.
    bool ok = extra >= 0 && i + static_cast<std::size_t>(std::max(extra, 0)) < n;
    for (int k = 1; ok && k <= extra; ++k) {
      if ((s[i + k] & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Overlong forms and surrogates are malformed too.
    if (ok && ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
               (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
      ok = false;
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips only one byte, so a valid character after a broken lead survives: C3 41 gives a
      // replacement character and then A.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
}

// The output is cleared but reused, so repeated calls can keep its memory. The lines hold index
// ranges into out.codepoints, which must stay unchanged while they are used. Coordinates grow
// upwards.
void FontAtlas::Layout(std::string_view utf8, const TextStyle& style, TextLayout& out) const {
  out.quads.clear();
  out.lineWidths.clear();
  out.lines.clear();
  out.lineCount = 0;
  out.width = out.height = 0;
  DecodeUtf8(utf8, out.codepoints);
  const std::vector<char32_t>& cp = out.codepoints;
  // A size of zero or less counts as 0 and also turns wrapping off, which avoids dividing by it.
  const float size = style.size > 0 ? style.size : 0;
  // Everything below is measured for an em of 1, then scaled.
  const float wrap = style.wrapWidth > 0 && size > 0 ? style.wrapWidth / size : 0;
  const float spaceAdvance = Advance(U' ');
  auto isSpace = [](char32_t c) { return c == U' ' || c == U'\t'; };

  std::size_t paragraph = 0;
  // The test includes the end, so empty text still makes one line and a final newline adds an
  // empty one.
  while (paragraph <= cp.size()) {
    std::size_t end = paragraph;
    while (end < cp.size() && cp[end] != U'\n') ++end;
    std::size_t lineStart = paragraph, contentEnd = paragraph, i = paragraph;
    float contentWidth = 0;
    while (i < end) {
      float spaceWidth = 0;
      while (i < end && isSpace(cp[i])) {
        spaceWidth += spaceAdvance;
        ++i;
      }
      const std::size_t wordStart = i;
      float wordWidth = 0;
      while (i < end && !isSpace(cp[i])) wordWidth += cp[i] == U'\r' ? 0 : Advance(cp[i++]);
      if (i == wordStart) break;  // only spaces left: they do not count towards the width
      // Breaks before a word that does not fit and drops the spaces between: with a limit of 10,
      // content of 6, a space of 0.5 and a word of 4 make 10.5, so the word starts the next line.
      if (wrap > 0 && contentEnd > lineStart && contentWidth + spaceWidth + wordWidth > wrap) {
        out.lines.push_back({lineStart, contentEnd, contentWidth});
        lineStart = wordStart;
        contentWidth = spaceWidth = 0;
      }
      if (wrap > 0 && contentEnd == lineStart && spaceWidth + wordWidth > wrap) {
        // A word wider than the whole line is broken between characters.
        contentWidth = spaceWidth;
        for (std::size_t k = wordStart; k < i; ++k) {
          const float advance = Advance(cp[k]);
          // The first test leaves at least one character on each line, even when that character
          // alone is wider than the limit.
          if (k > lineStart && contentWidth + advance > wrap) {
            out.lines.push_back({lineStart, k, contentWidth});
            lineStart = k;
            contentWidth = 0;
          }
          contentWidth += advance;
        }
        contentEnd = i;
        continue;
      }
      contentWidth += spaceWidth + wordWidth;
      contentEnd = i;
    }
    // Closes the paragraph with whatever is left, an empty line included. The range ends at the
    // last word, so trailing spaces do not shift centred or right-aligned text.
    out.lines.push_back({lineStart, contentEnd, contentWidth});
    paragraph = end + 1;
  }

  const int lineCount = static_cast<int>(out.lines.size());
  out.lineCount = lineCount;
  // Line height counts only between baselines: three lines with ascent 0.8, descent 0.2 and line
  // height 1.2 at size 10 take (1 + 2.4) * 10 = 34.
  const float blockHeight = (ascent_ + descent_ + static_cast<float>(lineCount - 1) * lineHeight_) * size;
  float widest = 0;
  for (const TextLayout::Line& line : out.lines) {
    widest = std::max(widest, line.width * size);
    out.lineWidths.push_back(line.width * size);
  }
  out.width = widest;
  out.height = blockHeight;

  const int a = static_cast<int>(style.alignment);
  // The alignment values run row by row from the top left, three to a row, so 5 is row 1, column
  // 2: middle right.
  const int row = a / 3, column = a % 3;
  const float boxTop = style.boxY + style.boxHeight;
  // The upper edge of the text block. Centred, a block of 34 in a box of 100 starts at 67 and ends
  // at 33; one taller than the box sticks out equally at both ends.
  const float top = row == 0   ? boxTop
                    : row == 1 ? style.boxY + (style.boxHeight + blockHeight) * 0.5f
                               : style.boxY + blockHeight;
  for (int li = 0; li < lineCount; ++li) {
    const TextLayout::Line& line = out.lines[static_cast<std::size_t>(li)];
    const float lineWidth = line.width * size;
    float pen = column == 0   ? style.boxX
                : column == 1 ? style.boxX + (style.boxWidth - lineWidth) * 0.5f
                              : style.boxX + style.boxWidth - lineWidth;
    const float baseline = top - ascent_ * size - static_cast<float>(li) * lineHeight_ * size;
    for (std::size_t k = line.begin; k < line.end; ++k) {
      const char32_t c = cp[k];
      if (c == U'\r') continue;
      // A tab is drawn and measured as a single space, matching the widths used for wrapping.
      const Glyph& g = isSpace(c) ? Find(U' ') : Find(c);
      if (g.width > 0) {
        const float x0 = pen + g.left * size, y1 = baseline + g.top * size;
        // The quad's lower edge takes v1 and its upper edge v0, because atlas rows run downwards
        // while y runs upwards.
        out.quads.push_back({x0, y1 - g.height * size, x0 + g.width * size, y1, g.u0, g.v1, g.u1, g.v0});
      }
      // Moves for blank glyphs too, which add no quad but still take up their width.
      pen += g.advance * size;
    }
  }
}

}  // namespace desktop
