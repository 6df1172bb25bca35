#pragma once
// Developer tools of the desktop game: the frame-rate and device overlay (F3) and the free camera (F4).
#include <string>
#include <vector>

#include "app/desktop/RenderStats.h"
#include "engine/core/Math.h"

namespace engine {
class Engine;
}

namespace desktop {

struct FreeCamera;

/// Frame times over the last second or so, for the overlay and the --stats line.
class FrameMeter {
 public:
  void Add(double seconds, const RenderStats& stats);
  double framesPerSecond() const;
  double worstFrameMs() const;
  const RenderStats& last() const { return last_; }

 private:
  std::vector<double> times_;
  std::size_t next_ = 0;
  RenderStats last_;
};

/// The overlay's lines: frame rate, draw calls, triangles, window, quality, scene, objects, device facts.
std::vector<std::string> OverlayLines(engine::Engine& engine, const FrameMeter& meter, int width, int height,
                                      const std::string& glRenderer);

/// A camera that flies free of the game: mouse to turn, WASD to move, Shift to go faster, Q/E down/up.
class FreeFlight {
 public:
  /// Starts where the main camera is.
  void Begin(engine::Engine& engine);
  void Turn(float dxPixels, float dyPixels);
  void Move(float forward, float right, float up, bool fast, float seconds);
  FreeCamera camera() const;

  float degreesPerPixel = 0.15f;
  float speed = 12.0f;

 private:
  engine::Vec3 position_;
  float yaw_ = 0, pitch_ = 0;
};

}  // namespace desktop
