/*
 * Turns object paths into objects and objects back into paths. ParsePath() cuts the text into
 * named steps; Roots() gathers the objects for the first step, and Follow() or FollowAll()
 * descends from there by recursion, gathering the children that bear the next step's name.
 * AddNamed() does the gathering throughout, so an index counts the same objects when a path is
 * read as when IndexedPath() writes it.
 */
#include "app/headless/ObjectPath.h"

#include "engine/core/NumberText.h"

namespace headless {

namespace {

using engine::GameObject;

/// The live objects named `name` among `candidates`, in order.
template <class List>
void AddNamed(const List& candidates, std::string_view name, std::vector<GameObject*>& out) {
  for (const auto& candidate : candidates)
    if (candidate->name() == name && !candidate->destroying()) out.push_back(candidate.get());
}

// This order fixes the indexes: with two roots of a name in the active scene and one in the
// persistent scene, the last is [2].
std::vector<GameObject*> Roots(engine::Engine& engine, std::string_view name) {
  std::vector<GameObject*> found;
  AddNamed(engine.activeScene().roots(), name, found);
  AddNamed(engine.persistentScene().roots(), name, found);
  return found;
}

/// Follows steps[at..] from among `candidates`; an unindexed step tries each candidate in order.
GameObject* Follow(const std::vector<GameObject*>& candidates, const std::vector<PathStep>& steps, std::size_t at) {
  // The candidates already bear this step's name, so only the index is left to apply. `at` must be
  // a valid position in `steps`.
  const PathStep& step = steps[at];
  auto down = [&](GameObject* object) -> GameObject* {
    if (at + 1 == steps.size()) return object;
    std::vector<GameObject*> children;
    AddNamed(object->children(), steps[at + 1].name, children);
    return Follow(children, steps, at + 1);
  };
  // An index is binding: when it is out of range the search ends here, with no fallback to another
  // object of the name.
  if (step.index >= 0)
    return step.index < static_cast<int>(candidates.size()) ? down(candidates[step.index]) : nullptr;
  // A dead end moves on to the next candidate. For "A/B" with two objects named A, of which only
  // the second has a B, that B is found.
  for (GameObject* candidate : candidates)
    if (GameObject* found = down(candidate)) return found;
  return nullptr;
}

/// Every object the path leads to from among `candidates`, in order.
void FollowAll(const std::vector<GameObject*>& candidates, const std::vector<PathStep>& steps, std::size_t at,
               std::vector<GameObject*>& out) {
  // The same descent as Follow(), but without stopping at a find: two objects named A with two B
  // children each give four results for "A/B".
  const PathStep& step = steps[at];
  auto down = [&](GameObject* object) {
    if (at + 1 == steps.size()) {
      out.push_back(object);
      return;
    }
    std::vector<GameObject*> children;
    AddNamed(object->children(), steps[at + 1].name, children);
    FollowAll(children, steps, at + 1, out);
  };
  if (step.index >= 0) {
    if (step.index < static_cast<int>(candidates.size())) down(candidates[step.index]);
    return;
  }
  for (GameObject* candidate : candidates) down(candidate);
}

}  // namespace

bool ParsePath(std::string_view path, std::vector<PathStep>& steps, std::string& error) {
  steps.clear();
  if (path.empty()) {
    error = "empty object path";
    return false;
  }
  std::size_t start = 0;
  while (true) {
    std::size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    PathStep step;
    std::size_t open = part.rfind('[');
    // An index needs a name before it, so "[2]" alone is taken as a plain name. In "Name[2]" the
    // bracket is at 4 and the size is 7, which leaves 7 - 4 - 2 = 1 digit.
    if (!part.empty() && part.back() == ']' && open != std::string_view::npos && open > 0) {
      std::string_view digits = part.substr(open + 1, part.size() - open - 2);
      int index = -1;
      // Negative numbers are refused because -1 in a PathStep means that no index was written.
      if (!engine::ParseWhole(digits, index) || index < 0) {
        error = "bad index in '" + std::string(part) + "' (a whole number from 0, as in Name[2])";
        return false;
      }
      step.name = std::string(part.substr(0, open));
      step.index = index;
    } else {
      step.name = std::string(part);
    }
    // Catches a slash at either end as well as a doubled one, since each leaves an empty part.
    if (step.name.empty()) {
      error = "empty name in the object path '" + std::string(path) + "'";
      return false;
    }
    steps.push_back(std::move(step));
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

GameObject* FindPath(engine::Engine& engine, std::string_view path, std::string& error) {
  std::vector<PathStep> steps;
  // Follow() and steps.front() need at least one step, which a successful parse guarantees. A null
  // result with `error` untouched means the path was well formed but led nowhere.
  if (!ParsePath(path, steps, error)) return nullptr;
  return Follow(Roots(engine, steps.front().name), steps, 0);
}

std::vector<GameObject*> FindAllPaths(engine::Engine& engine, std::string_view path, std::string& error) {
  std::vector<PathStep> steps;
  std::vector<GameObject*> found;
  if (ParsePath(path, steps, error)) FollowAll(Roots(engine, steps.front().name), steps, 0, found);
  return found;
}

std::vector<GameObject*> NameSakes(engine::Engine& engine, GameObject& object) {
  if (GameObject* parent = object.parent()) {
    std::vector<GameObject*> found;
    AddNamed(parent->children(), object.name(), found);
    return found;
  }
  return Roots(engine, object.name());
}

std::string IndexedPath(engine::Engine& engine, GameObject& object) {
  std::string step = object.name();
  std::vector<GameObject*> sakes = NameSakes(engine, object);
  // Starts at 1 because the first of a name goes without an index, which FindPath() tries first
  // anyway. The third Tree under Map becomes "Map/Tree[2]".
  for (std::size_t i = 1; i < sakes.size(); ++i)
    if (sakes[i] == &object) step += "[" + std::to_string(i) + "]";
  GameObject* parent = object.parent();
  return parent ? IndexedPath(engine, *parent) + "/" + step : step;
}

}  // namespace headless
