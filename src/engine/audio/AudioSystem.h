#pragma once
// Audio: the master listener volume and the back-end that plays sources.

namespace engine {

class AudioSystem {
 public:
  float listenerVolume = 1.0f;
  /// Advances playing sources after the render step (game and real time of the frame).
  void Update(double /*deltaTime*/, double /*unscaledDeltaTime*/) {}
};

}  // namespace engine
