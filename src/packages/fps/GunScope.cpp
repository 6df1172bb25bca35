#include "packages/fps/GunScope.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "packages/fps/FPSLook.h"
#include "packages/fps/Weapon.h"
#include "packages/fps/WeaponSet.h"

namespace fps {

const engine::OpTable& GunScope::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<GunScope>({
      {"StartAim", &GunScope::StartAimOp},
      {"StopAim", &GunScope::StopAim},
      {"ToggleAim", &GunScope::ToggleAim},
      {"ZoomIn", &GunScope::ZoomIn},
      {"ZoomOut", &GunScope::ZoomOut},
  });
  return table;
}

const engine::FieldTable& GunScope::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<GunScope>({
      {"aiming", &GunScope::aiming},
      {"zoom", &GunScope::zoom},
      {"scoped", &GunScope::scoped},
  });
  return table;
}

float GunScope::ZoomedFieldOfView(float fieldOfView, float magnification) {
  if (!(magnification > 1)) return fieldOfView;
  const float half = std::clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * engine::kDegToRad;
  return 2 * std::atan(std::tan(half) / magnification) * engine::kRadToDeg;
}

Weapon* GunScope::Gun() const {
  WeaponSet* set = weapons.Get();
  Weapon* gun = set ? set->CurrentWeapon() : nullptr;
  return gun && !gun->isGrenade && !gun->zoomSteps.empty() ? gun : nullptr;
}

bool GunScope::StartAim() {
  Weapon* gun = Gun();
  FPSLook* turner = look.Get();
  if (!gun || gun->reloading || (turner && !turner->IsActiveAndEnabled())) return false;
  if (!aiming) {
    // What the view and the look are without aiming, taken each time so changes made meanwhile are kept.
    if (engine::Camera* view = camera.Get()) baseFieldOfView_ = view->fieldOfView;
    if (turner) baseSensitivity_ = turner->sensitivity;
  }
  aiming = true;
  aimedWith_.Reset(gun);
  step_ = 0;
  Apply();
  return true;
}

void GunScope::StopAim() {
  if (!aiming) return;
  aiming = false;
  Apply();
  aimedWith_.Reset();
}

void GunScope::ToggleAim() {
  if (aiming)
    StopAim();
  else
    StartAim();
}

void GunScope::StepZoom(int steps) {
  Weapon* gun = aimedWith_.Get();
  if (!aiming || !gun) return;
  step_ = std::clamp(step_ + steps, 0, static_cast<int>(gun->zoomSteps.size()) - 1);
  Apply();
}

void GunScope::Update() {
  if (!aiming) return;
  Weapon* gun = Gun();
  FPSLook* turner = look.Get();
  if (!gun || gun != aimedWith_.Get() || gun->reloading || (turner && !turner->IsActiveAndEnabled())) StopAim();
}

void GunScope::OnDisable() { StopAim(); }

void GunScope::Apply() {
  Weapon* gun = aimedWith_.Get();
  zoom = aiming && gun ? std::max(1.0f, gun->zoomSteps[static_cast<std::size_t>(step_)]) : 1.0f;
  scoped = aiming && zoom >= Weapon::kScopeZoom;
  if (engine::Camera* view = camera.Get()) view->fieldOfView = ZoomedFieldOfView(baseFieldOfView_, zoom);
  // A view magnified n times turns n times as fast across the screen; the look slows to match.
  if (FPSLook* turner = look.Get()) turner->sensitivity = baseSensitivity_ / zoom;
  if (engine::GameObject* mask = overlay.Get(); mask && mask->activeSelf() != scoped) mask->SetActive(scoped);
  // Looking through a scope, the gun itself is out of the picture.
  if (scoped && hidden_.empty() && gun) {
    std::vector<engine::MeshRenderer*> parts;
    gun->gameObject().GetComponentsInChildren(parts, true);
    for (engine::MeshRenderer* part : parts)
      if (part->enabled()) {
        part->SetEnabled(false);
        hidden_.emplace_back(part);
      }
  } else if (!scoped) {
    // Only what was put away comes back (a muzzle flash stays as its own timer left it).
    for (const auto& part : hidden_)
      if (engine::MeshRenderer* shown = part.Get()) shown->SetEnabled(true);
    hidden_.clear();
  }
}

}  // namespace fps
