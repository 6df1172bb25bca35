/*
 * Measures frames for the on-screen overlay and flies a camera that is independent of the game's
 * own. FrameMeter is fed once per frame and averages on request, and OverlayLines turns its
 * figures and the engine's state into text. FreeFlight keeps its own position and angles: Begin
 * copies the main camera's pose, Turn and Move change it, and camera() builds the view from it.
 */
#include "app/desktop/DevTools.h"

#include <algorithm>
#include <cstdio>

#include "app/desktop/WorldRenderer.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/services/Device.h"

namespace desktop {

// Fills up to 90 entries, then overwrites the oldest: next_ stays 0 until the 91st frame, which
// replaces entry 0. The order is lost to readers, which only sum or compare.
void FrameMeter::Add(double seconds, const RenderStats& stats) {
  constexpr std::size_t kWindow = 90;
  if (times_.size() < kWindow) {
    times_.push_back(seconds);
  } else {
    times_[next_] = seconds;
    next_ = (next_ + 1) % kWindow;
  }
  last_ = stats;
}

// Divides frames by total time instead of averaging rates, so slow frames weigh fully: 10 ms and
// 30 ms give 2 / 0.04 = 50. With no frames it gives 0.
double FrameMeter::framesPerSecond() const {
  double total = 0;
  for (double t : times_) total += t;
  return total > 0 ? static_cast<double>(times_.size()) / total : 0;
}

double FrameMeter::worstFrameMs() const {
  double worst = 0;
  for (double t : times_) worst = std::max(worst, t);
  return worst * 1000;
}

std::vector<std::string> OverlayLines(engine::Engine& engine, const FrameMeter& meter, int width, int height,
                                      const std::string& glRenderer) {
  std::vector<std::string> lines;
  // Shared by the formatted lines; snprintf cuts longer text, such as a long scene name, to fit.
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "%.1f fps  (worst %.1f ms)", meter.framesPerSecond(), meter.worstFrameMs());
  lines.emplace_back(buffer);
  std::snprintf(buffer, sizeof buffer, "%d draw calls, %lld triangles", meter.last().drawCalls,
                static_cast<long long>(meter.last().triangles));
  lines.emplace_back(buffer);
  const engine::Device& device = engine.device();
  const int level = device.quality.GetQualityLevel();
  std::snprintf(buffer, sizeof buffer, "%dx%d, quality %d (%s)", width, height, level,
                engine::QualitySettings::Names()[static_cast<std::size_t>(level)].c_str());
  lines.emplace_back(buffer);
  std::size_t objects = 0;
  engine.ForEachObject([&](engine::GameObject&) { ++objects; });
  std::snprintf(buffer, sizeof buffer, "scene %s, %zu objects, time scale %.2f", engine.activeSceneName().c_str(),
                objects, engine.time().timeScale);
  lines.emplace_back(buffer);
  std::snprintf(buffer, sizeof buffer, "%s, %d MB, %.0f dpi", device.deviceModel.c_str(), device.systemMemorySize,
                static_cast<double>(device.screen.dpi));
  lines.emplace_back(buffer);
  if (!glRenderer.empty()) lines.push_back(glRenderer);
  return lines;
}

// Without a main camera the previous pose is kept.
void FreeFlight::Begin(engine::Engine& engine) {
  if (engine::Camera* camera = engine::Camera::Main(engine)) {
    position_ = camera->transform().position();
    engine::Vec3 angles = camera->transform().eulerAngles();
    yaw_ = angles.y;
    // Euler angles may come as 0 to 360, so 350 becomes -10; otherwise the clamp in Turn would
    // throw a slight tilt to 89.
    pitch_ = angles.x > 180 ? angles.x - 360 : angles.x;
  }
}

void FreeFlight::Turn(float dxPixels, float dyPixels) {
  yaw_ += dxPixels * degreesPerPixel;
  // Stopping short of 90 degrees keeps the view from tipping over the vertical.
  pitch_ = std::clamp(pitch_ + dyPixels * degreesPerPixel, -89.0f, 89.0f);
}

void FreeFlight::Move(float forward, float right, float up, bool fast, float seconds) {
  const engine::Quat rotation = engine::Quat::Euler(pitch_, yaw_, 0);
  const float step = speed * (fast ? 4.0f : 1.0f) * seconds;
  // Forward and right follow the view, pitch included, while up is the world's up.
  position_ = position_ + rotation * engine::Vec3::Forward() * (forward * step) +
              rotation * engine::Vec3::Right() * (right * step) + engine::Vec3::Up() * (up * step);
}

FreeCamera FreeFlight::camera() const { return {position_, engine::Quat::Euler(pitch_, yaw_, 0)}; }

}  // namespace desktop
