/*
 * Applies one shown flag to a list of scene objects; Toggle goes through SetShown, so the flag and
 * the objects change together.
 */
#include "game/devtools/DebugObjects.h"

#include "engine/scene/GameObject.h"

namespace game {

const engine::OpTable& DebugObjects::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<DebugObjects>({
      {"Toggle", &DebugObjects::Toggle},
  });
  return table;
}

void DebugObjects::Toggle() { SetShown(!shown_); }

void DebugObjects::SetShown(bool on) {
  shown_ = on;
  for (const auto& ref : objects)
    if (engine::GameObject* object = ref.Get()) object->SetActive(on);
}

}  // namespace game
