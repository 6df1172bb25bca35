#pragma once
// A picture in memory (RGBA8) that raw images show, e.g. a downloaded banner.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Pixels in RGBA8, rows from top to bottom as image decoders hand them out. `version` goes up on
/// every change so the renderer knows when to upload again.
struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  std::uint64_t version = 0;

  /// Replaces the pixels; false (and nothing changes) when the buffer is not width x height x 4 bytes.
  bool SetPixels(int newWidth, int newHeight, std::vector<std::uint8_t> rgba);
  /// For code that edits `pixels` in place.
  void MarkChanged() { ++version; }
  /// True when the size is positive and the buffer matches it.
  bool valid() const;
};

}  // namespace engine
