/*
 * Holds the player's life and steers the engine's time scale. SlowMotion only raises bulletTime
 * and starts a coroutine that lowers it; Update turns that flag into the actual scale. ApplyDamage
 * runs into Die, which stops the routines and switches off movement and look. StartUp resets the
 * flags but neither refills hit points nor re-enables what Die switched off.
 */
#include "packages/fps/FPSPlayer.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "packages/fps/FPSLook.h"
#include "packages/fps/FPSMovement.h"

namespace fps {

const engine::OpTable& FPSPlayer::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<FPSPlayer>({
      {"StartUp", &FPSPlayer::StartUp},
      {"SlowMotion", &FPSPlayer::SlowMotion},
  });
  return table;
}

const engine::FieldTable& FPSPlayer::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<FPSPlayer>({
      {"hitPoints", &FPSPlayer::hitPoints},
      {"maximumHitPoints", &FPSPlayer::maximumHitPoints},
      {"bulletTime", &FPSPlayer::bulletTime},
      {"dead", &FPSPlayer::dead},
      {"slowMotionScale", &FPSPlayer::slowMotionScale},
      {"startUpCount", &FPSPlayer::startUpCount},
      {"timesHit", &FPSPlayer::timesHit},
  });
  return table;
}

engine::Routine FPSPlayer::StartUp() {
  ++startUpCount;
  dead = false;
  bulletTime = false;
  co_return;
}

void FPSPlayer::Update() {
  double& scale = engine().time().timeScale;
  if (scale == 0) return;  // a pause wins over slow motion
  // Only a scale matching slowMotionScale is put back to 1. With bulletTime off, 0.35 becomes 1,
  // while a 0.5 set elsewhere stays.
  const bool slow = std::abs(scale - slowMotionScale) < 1e-6;
  if (bulletTime && !slow)
    scale = slowMotionScale;
  else if (!bulletTime && slow)
    scale = 1.0;
}

void FPSPlayer::SlowMotion(float realSeconds) {
  // The old timer has to go first, or it would clear bulletTime early: 5 s started at 0 and again
  // at 3 would end at 5, not 8.
  if (slowMotionRoutine_) StopCoroutine(slowMotionRoutine_);
  slowMotionRoutine_ = 0;
  bulletTime = true;
  if (!gameObject().activeInHierarchy()) {
    engine().log().Error("FPSPlayer: slow motion on the inactive '" + gameObject().Path() + "' can't time itself");
    return;
  }
  slowMotionRoutine_ = StartCoroutine(SlowMotionFor(realSeconds));
}

engine::Routine FPSPlayer::SlowMotionFor(float realSeconds) {
  // Game seconds would stretch under the slowed scale: 2 s at 0.35 would last about 5.7 real
  // seconds.
  co_await engine::WaitForSecondsRealtime(realSeconds);
  bulletTime = false;
  slowMotionRoutine_ = 0;
}

void FPSPlayer::ApplyDamage(const pkg::DamageInfo& hit) {
  if (dead) return;
  hitPoints -= hit.amount;
  ++timesHit;
  lastHitFrom = hit.attacker ? hit.attacker->transform().position() : hit.point - hit.direction * 2.0f;
  if (onHit) onHit(hitPoints);
  // onHit has run by now, with dead still false even for a fatal hit; dead is tested again because
  // that callback may itself have led to Die.
  if (hitPoints <= 0 && !dead) Die();
}

void FPSPlayer::Die() {
  dead = true;
  if (auto* source = deathSound.Get()) {
    if (!deathClip.empty()) source->clip = deathClip;
    if (source->IsActiveAndEnabled()) source->Play();
  }
  // A timed slow motion loses its clock with the routines, so it ends here rather than lasting until a revive.
  if (slowMotionRoutine_) bulletTime = false;
  slowMotionRoutine_ = 0;
  StopAllCoroutines();
  std::vector<FPSMovement*> movements;
  gameObject().GetComponentsInChildren(movements, true);
  for (FPSMovement* movement : movements) movement->SetEnabled(false);
  std::vector<FPSLook*> looks;
  gameObject().GetComponentsInChildren(looks, true);
  for (FPSLook* look : looks) look->SetEnabled(false);
  if (onDied) onDied();
}

}  // namespace fps
