#include "packages/fps/MuzzleFlash.h"

#include <vector>

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace fps {

const engine::OpTable& MuzzleFlash::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<MuzzleFlash>({{"Flash", &MuzzleFlash::Flash}});
  return table;
}

void MuzzleFlash::Awake() { SetLit(false); }

void MuzzleFlash::Flash() {
  hideAt_ = engine().time().time + seconds;
  SetLit(true);
}

// Compared against the game clock rather than counted down, so a paused game holds the flash as it is.
void MuzzleFlash::Update() {
  if (lit_ && engine().time().time + 1e-9 >= hideAt_) SetLit(false);
}

// A gun put away mid-flash must not come back out still burning.
void MuzzleFlash::OnDisable() { SetLit(false); }

void MuzzleFlash::SetLit(bool lit) {
  lit_ = lit;
  if (auto* mesh = GetComponent<engine::MeshRenderer>()) mesh->visible = lit;
  std::vector<engine::Light*> lights;
  gameObject().GetComponentsInChildren(lights, true);
  for (engine::Light* light : lights) light->SetEnabled(lit);
}

}  // namespace fps
