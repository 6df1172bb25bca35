#pragma once
// What a frame cost the GPU side: counted by the renderers, shown by the overlay and the benchmark.
#include <cstdint>

namespace desktop {

/// Draw calls and triangles submitted in one frame.
struct RenderStats {
  int drawCalls = 0;
  std::int64_t triangles = 0;

  void Count(std::int64_t trianglesInCall, int calls = 1) {
    drawCalls += calls;
    triangles += trianglesInCall;
  }
};

}  // namespace desktop
