/*
 * Turns encoded picture bytes into RGBA pixels by calling stb_image twice, once for the header and
 * once for the pixels. A failure at either step or in the size checks returns an image with only
 * error set.
 */
#include "platform/image/ImageDecode.h"

#include <stb_image.h>

#include <climits>

namespace platform {

DecodedImage DecodeImage(std::string_view bytes) {
  DecodedImage out;
  // stb_image takes the length as an int, so more than INT_MAX bytes cannot be passed on.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    out.error = "empty or oversized image";
    return out;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  // The header first: a picture too large is refused before its pixels take any memory.
  if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
    out.error = std::string("not an image: ") + stbi_failure_reason();
    return out;
  }
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
    out.error = "image " + std::to_string(width) + "x" + std::to_string(height) + " is over " +
                std::to_string(kMaxImageSide) + "x" + std::to_string(kMaxImageSide);
    return out;
  }
  stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
  if (!pixels) {
    out.error = std::string("broken image: ") + stbi_failure_reason();
    return out;
  }
  out.width = width;
  out.height = height;
  // At most 2048 x 2048 x 4 = 16777216 bytes, copied because the buffer belongs to stb_image and
  // is freed next.
  out.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  stbi_image_free(pixels);
  return out;
}

}  // namespace platform
