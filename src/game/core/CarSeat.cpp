#include "game/core/CarSeat.h"

#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"

namespace game {

const engine::OpTable& SitinCar::StaticOperations() {
  static const engine::OpTable table;
  return table;
}

void SitinCar::Start() { isTrigger = false; }

void SitinCar::OnTriggerEnter(engine::Collider& other) {
  if (isTrigger || !other.gameObject().CompareTag("Player")) return;
  if (auto* gm = GameManager::instance.Get(); gm && gm->sitInButton) gm->sitInButton->SetActive(true);
  isTrigger = true;
}

void SitinCar::OnTriggerExit(engine::Collider& other) {
  if (!isTrigger || !other.gameObject().CompareTag("Player")) return;
  if (auto* gm = GameManager::instance.Get(); gm && gm->sitInButton) gm->sitInButton->SetActive(false);
  isTrigger = false;
}

const engine::OpTable& SitInAndOut::StaticOperations() {
  static const engine::OpTable table =
      engine::MakeOps<SitInAndOut>({{"SitIn", &SitInAndOut::SitIn}, {"SitOut", &SitInAndOut::SitOut}});
  return table;
}

void SitInAndOut::SitIn() {
  if (driver) driver->SetActive(true);
}

void SitInAndOut::SitOut() {
  if (driver) driver->SetActive(false);
}

}  // namespace game
