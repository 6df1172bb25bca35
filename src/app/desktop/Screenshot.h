#pragma once
// Screenshots: the window's pixels to a PNG file, and back for the smoke checks.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace desktop {

/// An RGBA8 picture, rows from top to bottom.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

/// Reads the current framebuffer (needs a GL context) into a picture, turned top-down.
Picture ReadFramebuffer(int width, int height);

/// Writes the picture as PNG; false with a one-line reason.
bool SavePng(const std::filesystem::path& file, const Picture& picture, std::string& error);
/// Reads a PNG as RGBA8; false with a one-line reason, also for a picture wider or taller than `maxSide`.
bool LoadPng(const std::filesystem::path& file, Picture& picture, std::string& error, int maxSide = 16384);

}  // namespace desktop
