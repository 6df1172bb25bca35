#pragma once
// The scene's register of cars and of the one the player drives.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {
class Engine;
}

namespace vehicle {

class CarController;

/// One per scene. Cars register themselves while enabled; the active player vehicle is the one that reads the
/// player's input (set by CarCamera::SetTarget or by the game).
class VehicleManager : public engine::Component {
  HG_COMPONENT(VehicleManager)

  /// The car the player drives; empty when on foot.
  engine::Ref<CarController> activePlayerVehicle;

  /// The enabled manager of the engine's scenes, or null.
  static VehicleManager* Find(engine::Engine& engine);

  /// Null clears it (the player left the car).
  void SetActivePlayerVehicle(CarController* car);
  void ClearActivePlayerVehicle() { SetActivePlayerVehicle(nullptr); }

  /// The registered cars that still live, in the order they registered.
  std::vector<CarController*> cars() const;
  /// Cars call these from OnEnable/OnDisable; registering twice keeps one entry.
  void Register(CarController& car);
  void Unregister(CarController& car);

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<engine::Ref<CarController>> cars_;
};

}  // namespace vehicle
