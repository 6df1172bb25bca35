/*
 * Moves pictures between the GL window, memory and PNG files. All three functions agree on one
 * layout, tightly packed RGBA8 with the top row first, so a saved screenshot can be loaded again
 * and compared byte for byte. Writing goes through libpng's row-by-row interface and reading
 * through its simplified one. Both report failure by returning false with the reason in `error`,
 * which they leave untouched on success.
 */
#include "app/desktop/Screenshot.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/desktop/Gl.h"

namespace desktop {

namespace {

// unique_ptr calls its deleter for non-null pointers only, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

Picture ReadFramebuffer(int width, int height) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
  // Framebuffer 0 is the window itself, whatever offscreen target was bound before; it stays bound
  // for reading afterwards.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  picture.rgba.resize(bottomUp.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  // GL hands over the bottom row first, so rows swap ends: with height 3, y = 0 takes source row 2
  // and y = 2 takes row 0.
  for (int y = 0; y < height; ++y) std::copy_n(&bottomUp[(height - 1 - y) * row], row, &picture.rgba[y * row]);
  // The window has no use for alpha; a screenshot is opaque.
  for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
  return picture;
}

bool SavePng(const std::filesystem::path& file, const Picture& picture, std::string& error) {
  // The size check keeps the row pointers taken in the write loop inside the pixel vector.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4) {
    error = "no picture to save";
    return false;
  }
  File out(std::fopen(file.c_str(), "wb"));
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory for the PNG writer";
    return false;
  }
  // libpng reports errors by jumping back here with a non-zero value, so a failure in a call below
  // ends in this branch.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "cannot encode " + file.string();
    return false;
  }
  png_init_io(png, out.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) png_write_row(png, picture.At(0, y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // stdio buffers the writes, so a full disk may show up only at this flush.
  if (std::fflush(out.get()) != 0) {
    error = "cannot finish writing " + file.string();
    return false;
  }
  return true;
}

bool LoadPng(const std::filesystem::path& file, Picture& picture, std::string& error, int maxSide) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) {
    error = "cannot read " + file.string() + ": " + image.message;
    return false;
  }
  // Checked from the header alone, before the resize below, so an oversized file costs no pixel
  // memory.
  if (image.width == 0 || image.height == 0 || image.width > static_cast<unsigned>(maxSide) ||
      image.height > static_cast<unsigned>(maxSide)) {
    error = file.string() + ": " + std::to_string(image.width) + "x" + std::to_string(image.height) +
            " is not a picture size this reads (1 to " + std::to_string(maxSide) + " a side)";
    png_image_free(&image);
    return false;
  }
  // Must be set before PNG_IMAGE_SIZE, which computes the byte count from it: 4 per pixel here.
  image.format = PNG_FORMAT_RGBA;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  // The picture already has its new size at this point, so on failure callers must go by the
  // return value.
  if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
    error = "cannot decode " + file.string() + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace desktop
