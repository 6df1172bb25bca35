/*
 * Keeps the tree of scene objects and turns changes to it into component lifecycle calls. Each
 * object is owned by one list, its parent's children or its scene's roots, and reparenting moves
 * that ownership. SetActive, SetParent and Attach compare or check activeInHierarchy and, outside
 * construction, pass awake, enable and disable work to the engine reached through the scene
 * pointer. They also mark the structure as changed, so the engine knows its component snapshot is
 * stale.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  // Children first, then components, so a component's destructor still sees a whole object.
  children_.clear();
  components_.clear();
}

Engine& GameObject::engine() const { return scene_->engine(); }

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::MarkStructureChanged() { engine().OnStructureChanged(); }

// Under an inactive parent only the flag changes: the effective state stays false, so no callbacks
// run until the parent is activated.
void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  MarkStructureChanged();
  if (wasActive != activeInHierarchy()) RefreshActivation();
}

void GameObject::RefreshActivation() {
  Engine& e = engine();
  // During construction the engine holds lifecycle calls back and makes them once the build is
  // done.
  if (e.constructing() || destroying_) return;
  bool active = activeInHierarchy();
  // Index loops: a callback may add components or children; those are handled by their own creation.
  std::size_t componentCount = components_.size();
  // The saved count leaves out components added by callbacks, while the live size keeps the index
  // valid if the list shrinks.
  for (std::size_t i = 0; i < componentCount && i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (active) {
      if (!activeInHierarchy()) return;  // a callback switched us off again
      e.RunAwake(c);
      e.RunEnable(c);
    } else {
      e.RunDisable(c);
      e.StopRoutines(c);
    }
  }
  std::size_t childCount = children_.size();
  for (std::size_t i = 0; i < childCount && i < children_.size(); ++i) {
    GameObject& child = *children_[i];
    // A child switched off by its own flag is unaffected by its parent, so its whole subtree is
    // skipped.
    if (child.activeSelf_ && child.activeInHierarchy() == active) child.RefreshActivation();
  }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  MarkStructureChanged();
  Engine& e = engine();
  if (e.constructing()) {
    e.QueueAwake(c);
  } else if (activeInHierarchy()) {
    // On an inactive object neither call happens here; RefreshActivation makes them when the
    // object becomes active.
    e.RunAwake(c);
    e.RunEnable(c);
  }
}

Component* GameObject::FindComponent(std::string_view typeName) const {
  for (const auto& c : components_)
    if (c->TypeName() == typeName && !c->destroying_) return c.get();
  return nullptr;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // never under our own subtree

  // World values depend on the parent chain, so they are read before the link changes.
  Vec3 position = transform_.position();
  Quat rotation = transform_.rotation();
  Vec3 scale = transform_.lossyScale();
  bool wasActive = activeInHierarchy();

  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
  // Ownership is taken out first, because erasing a filled slot would delete this object.
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);

  parent_ = parent;
  transform_.MarkDirty();
  Scene& target = parent ? *parent->scene_ : *scene_;
  (parent ? parent->children_ : target.roots_).push_back(std::move(self));
  if (&target != scene_) SetSceneRecursive(target);

  if (worldPositionStays) {
    transform_.SetPosition(position);
    transform_.SetRotation(rotation);
    Vec3 parentScale = parent ? parent->transform_.lossyScale() : Vec3::One();
    // World scale 6 under a parent scale of 2 gives local 3; a parent scale near zero gives 0
    // instead of dividing.
    auto div = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : 0.0f; };
    transform_.SetLocalScale({div(scale.x, parentScale.x), div(scale.y, parentScale.y), div(scale.z, parentScale.z)});
  }
  MarkStructureChanged();
  if (wasActive != activeInHierarchy()) RefreshActivation();
}

void GameObject::SetSceneRecursive(Scene& scene) {
  scene_ = &scene;
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (const auto& child : children_)
    if (child->name_ == name && !child->destroying_) return child.get();
  return nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* current = this;
  // "A/B" looks up A, then B beneath it; a missing part ends the walk with null, and an empty path
  // returns this object.
  while (!path.empty() && current) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    current = current->FindChild(part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

std::size_t GameObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

void GameObject::SetAsLastSibling() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
  if (it == list.end()) return;
  // Moving B in A, B, C, D gives A, C, D, B, so the others keep their order.
  std::rotate(it, it + 1, list.end());
  MarkStructureChanged();
}

}  // namespace engine
