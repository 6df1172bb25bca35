#pragma once
// Components: the behaviour attached to scene objects, with the lifecycle the frame function drives.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/core/Ops.h"
#include "engine/core/Routine.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class Collider;
class Collider2D;

/// Base of every component. Lifecycle: Awake (at creation, or on first activation for inactive
/// objects), OnEnable, Start (once, before the first Update, on the frame after creation), FixedUpdate,
/// Update, LateUpdate, OnDisable, OnDestroy.
class Component : public Trackable {
 public:
  ~Component() override = default;

  virtual std::string_view TypeName() const { return "Component"; }
  /// The class's operation table (buttons, delayed calls, routines by name, automation).
  virtual const OpTable& Operations() const;
  /// The class's readable fields (automation reads them); empty unless the class declares HG_FIELDS.
  virtual const FieldTable& Fields() const;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// True when the component is enabled and its object is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Timed routines (see Routine.h). A routine may not start on an inactive object.
  RoutineId StartCoroutine(Routine routine);
  /// Starts the routine operation of that name from this class's operation table.
  RoutineId StartCoroutine(std::string_view name);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Delayed calls of an operation by name, in game time (held while paused).
  void Invoke(std::string_view operation, double delaySeconds, OpArg arg = {});
  void CancelInvoke(std::string_view operation);
  void CancelInvoke();
  bool IsInvoking(std::string_view operation) const;

  // Lifecycle messages; the engine calls them, components override what they need.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerStay2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationPause(bool) {}

  /// True once Start has run.
  bool started() const { return started_; }

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool on_ = false;  // OnEnable has run and OnDisable has not
  bool started_ = false;
  bool destroying_ = false;
};

template <class T>
Op<T>::Op(const char* name, Routine (T::*member)())
    : entry{name, ArgKind::None, true,
            [member](Component& c, const OpArg&) { c.StartCoroutine((static_cast<T&>(c).*member)()); },
            {},
            {},
            [member](Component& c) { return c.StartCoroutine((static_cast<T&>(c).*member)()); }} {}

}  // namespace engine
