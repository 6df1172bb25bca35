#pragma once
// Feeds and pictures for the cross-promotion tests.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace promo_test {

/// A feed document with the given (slotid, adurl, imgurl) entries.
inline std::string Feed(const std::vector<std::vector<std::string>>& slots) {
  std::string text = "{\"slots\":[";
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (i) text += ",";
    text += "{\"slotid\":\"" + slots[i][0] + "\",\"adurl\":\"" + slots[i][1] + "\",\"imgurl\":\"" + slots[i][2] + "\"}";
  }
  return text + "]}";
}

/// An uncompressed 24-bit BMP of `width` x `height` filled with one colour: a picture stb reads.
inline std::string Bmp(int width, int height, std::uint8_t red = 200) {
  const int row = (width * 3 + 3) / 4 * 4;
  const int size = 54 + row * height;
  std::string out(static_cast<std::size_t>(size), '\0');
  const auto put32 = [&](int at, std::uint32_t v) {
    for (int b = 0; b < 4; ++b) out[static_cast<std::size_t>(at + b)] = static_cast<char>((v >> (8 * b)) & 0xff);
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<std::uint32_t>(size));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, static_cast<std::uint32_t>(height));
  out[26] = 1;
  out[28] = 24;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) out[static_cast<std::size_t>(54 + y * row + x * 3 + 2)] = static_cast<char>(red);
  return out;
}

}  // namespace promo_test
