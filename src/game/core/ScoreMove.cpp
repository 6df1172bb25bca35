/*
 * Moves a popup from the moment its object is enabled until its own timer switches the object off.
 * OnEnable sets the flag Update tests and starts TurnOff; deactivating the object then leads to
 * OnDisable, which clears the flag. Enabling it again starts a new run.
 */
#include "game/core/ScoreMove.h"

#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"

namespace game {

const engine::OpTable& ScoreMove::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<ScoreMove>({{"TurnOff", &ScoreMove::TurnOff}});
  return table;
}

const engine::FieldTable& ScoreMove::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<ScoreMove>({
      {"inUse", &ScoreMove::inUse},
      {"speedupMoveSpeed", &ScoreMove::speedupMoveSpeed},
      {"wait", &ScoreMove::wait},
  });
  return table;
}

void ScoreMove::Awake() {
  if (auto* camera = engine::Camera::Main(engine())) target = &camera->gameObject();
}

void ScoreMove::OnEnable() {
  inUse = true;
  StartCoroutine(TurnOff());
}

engine::Routine ScoreMove::TurnOff() {
  co_await engine::WaitForSeconds(wait);
  gameObject().SetActive(false);
}

void ScoreMove::Update() {
  if (!inUse) return;
  auto& t = transform();
  // At the default 1.5 units per second for 2 seconds it rises about 3 units.
  t.SetPosition(t.position() + t.up() * (speedupMoveSpeed * static_cast<float>(engine().time().deltaTime)));
  // Copying the camera's axes, not aiming at its position, keeps the popup parallel to the screen
  // even near the edges.
  if (auto* camera = target.Get())
    t.SetRotation(engine::Quat::LookRotation(camera->transform().forward(), camera->transform().up()));
}

void ScoreMove::OnDisable() { inUse = false; }

}  // namespace game
