#pragma once
// Game time and real time, as the frame function advances them.

namespace engine {

/// The clocks of the frame loop. Game time is real time x time scale, capped per frame.
struct Time {
  static constexpr double kMaximumDeltaTime = 1.0 / 3.0;
  static constexpr double kFixedDeltaTime = 1.0 / 50.0;

  double timeScale = 1.0;
  double deltaTime = 0;          // game-time step of this frame
  double unscaledDeltaTime = 0;  // real-time step of this frame
  double time = 0;               // game time since start
  double unscaledTime = 0;       // real time since start
  double fixedDeltaTime = kFixedDeltaTime;
  long long frameCount = 0;
  /// False: a head shot's chance of slow motion never fires (scripts switch it off so that waits
  /// after a head shot take the time they ask for).
  bool slowMotionAllowed = true;
};

}  // namespace engine
