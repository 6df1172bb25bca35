#include "game/services/AdTimeGuards.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Engine.h"
#include "platform/services/PlayerServices.h"

namespace game {

const engine::OpTable& Adload::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<Adload>({});
  return table;
}

const engine::FieldTable& Adload::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<Adload>({{"currtimescale", &Adload::currtimescale}});
  return table;
}

void Adload::OnEnable() {
  currtimescale = static_cast<float>(engine().time().timeScale);
  // Almost stopped, not stopped: routines on game time still creep on; a paused game stays paused.
  if (currtimescale > 0) engine().time().timeScale = 0.01;
  engine().audio().listenerVolume = 0;
}

void Adload::OnDisable() {
  engine().time().timeScale = currtimescale;
  engine().audio().listenerVolume = 1;
}

Preempt_anrs* Preempt_anrs::instance = nullptr;

const engine::OpTable& Preempt_anrs::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<Preempt_anrs>({});
  return table;
}

void Preempt_anrs::Awake() {
  if (!instance) instance = this;
}

void Preempt_anrs::Start() {
  platform::ANRSupervisor& watchdog = platform::PlayerServices::Of(engine()).anrSupervisor();
  watchdog.create();
  watchdog.start();
}

void Preempt_anrs::OnDestroy() {
  // The pointer would dangle past the scene; the next scene's first one takes the place.
  if (instance == this) instance = nullptr;
}

void AdHandler::ShowAd() { platform::PlayerServices::Of(engine_).anrSupervisor().start(); }

void AdHandler::FinalizeAdSequence() { platform::PlayerServices::Of(engine_).anrSupervisor().stop(); }

}  // namespace game
