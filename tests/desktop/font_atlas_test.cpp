/*
 * Checks glyph lookup, text layout and font loading against a real font found on the machine. The
 * fixture's tests share one atlas, loaded on first use and then only read, and are skipped when no
 * font can be loaded. The layout tests pass a string and a TextStyle through Lay and judge the
 * TextLayout that comes back by its line counts, widths and glyph quads. In a layout y points up,
 * so a lower line has smaller y values. The load tests leave the shared atlas alone, so their
 * failures cannot disturb the others.
 */
#include "app/desktop/FontAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/desktop/UiRenderer.h"
#include "support/ScopedEnv.h"

namespace desktop {
namespace {

using engine::TextAlignment;

/// One atlas for the whole file: rasterising the font is the slow part.
const FontAtlas* SharedAtlas() {
  static FontAtlas atlas;
  static bool tried = false;
  // The flag is set before the attempt, so a failed load is not repeated for each test. Later
  // calls skip this block and get null again from the loaded() check.
  if (!tried) {
    tried = true;
    std::string error;
    const std::filesystem::path font = UiRenderer::FindFont();
    if (font.empty() || !atlas.Load(font, error)) return nullptr;
  }
  return atlas.loaded() ? &atlas : nullptr;
}

class FontAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    atlas = SharedAtlas();
    // A skip in SetUp keeps the test body from running, which is why the bodies use atlas without
    // a null check.
    if (!atlas) GTEST_SKIP() << "no UI font installed (fonts-dejavu-core)";
  }
  TextLayout Lay(std::string_view text, TextStyle style) const {
    TextLayout layout;
    atlas->Layout(text, style, layout);
    return layout;
  }
  const FontAtlas* atlas = nullptr;
};

TEST_F(FontAtlasTest, AtlasHoldsLatinOneAndAWhiteTexel) {
  for (char32_t c : {U'A', U'z', U'0', U'é', U'ß', U'ÿ', U'€'}) EXPECT_TRUE(atlas->HasGlyph(c)) << int(c);
  const int u = static_cast<int>(atlas->whiteU() * static_cast<float>(atlas->atlasWidth()));
  const int v = static_cast<int>(atlas->whiteV() * static_cast<float>(atlas->atlasHeight()));
  // The white coordinates are fractions of the atlas size, turned into a column and a row above.
  // Pixels are one byte each, stored row by row, so the index is row times width plus column.
  EXPECT_EQ(atlas->pixels()[static_cast<std::size_t>(v) * atlas->atlasWidth() + u], 255);
}

TEST_F(FontAtlasTest, WidthGrowsWithLengthAndSize) {
  TextStyle style;
  style.size = 20;
  float last = 0;
  for (const char* text : {"", "W", "Wo", "Wol", "Wolf", "Wolf!"}) {
    const TextLayout layout = Lay(text, style);
    EXPECT_GE(layout.width, last) << text;
    // The empty string is compared with the starting 0 and need not be wider; from the first
    // letter on, growth must be strict.
    if (*text) {
      EXPECT_GT(layout.width, last) << text;
    }
    last = layout.width;
  }
  style.size = 40;
  // After the loop last holds the width of the whole word at size 20, so size 40 must give twice
  // that.
  EXPECT_NEAR(Lay("Wolf!", style).width, 2 * last, 0.01f);
}

TEST_F(FontAtlasTest, NewlineAddsALineOfTheFontsLineHeight) {
  TextStyle style;
  style.size = 30;
  const TextLayout one = Lay("Deer", style);
  const TextLayout three = Lay("Deer\nBoar\n", style);
  EXPECT_EQ(one.lineCount, 1);
  EXPECT_EQ(three.lineCount, 3);
  // The line break at the end opens a third, empty line, so the block is two lines taller.
  // lineHeight is per unit of text size: a value of 1.2 would make the difference 2 * 1.2 * 30 =
  // 72.
  EXPECT_NEAR(three.height - one.height, 2 * atlas->lineHeight() * 30, 0.01f);
  // The second line's glyphs sit one line lower than the first's.
  const float firstTop = std::max(three.quads[0].y1, three.quads[1].y1);
  // The line break makes no quad, so the four letters of the first word are quads 0 to 3 and the
  // second word starts at 4. The higher of two tops picks the capital in both lines, which
  // compares like with like.
  const float secondTop = std::max(three.quads[4].y1, three.quads[5].y1);
  EXPECT_LT(secondTop, firstTop - 20);
}

TEST_F(FontAtlasTest, AlignmentPlacesTheBlockInTheBox) {
  struct Case {
    TextAlignment alignment;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 top, 1 middle, 2 bottom
  };
  const Case cases[] = {
      {TextAlignment::UpperLeft, 0, 0},  {TextAlignment::UpperCenter, 1, 0},  {TextAlignment::UpperRight, 2, 0},
      {TextAlignment::MiddleLeft, 0, 1}, {TextAlignment::MiddleCenter, 1, 1}, {TextAlignment::MiddleRight, 2, 1},
      {TextAlignment::LowerLeft, 0, 2},  {TextAlignment::LowerCenter, 1, 2},  {TextAlignment::LowerRight, 2, 2},
  };
  for (const Case& c : cases) {
    TextStyle style;
    style.size = 24;
    style.alignment = c.alignment;
    style.boxX = 100;
    style.boxY = 50;
    style.boxWidth = 400;
    style.boxHeight = 200;
    const TextLayout layout = Lay("HHHH", style);
    ASSERT_EQ(layout.quads.size(), 4u);
    const float left = layout.quads.front().x0, right = layout.quads.back().x1;
    const float bottom = layout.quads.front().y0, top = layout.quads.front().y1;
    const float centerX = (left + right) / 2, centerY = (bottom + top) / 2;
    // The box spans 100 to 500 in x, so its centre is 300. Text at the left or right is centred
    // half its own width in from that side. The tolerance of 4 leaves room for the blank margins
    // beside the glyphs.
    const float expectX = c.column == 0 ? 100 + (right - left) / 2 : c.column == 1 ? 300 : 500 - (right - left) / 2;
    EXPECT_NEAR(centerX, expectX, 4) << static_cast<int>(c.alignment);
    // The block is inside the box and hugs the side it is aligned to.
    EXPECT_GE(bottom, 50 - 1) << static_cast<int>(c.alignment);
    EXPECT_LE(top, 250 + 1) << static_cast<int>(c.alignment);
    if (c.row == 0) {
      // The top of the box is 50 + 200 = 250. The row checks allow some slack because a line is
      // taller than its capital letters.
      EXPECT_GT(top, 250 - 12);
    }
    if (c.row == 1) {
      EXPECT_NEAR(centerY, 150, 6);
    }
    if (c.row == 2) {
      EXPECT_LT(bottom, 50 + 12);
    }
  }
}

TEST_F(FontAtlasTest, WrapKeepsEveryLineWithinTheWidth) {
  TextStyle style;
  style.size = 18;
  style.wrapWidth = 150;
  style.boxWidth = 150;
  const std::string text = "The hunter waits by the river until the deer comes down to drink at dusk";
  const TextLayout wrapped = Lay(text, style);
  EXPECT_GT(wrapped.lineCount, 2);
  for (float width : wrapped.lineWidths) EXPECT_LE(width, 150.0f);
  // A glyph's drawn edge can reach slightly past its advance, so the quads get 3 units more than
  // the measured line widths.
  for (const GlyphQuad& q : wrapped.quads) EXPECT_LE(q.x1, 150.0f + 3);
  // Nothing is lost: the same glyphs as the unwrapped line, spaces at the breaks aside.
  style.wrapWidth = 0;
  EXPECT_EQ(Lay(text, style).lineCount, 1);
  EXPECT_EQ(Lay(text, style).quads.size(), wrapped.quads.size());
  // A word longer than the width is broken rather than left sticking out.
  style.wrapWidth = 60;
  // The loop reads a member of a temporary layout, which C++ keeps alive for the whole loop
  // because lineWidths is a data member.
  for (float width : Lay("Supercalifragilistic", style).lineWidths) EXPECT_LE(width, 60.0f);
}

TEST_F(FontAtlasTest, UnknownAndMalformedCharactersStillAdvance) {
  TextStyle style;
  style.size = 20;
  const float plain = Lay("ab", style).width;
  // A character the atlas lacks, then a byte that is not UTF-8.
  const TextLayout odd =
      Lay("a\xF0\x9F\xA6\x8C\xFF"
          "b",
          style);
  // The literal is in two pieces because b is a hex digit and would otherwise be read as part of
  // the last escape. The four-byte character and the stray byte must each add some width.
  EXPECT_GT(odd.width, plain + 5);
  EXPECT_EQ(odd.quads.size(), 4u);
  std::vector<char32_t> decoded;
  FontAtlas::DecodeUtf8("\xC3\xA9\xE2\x82\xAC\xC0\xAF", decoded);
  // C3 A9 decodes as (3 << 6) | 0x29 = 0xE9, and the next three bytes give the euro sign. C0 AF is
  // an overlong form of the slash, which UTF-8 forbids, so each of its bytes becomes a replacement
  // character.
  EXPECT_EQ(decoded, (std::vector<char32_t>{U'é', U'€', 0xFFFD, 0xFFFD}));
}

TEST(FontAtlasLoad, MissingOrBrokenFileIsAnError) {
  FontAtlas atlas;
  std::string error;
  EXPECT_FALSE(atlas.Load("/nonexistent/font.ttf", error));
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
  EXPECT_FALSE(atlas.loaded());
  const std::filesystem::path notFont = std::filesystem::temp_directory_path() / "hg_font_atlas_not_a_font.ttf";
  {
    std::FILE* f = std::fopen(notFont.string().c_str(), "wb");
    std::fputs("not a font", f);
    // Closing writes the buffered bytes out, so the load below meets a file that exists and fails
    // on its content.
    std::fclose(f);
  }
  // Without this the message of the first failure would satisfy the check on the second.
  error.clear();
  EXPECT_FALSE(atlas.Load(notFont, error));
  EXPECT_FALSE(error.empty());
  std::filesystem::remove(notFont);
}

TEST(FontAtlasLoad, HgFontOverridesTheInstalledFont) {
  test_support::ScopedEnv font("HG_FONT", "/opt/fonts/Custom.ttf");
  // The test does not create this file, so the override is expected back as given, whether or not
  // it exists.
  EXPECT_EQ(UiRenderer::FindFont(), std::filesystem::path("/opt/fonts/Custom.ttf"));
}

}  // namespace
}  // namespace desktop
