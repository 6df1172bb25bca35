#pragma once
// The engine's sound: a looping hum whose loudness follows the throttle while the player drives.
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
}

namespace vehicle {

class CarController;

/// On a car's root, beside its CarController. Sets the volume of `source` (a looping clip) each frame: silent
/// unless the car is the active player vehicle with its engine running; then idleVolume at no throttle rising
/// to fullVolume at full throttle either way, eased so pedal taps do not click.
class EngineHum : public engine::Component {
  HG_COMPONENT(EngineHum)

  engine::Ref<engine::AudioSource> source;
  float idleVolume = 0.25f;
  float fullVolume = 0.9f;
  /// How quickly the volume follows, per second (0: at once).
  float response = 8;

  /// The volume the hum heads for now.
  float TargetVolume();

  void Update() override;

 private:
  CarController* Car();
  engine::Ref<CarController> car_;
};

}  // namespace vehicle
