/*
 * Decides when the enter control shows near a car, and switches the car's driver figure. Trigger
 * events set a flag, Update polls the distance, and both end in Refresh, which writes to the
 * shared button only when the combined answer flips. SitInAndOut works apart from this and acts
 * only when SitIn or SitOut is called.
 */
#include "game/core/CarSeat.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"

namespace game {

const engine::OpTable& SitinCar::StaticOperations() {
  static const engine::OpTable table;
  return table;
}

void SitinCar::Start() {
  isTrigger = false;
  shown_ = false;
}

void SitinCar::OnTriggerEnter(engine::Collider& other) {
  if (isTrigger || !other.gameObject().CompareTag("Player")) return;
  isTrigger = true;
  Refresh();
}

void SitinCar::OnTriggerExit(engine::Collider& other) {
  if (!isTrigger || !other.gameObject().CompareTag("Player")) return;
  isTrigger = false;
  Refresh();
}

void SitinCar::Update() { Refresh(); }

bool SitinCar::PlayerNear() const {
  const GameManager* gm = GameManager::instance.Get();
  const engine::GameObject* player = gm ? gm->playerInner.Get() : nullptr;
  if (!player || !player->activeInHierarchy() || halfSize.x <= 0 || halfSize.y <= 0) return false;
  // The player's place in the car's own axes, then the distance to the body's outline across the ground.
  const engine::Vec3 local = transform().InverseTransformPoint(player->transform().position());
  // Within the half extent an axis counts as 0. With halfSize (1, 2.5) and a player at local x 2,
  // z 3.5, dx and dz are both 1, so the distance is 1.41 and the default reach of 1.8 covers it;
  // at x 0, z 4.5 it is 2 and too far.
  const float dx = std::max(std::abs(local.x) - halfSize.x, 0.0f);
  const float dz = std::max(std::abs(local.z) - halfSize.y, 0.0f);
  return std::hypot(dx, dz) <= reach;
}

void SitinCar::Refresh() {
  const bool want = isTrigger || PlayerNear();
  if (want == shown_) return;  // the control is left alone unless this car's answer changes
  shown_ = want;
  if (auto* gm = GameManager::instance.Get(); gm && gm->sitInButton) gm->sitInButton->SetActive(want);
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
