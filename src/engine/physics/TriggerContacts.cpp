/*
 * Decides which components still hear trigger messages and turns a contact phase into the matching
 * 3D or 2D handler call.
 */
#include "engine/physics/TriggerContacts.h"

namespace engine {

bool BeingDestroyed(const Component& component) {
  const GameObject& object = component.gameObject();
  if (object.destroying()) return true;
  // IsActiveAndEnabled also tests the component's own destroying mark, so when it is false for an
  // enabled component on an active object, only that mark can explain it.
  return component.enabled() && object.activeInHierarchy() && !component.IsActiveAndEnabled();
}

void Deliver(Component& receiver, ContactPhase phase, Collider& other) {
  switch (phase) {
    case ContactPhase::Enter: receiver.OnTriggerEnter(other); break;
    case ContactPhase::Stay: receiver.OnTriggerStay(other); break;
    case ContactPhase::Exit: receiver.OnTriggerExit(other); break;
  }
}

void Deliver(Component& receiver, ContactPhase phase, Collider2D& other) {
  switch (phase) {
    case ContactPhase::Enter: receiver.OnTriggerEnter2D(other); break;
    case ContactPhase::Stay: receiver.OnTriggerStay2D(other); break;
    case ContactPhase::Exit: receiver.OnTriggerExit2D(other); break;
  }
}

}  // namespace engine
