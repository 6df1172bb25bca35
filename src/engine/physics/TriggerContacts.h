#pragma once
// Trigger contact bookkeeping shared by the 3D and 2D colliders: which pairs touch and who hears Enter, Stay
// and Exit. Internal to the physics world.
//
// The rules:
// - A pair needs a trigger on at least one side; two colliders of one object, or of one body, never pair.
// - Enter on the first step a pair overlaps; Stay on each later step it still overlaps (not on the Enter
//   step); Exit on the first step it no longer does.
// - When a collider leaves the world (disabled, its object deactivated or destroyed) its contacts end at once,
//   from its OnDisable, while it still exists to be named as the other side. Both sides hear that Exit except
//   components being destroyed, which hear nothing.
// - Exit only reaches a side that heard Enter: when a handler ends a contact during Enter (a pick-up switching
//   off what it collected), the side that had not yet heard Enter hears nothing of it.
// - Receivers of a side: every live component of the collider's object (enabled or not) and of the object
//   holding the collider's PhysicsBody when that is an ancestor. They are collected before the first call, and
//   each is checked again just before its own call.
// - Colliders get ids in the order they join, so contact order (and thus message order) repeats run to run.
#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/GameObject.h"

namespace engine {

enum class ContactPhase { Enter, Stay, Exit };

/// True while a component is on its way out: its object is being destroyed, or the component itself is (it is
/// enabled on an active object, yet not active and enabled).
bool BeingDestroyed(const Component& component);

void Deliver(Component& receiver, ContactPhase phase, Collider& other);
void Deliver(Component& receiver, ContactPhase phase, Collider2D& other);

/// The contacts of one kind of collider (3D or 2D) and the registry of colliders in the world.
template <class C>
class TriggerContacts {
 public:
  /// A collider in the world with its join id.
  struct Member {
    C* collider;
    std::uint64_t id;
  };
  /// A pair found overlapping on this step.
  struct Touch {
    Member a, b;
  };

  void Add(C& collider) {
    if (Find(collider) != members_.end()) return;
    members_.push_back({Ref<C>(collider), &collider, nextId_++});
  }

  /// Takes a collider out of the world and ends its contacts now.
  void Remove(C& collider, bool notify = true) {
    auto found = Find(collider);
    if (found == members_.end()) return;
    std::uint64_t id = found->id;
    members_.erase(found);
    std::vector<Contact> ended;
    for (auto it = contacts_.begin(); it != contacts_.end();) {
      if (it->first.first == id || it->first.second == id) {
        ended.push_back(it->second);
        it = contacts_.erase(it);
      } else {
        ++it;
      }
    }
    if (notify)
      for (const Contact& contact : ended) SendExit(contact);
  }

  /// The colliders in the world, in the order they joined.
  std::vector<Member> Members() {
    // A collider always leaves through OnDisable; anything gone without it is dropped without messages.
    std::erase_if(members_, [](const Entry& e) { return !e.ref; });
    std::erase_if(contacts_, [](const auto& kv) { return !kv.second.a || !kv.second.b; });
    std::vector<Member> live;
    live.reserve(members_.size());
    for (const Entry& e : members_) live.push_back({e.collider, e.id});
    return live;
  }

  /// Takes this step's overlapping pairs (each once) and sends Exit for pairs that ended, then Enter for new
  /// pairs and Stay for the others, in id order.
  void Update(std::vector<Touch> touching) {
    ++step_;
    for (Touch& t : touching)
      if (t.b.id < t.a.id) std::swap(t.a, t.b);
    std::sort(touching.begin(), touching.end(), [](const Touch& x, const Touch& y) { return KeyOf(x) < KeyOf(y); });

    struct Pending {
      Key key;
      std::uint64_t serial;
      ContactPhase phase;
    };
    std::vector<Pending> pending;
    pending.reserve(touching.size());
    for (const Touch& t : touching) {
      Key key = KeyOf(t);
      auto it = contacts_.find(key);
      if (it == contacts_.end()) {
        std::uint64_t serial = nextSerial_++;
        contacts_.emplace(key, Contact{Ref<C>(t.a.collider), Ref<C>(t.b.collider), serial, step_});
        pending.push_back({key, serial, ContactPhase::Enter});
      } else {
        it->second.step = step_;
        pending.push_back({key, it->second.serial, ContactPhase::Stay});
      }
    }
    std::vector<Contact> ended;
    for (auto it = contacts_.begin(); it != contacts_.end();) {
      if (it->second.step != step_) {
        ended.push_back(it->second);
        it = contacts_.erase(it);
      } else {
        ++it;
      }
    }
    for (const Contact& contact : ended) SendExit(contact);
    for (const Pending& p : pending) {
      SendOngoing(p.key, p.serial, p.phase, true);
      SendOngoing(p.key, p.serial, p.phase, false);
    }
  }

  std::size_t contactCount() const { return contacts_.size(); }
  std::size_t memberCount() const { return members_.size(); }

 private:
  using Key = std::pair<std::uint64_t, std::uint64_t>;  // lower id first

  struct Entry {
    Ref<C> ref;
    C* collider;
    std::uint64_t id;
  };
  struct Contact {
    Ref<C> a, b;
    std::uint64_t serial;  // tells a contact from a later one of the same pair
    std::uint64_t step;    // last step it was seen
    bool enteredA = false, enteredB = false;
  };

  static Key KeyOf(const Touch& t) { return {t.a.id, t.b.id}; }

  typename std::vector<Entry>::iterator Find(const C& collider) {
    return std::find_if(members_.begin(), members_.end(),
                        [&](const Entry& e) { return e.collider == &collider && e.ref; });
  }

  /// Enter or Stay to one side, while the contact is still the one the step found.
  void SendOngoing(const Key& key, std::uint64_t serial, ContactPhase phase, bool sideA) {
    auto it = contacts_.find(key);
    if (it == contacts_.end() || it->second.serial != serial) return;
    Contact& contact = it->second;
    C* self = (sideA ? contact.a : contact.b).Get();
    C* other = (sideA ? contact.b : contact.a).Get();
    if (!self || !other) return;
    bool& entered = sideA ? contact.enteredA : contact.enteredB;
    if (phase == ContactPhase::Stay && !entered) return;
    entered = true;
    SendToSide(*self, *other, phase, &key, serial);
  }

  void SendExit(const Contact& contact) {
    C* a = contact.a.Get();
    C* b = contact.b.Get();
    if (!a || !b) return;
    if (contact.enteredA) SendToSide(*a, *b, ContactPhase::Exit, nullptr, 0);
    if (contact.enteredB) SendToSide(*b, *a, ContactPhase::Exit, nullptr, 0);
  }

  /// Calls every receiver of `self`'s side with `other`. For Enter and Stay (key given) it stops once a handler
  /// has ended the contact.
  void SendToSide(C& self, C& other, ContactPhase phase, const Key* key, std::uint64_t serial) {
    std::vector<Ref<Component>> receivers;
    GameObject& object = self.gameObject();
    for (Component* c : object.GetComponents<Component>()) receivers.emplace_back(c);
    if (PhysicsBody* body = self.attachedBody(); body && &body->gameObject() != &object)
      for (Component* c : body->gameObject().GetComponents<Component>()) receivers.emplace_back(c);
    Ref<C> otherRef(other);
    for (const Ref<Component>& ref : receivers) {
      if (key) {
        auto it = contacts_.find(*key);
        if (it == contacts_.end() || it->second.serial != serial) return;
      }
      if (!otherRef) return;
      Component* receiver = ref.Get();
      if (!receiver || BeingDestroyed(*receiver)) continue;
      Deliver(*receiver, phase, other);
    }
  }

  std::vector<Entry> members_;
  std::map<Key, Contact> contacts_;
  std::uint64_t nextId_ = 1;
  std::uint64_t nextSerial_ = 1;
  std::uint64_t step_ = 0;
};

}  // namespace engine
