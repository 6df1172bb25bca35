#pragma once
// Banner pictures from bytes: PNG, JPEG and the other formats stb_image reads, checked before they reach
// a texture. Safe to call from any thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width x height x 4, rows top to bottom
  std::string error;               // empty on success
  bool ok() const { return error.empty(); }
};

/// The largest side a banner may have; anything bigger is refused rather than decoded.
inline constexpr int kMaxImageSide = 2048;

/// Decodes `bytes` to RGBA8; an error (and no pixels) for an unknown format, a broken file or a side over
/// `kMaxImageSide`.
DecodedImage DecodeImage(std::string_view bytes);

}  // namespace platform
