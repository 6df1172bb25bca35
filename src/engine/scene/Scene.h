#pragma once
// A scene: the objects of one screen of the game, built by a scene builder from the build list.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

class Engine;

/// Owns its root objects (and through them every object of the scene).
class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  Engine& engine() const { return engine_; }

  /// Creates an active object, a root of this scene or a child of `parent`.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  GameObject* FindRoot(std::string_view name) const;

 private:
  friend class GameObject;
  friend class Engine;

  Engine& engine_;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

/// A template: a named factory that builds a fresh object tree. Creating a copy calls it.
class Prefab {
 public:
  using Build = std::function<GameObject&(Scene& scene, GameObject* parent)>;
  Prefab(std::string name, Build build) : name_(std::move(name)), build_(std::move(build)) {}
  const std::string& name() const { return name_; }
  GameObject& BuildInto(Scene& scene, GameObject* parent) const { return build_(scene, parent); }

 private:
  std::string name_;
  Build build_;
};
using PrefabRef = std::shared_ptr<const Prefab>;

/// A scene load in progress; progress runs from 0 to 1 and isDone turns true once the scene is active.
struct AsyncOperation {
  float progress = 0;
  bool isDone = false;
  /// While false, the load holds at 0.9 and the new scene is not activated.
  bool allowSceneActivation = true;
};

}  // namespace engine
