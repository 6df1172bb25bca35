#pragma once
// Audio: the master listener volume and the back-end that plays sources.

namespace engine {

class AudioSystem {
 public:
  float listenerVolume = 1.0f;
};

}  // namespace engine
