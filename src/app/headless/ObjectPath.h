#pragma once
// Object paths of the automation language: names from a root down, joined with '/', where a step may
// pick one of several objects that share a name ("GameManager/ScoreText3d[3]", counted from 0).
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Engine.h"

namespace headless {

/// One step of a path: a name and, when written, which of the objects of that name (0 is the first).
struct PathStep {
  std::string name;
  int index = -1;  // -1: any; the first one the rest of the path can be followed from
};

/// Splits a path into steps. A trailing "[N]" (N a whole number) on a step is its index; false, with
/// the problem in `error`, on an empty step or a bad index.
bool ParsePath(std::string_view path, std::vector<PathStep>& steps, std::string& error);

/// The object at the path among the active scene's roots, then the surviving objects (inactive ones
/// included, objects being destroyed left out), or null. `error` as in ParsePath.
engine::GameObject* FindPath(engine::Engine& engine, std::string_view path, std::string& error);

/// Every object the path leads to (an unindexed step takes each object of its name), in the order
/// FindPath tries them; FindPath gives the first. `error` as in ParsePath.
std::vector<engine::GameObject*> FindAllPaths(engine::Engine& engine, std::string_view path, std::string& error);

/// The objects that share `object`'s name and parent (roots: the roots of both scenes), in order,
/// the object itself included; objects being destroyed left out.
std::vector<engine::GameObject*> NameSakes(engine::Engine& engine, engine::GameObject& object);

/// The path of an object as FindPath reads it back: a step gets "[N]" when an earlier sibling has
/// the same name.
std::string IndexedPath(engine::Engine& engine, engine::GameObject& object);

}  // namespace headless
