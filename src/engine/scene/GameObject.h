#pragma once
// Scene objects: a name, a tag, an active flag, a transform, components and children.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Engine;
class Scene;

/// A scene object. Owns its components and its children; lives in one scene.
class GameObject : public Trackable {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  /// Activation changes call OnEnable/OnDisable on every component whose state changes, parent first.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  /// Moves this object under another parent (nullptr: a root of its scene).
  void SetParent(GameObject* parent, bool worldPositionStays = true);

  Scene& scene() const { return *scene_; }
  Engine& engine() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) found.push_back(t);
    return found;
  }
  /// Depth first, this object included.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* FindComponent(std::string_view typeName) const;

  /// A descendant by relative path "Child/Grandchild", inactive ones included.
  GameObject* Find(std::string_view path) const;
  /// A direct child by name, inactive ones included.
  GameObject* FindChild(std::string_view name) const;
  /// "Root/Child/Grandchild".
  std::string Path() const;
  /// Index among its parent's children (or among the scene's roots).
  std::size_t SiblingIndex() const;
  void SetAsLastSibling();

  bool destroying() const { return destroying_; }

 private:
  friend class Engine;
  friend class Scene;
  friend class Component;

  void Attach(std::unique_ptr<Component> component);
  /// Walks the subtree after an activation change: awake, enable or disable as needed.
  void RefreshActivation();
  void MarkStructureChanged();
  void SetSceneRecursive(Scene& scene);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool destroying_ = false;
  GameObject* parent_ = nullptr;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
