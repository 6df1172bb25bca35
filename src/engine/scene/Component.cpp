/*
 * Gives components their default tables and forwards routines, delayed calls and lifecycle changes
 * to the engine, reached through the owning object. The engine keeps the queues; a component holds
 * just its own state flags.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

const OpTable& Component::Operations() const {
  static const OpTable empty;
  return empty;
}

const FieldTable& Component::Fields() const {
  static const FieldTable empty;
  return empty;
}

Transform& Component::transform() const { return owner_->transform(); }

Engine& Component::engine() const { return owner_->engine(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  owner_->MarkStructureChanged();
  // On an inactive object only the flag changes. During construction the messages are left to
  // Engine::Construct, which sends them once everything is built.
  if (!owner_->activeInHierarchy() || engine().constructing()) return;
  if (enabled) {
    // A component may be enabled before it ever woke; RunAwake returns at once if it already did.
    engine().RunAwake(*this);
    engine().RunEnable(*this);
  } else {
    engine().RunDisable(*this);
  }
}

bool Component::IsActiveAndEnabled() const { return enabled_ && !destroying_ && owner_->activeInHierarchy(); }

RoutineId Component::StartCoroutine(Routine routine) { return engine().StartRoutine(*this, std::move(routine)); }

RoutineId Component::StartCoroutine(std::string_view name) {
  const OpEntry* entry = Operations().Find(name);
  // An operation that exists but is not a routine is refused too; id 0 means nothing was started.
  if (!entry || !entry->routine || !entry->start) {
    engine().log().Error("No routine '" + std::string(name) + "' on " + std::string(TypeName()));
    return 0;
  }
  return entry->start(*this);
}

void Component::StopCoroutine(RoutineId id) { engine().StopRoutine(id); }

void Component::StopAllCoroutines() { engine().StopRoutines(*this); }

void Component::Invoke(std::string_view operation, double delaySeconds, OpArg arg) {
  engine().AddDelayedCall(*this, operation, delaySeconds, std::move(arg));
}

void Component::CancelInvoke(std::string_view operation) { engine().CancelDelayedCalls(*this, operation); }

// An empty name matches every delayed call of this component.
void Component::CancelInvoke() { engine().CancelDelayedCalls(*this, {}); }

bool Component::IsInvoking(std::string_view operation) const {
  return owner_->engine().HasDelayedCall(*this, operation);
}

}  // namespace engine
