#pragma once
// The player's own game component: the grenade count and control, the flashlight control of the
// carried gun, touch pick-up of weapons, and the routing of the player's death to the running mode.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Text;
}
namespace fps {
class FPSLook;
class WeaponSet;
class Weapon;
}  // namespace fps

namespace game {

class PlayerScript : public engine::Component {
  HG_COMPONENT(PlayerScript)
  HG_FIELDS

  static constexpr int kGrenadeSlot = 10;
  static engine::Ref<PlayerScript> instance;

  // Scene fields.
  engine::Ref<fps::FPSLook> lookIns;
  engine::Ref<fps::WeaponSet> weaponSetIns;
  engine::Ref<engine::GameObject> flashLightBtn;
  engine::Ref<engine::GameObject> grenadeBtn;
  engine::Ref<engine::Text> noOfGrenadesText;

  // Found at run time.
  engine::Ref<engine::GameObject> weaponObj;
  engine::Ref<fps::Weapon> gunBehaviorIns;
  engine::Ref<engine::GameObject> grenadeObj;
  int noOfGrenades = 0;

  void PlayerDiedFunc();
  void RemainingGrenades();
  engine::Routine WeaponFinderDelay();
  /// Runs the character's start-up routines again (player, weapon set, movement) and enables the
  /// look: the restart of a revive.
  void RestartCharacter();

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void ShowGrenades();
  /// A grenade pick-up was taken: the count in hand follows the grenade weapon.
  void GrenadesPickedUp();
};

}  // namespace game
