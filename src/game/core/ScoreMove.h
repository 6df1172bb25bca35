#pragma once
// A kill popup: rises along its up axis, faces the way the player's camera looks, and switches itself
// off after two seconds of game time (a pause holds it in place and on screen).
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

class ScoreMove : public engine::Component {
  HG_COMPONENT(ScoreMove)
  HG_FIELDS

  /// Rising speed, world units per second.
  float speedupMoveSpeed = 1.5f;
  /// True from switch-on until switch-off.
  bool inUse = false;
  /// The main camera's object, taken when the popup is created.
  engine::Ref<engine::GameObject> target;
  /// The popup's lifetime in game seconds.
  double wait = 2;

  engine::Routine TurnOff();

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
};

}  // namespace game
