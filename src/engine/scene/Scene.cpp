/*
 * Adds new objects to the scene tree, where the root list or the parent's child list owns them,
 * and tells the engine after each insertion.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Engine.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  // A parent decides the scene, even when this is called on another one.
  Scene& home = parent ? parent->scene() : *this;
  auto object = std::make_unique<GameObject>(home, std::move(name));
  // Taken before the move below empties the pointer; the object itself stays put.
  GameObject& ref = *object;
  if (parent) {
    object->parent_ = parent;
    parent->children_.push_back(std::move(object));
  } else {
    roots_.push_back(std::move(object));
  }
  engine_.OnStructureChanged();
  return ref;
}

GameObject* Scene::FindRoot(std::string_view name) const {
  for (const auto& root : roots_)
    if (root->name() == name && !root->destroying()) return root.get();
  return nullptr;
}

}  // namespace engine
