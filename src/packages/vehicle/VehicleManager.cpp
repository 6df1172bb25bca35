/*
 * Keeps a list of cars in each manager and a process-wide list of enabled managers, which Find
 * searches by engine. OnEnable adds the manager to that list and catches up on cars already
 * enabled; OnDisable takes it out again. Both lists hold references that can go empty, so readers
 * skip dead entries and writers sweep them out.
 */
#include "packages/vehicle/VehicleManager.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "packages/vehicle/CarController.h"

namespace vehicle {

namespace {

/// Enabled managers of every engine in the process; Find picks the one of the asking engine. Cars ask each fixed
/// step, so this spares them a walk over the scene.
std::vector<engine::Ref<VehicleManager>>& EnabledManagers() {
  static std::vector<engine::Ref<VehicleManager>> managers;
  return managers;
}

void Prune(std::vector<engine::Ref<VehicleManager>>& managers) {
  std::erase_if(managers, [](const engine::Ref<VehicleManager>& m) { return !m; });
}

}  // namespace

const engine::OpTable& VehicleManager::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<VehicleManager>({
      {"ClearActivePlayerVehicle", &VehicleManager::ClearActivePlayerVehicle},
  });
  return table;
}

VehicleManager* VehicleManager::Find(engine::Engine& engine) {
  // The first match wins, so with two managers enabled in one engine the earlier one answers until
  // it is disabled.
  for (const auto& ref : EnabledManagers())
    if (VehicleManager* manager = ref.Get(); manager && &manager->engine() == &engine) return manager;
  return nullptr;
}

void VehicleManager::SetActivePlayerVehicle(CarController* car) {
  // A refused car leaves the current active vehicle as it was.
  if (car && &car->engine() != &engine()) {
    engine().log().Error("VehicleManager: the car '" + car->gameObject().Path() + "' belongs to another engine");
    return;
  }
  activePlayerVehicle.Reset(car);
  // Makes sure the active car is also in cars(), even if it had not registered itself.
  if (car) Register(*car);
}

std::vector<CarController*> VehicleManager::cars() const {
  std::vector<CarController*> live;
  for (const auto& ref : cars_)
    if (CarController* car = ref.Get()) live.push_back(car);
  return live;
}

void VehicleManager::Register(CarController& car) {
  std::erase_if(cars_, [](const engine::Ref<CarController>& c) { return !c; });
  if (std::none_of(cars_.begin(), cars_.end(), [&](const auto& c) { return c.Get() == &car; })) cars_.emplace_back(car);
}

void VehicleManager::Unregister(CarController& car) {
  std::erase_if(cars_, [&](const engine::Ref<CarController>& c) { return !c || c.Get() == &car; });
}

void VehicleManager::OnEnable() {
  auto& managers = EnabledManagers();
  Prune(managers);
  // The check comes before this manager joins the list; an ignored one still joins, and Find
  // reaches it once the earlier one leaves.
  if (VehicleManager* other = Find(engine()); other && other != this)
    engine().log().Error("VehicleManager on '" + gameObject().Path() + "': '" + other->gameObject().Path() +
                         "' already manages the cars; this one is ignored while that one is enabled");
  managers.emplace_back(*this);
  // Cars enabled before this manager could not register yet.
  for (CarController* car : engine().FindObjectsOfType<CarController>())
    if (car->IsActiveAndEnabled()) Register(*car);
}

void VehicleManager::OnDisable() {
  auto& managers = EnabledManagers();
  std::erase_if(managers, [this](const engine::Ref<VehicleManager>& m) { return !m || m.Get() == this; });
}

}  // namespace vehicle
