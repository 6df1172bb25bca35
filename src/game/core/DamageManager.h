#pragma once
// The animal-side component: the species number reported on death, and the swap of a dead animal for
// one of its dead-body variants, pose and all.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace game {

class DamageManager : public engine::Component {
  HG_COMPONENT(DamageManager)
  HG_FIELDS

  /// The index of this animal's template among the career templates.
  int enemyNumber = 0;
  int hp = 100;
  bool isDead = false;
  std::vector<engine::PrefabRef> deadbody;
  engine::Ref<engine::GameObject> player;

  void Dead(int suffix);
  /// dst takes src's pose, then each child of dst takes the pose of src's child of the same name.
  static void CopyTransformsRecurse(engine::GameObject& src, engine::GameObject& dst);

  void Start() override;
  void Update() override;
};

/// Hit zones of an animal's body: they switch on their own collider on their first frame.
class Hit_Head : public engine::Component {
  HG_COMPONENT(Hit_Head)
  void Start() override;
};

class Hit_Body : public engine::Component {
  HG_COMPONENT(Hit_Body)
  void Start() override;
};

}  // namespace game
