/*
 * Takes in a pixel buffer only when it fits the given size, and raises the version when it does.
 */
#include "engine/ui/Texture.h"

namespace engine {

namespace {
std::size_t ByteCount(int width, int height) {
  // Widened before multiplying: 30000 x 30000 x 4 is 3.6 billion, too much for a 32-bit int.
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
}
}  // namespace

bool Texture::SetPixels(int newWidth, int newHeight, std::vector<std::uint8_t> rgba) {
  if (newWidth <= 0 || newHeight <= 0 || rgba.size() != ByteCount(newWidth, newHeight)) return false;
  width = newWidth;
  height = newHeight;
  pixels = std::move(rgba);
  ++version;
  return true;
}

bool Texture::valid() const { return width > 0 && height > 0 && pixels.size() == ByteCount(width, height); }

}  // namespace engine
