#pragma once
// Aiming: the view narrows by the magnification of the gun in hand, the look slows by as much, and a gun with a
// scope is looked through it (the overlay shows and the gun model is put away).
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Camera;
class MeshRenderer;
}  // namespace engine

namespace fps {

class FPSLook;
class Weapon;
class WeaponSet;

/// On the player. Aiming ends by itself when the gun in hand changes, reloads or goes, and when the look is
/// switched off (a death, the car).
class GunScope : public engine::Component {
  HG_COMPONENT(GunScope)
  HG_FIELDS

  engine::Ref<WeaponSet> weapons;
  engine::Ref<FPSLook> look;
  engine::Ref<engine::Camera> camera;
  /// Shown while a scoped gun aims.
  engine::Ref<engine::GameObject> overlay;

  // What aiming does now.
  bool aiming = false;
  /// The magnification in use; 1 when not aiming.
  float zoom = 1;
  bool scoped = false;

  /// Starts aiming with the gun in hand at its smallest magnification; false with no gun that can aim.
  bool StartAim();
  void StopAim();
  void ToggleAim();
  /// One step up (or down, `steps` < 0) the gun's magnifications while aiming, stopping at either end.
  void StepZoom(int steps);

  /// The vertical field of view that magnifies a view of `fieldOfView` degrees `zoom` times.
  static float ZoomedFieldOfView(float fieldOfView, float zoom);

  void Update() override;
  void OnDisable() override;

 private:
  // The operation table takes members that return nothing.
  void StartAimOp() { StartAim(); }
  void ZoomIn() { StepZoom(1); }
  void ZoomOut() { StepZoom(-1); }
  void Apply();
  Weapon* Gun() const;

  engine::Ref<Weapon> aimedWith_;
  std::vector<engine::Ref<engine::MeshRenderer>> hidden_;
  int step_ = 0;
  float baseFieldOfView_ = 60;
  float baseSensitivity_ = 2;
};

}  // namespace fps
