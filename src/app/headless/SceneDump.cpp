/*
 * Builds JSON trees from the running engine and from the saved data, then hands them to the
 * platform's writer for the final text. The scene dump walks two sets of roots, the active scene's
 * and the persistent scene's, and descends through the children recursively. The store dump goes
 * through the entries once and adds the state of saving. Some keys are written only when they
 * apply, so a reader must treat a missing key as "no" or "none".
 */
#include "app/headless/SceneDump.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/json/Json.h"

namespace headless {

namespace {

using platform::JsonValue;

// Calls itself for the children, so the JSON nests just like the object tree. "components" is
// present even when empty, while "text", "fill", "interactable" and "children" appear only on
// objects that have them.
JsonValue ObjectJson(const engine::GameObject& object) {
  JsonValue json;
  json.Insert("name", JsonValue::MakeString(object.name()));
  json.Insert("path", JsonValue::MakeString(object.Path()));
  json.Insert("tag", JsonValue::MakeString(object.tag()));
  json.Insert("activeSelf", JsonValue::MakeBool(object.activeSelf()));
  json.Insert("activeInHierarchy", JsonValue::MakeBool(object.activeInHierarchy()));
  JsonValue components = JsonValue::MakeArray();
  for (const auto& component : object.components())
    components.Append(JsonValue::MakeString(std::string(component->TypeName())));
  json.Insert("components", std::move(components));
  if (const auto* text = object.GetComponent<engine::Text>()) json.Insert("text", JsonValue::MakeString(text->text));
  if (const auto* image = object.GetComponent<engine::Image>())
    json.Insert("fill", JsonValue::MakeFloat(image->fillAmount()));
  if (const auto* button = object.GetComponent<engine::Button>())
    json.Insert("interactable", JsonValue::MakeBool(button->interactable));
  if (!object.children().empty()) {
    JsonValue children = JsonValue::MakeArray();
    for (const auto& child : object.children()) children.Append(ObjectJson(*child));
    json.Insert("children", std::move(children));
  }
  return json;
}

// A scene without roots gives an empty array, so both lists are present in the dump.
JsonValue RootsJson(const engine::Scene& scene) {
  JsonValue roots = JsonValue::MakeArray();
  for (const auto& root : scene.roots()) roots.Append(ObjectJson(*root));
  return roots;
}

const char* TypeName(engine::SavedType type) {
  switch (type) {
    case engine::SavedType::Int: return "int";
    case engine::SavedType::Float: return "float";
    case engine::SavedType::String: return "string";
  }
  // Reached only by a value outside the enumeration. With no default case, a compiler can warn
  // when a new type is not handled.
  return "?";
}

}  // namespace

std::string SceneJson(engine::Engine& engine) {
  const engine::Time& time = engine.time();
  JsonValue json;
  json.Insert("scene", JsonValue::MakeString(engine.activeSceneName()));
  json.Insert("buildIndex", JsonValue::MakeNumber(engine.activeScene().buildIndex()));
  // JSON numbers are passed as doubles, which hold whole frame counts exactly up to 2^53.
  json.Insert("frame", JsonValue::MakeNumber(static_cast<double>(time.frameCount)));
  json.Insert("time", JsonValue::MakeNumber(time.time));
  json.Insert("unscaledTime", JsonValue::MakeNumber(time.unscaledTime));
  json.Insert("timeScale", JsonValue::MakeNumber(time.timeScale));
  json.Insert("objects", RootsJson(engine.activeScene()));
  // Kept apart from "objects", so a script can tell what belongs to the current scene from what
  // lives in the persistent one.
  json.Insert("surviving", RootsJson(engine.persistentScene()));
  return platform::WriteJson(json);
}

// Entries are written in the order the store returns them; no sorting happens here.
std::string StoreJson(const engine::SavedData& store) {
  JsonValue keys = JsonValue::MakeArray();
  for (const engine::SavedEntry& entry : store.Entries()) {
    JsonValue item;
    item.Insert("key", JsonValue::MakeString(entry.key));
    item.Insert("type", JsonValue::MakeString(TypeName(entry.type)));
    // The value's JSON kind follows the stored type: number, float or string. A new type needs a
    // case here and in TypeName, or its item would have no "value".
    switch (entry.type) {
      case engine::SavedType::Int: item.Insert("value", JsonValue::MakeNumber(entry.intValue)); break;
      case engine::SavedType::Float: item.Insert("value", JsonValue::MakeFloat(entry.floatValue)); break;
      case engine::SavedType::String: item.Insert("value", JsonValue::MakeString(entry.stringValue)); break;
    }
    // Written only when true, so an item without "pending" has no change waiting.
    if (store.IsPending(entry.key)) item.Insert("pending", JsonValue::MakeBool(true));
    keys.Append(std::move(item));
  }
  JsonValue json;
  json.Insert("frozen", JsonValue::MakeBool(store.Frozen()));
  // Taken once, so the problem tested and the reason written belong to the same status.
  const engine::SaveStatus status = store.Status();
  if (status.problem != engine::SaveProblem::None) json.Insert("unsaved", JsonValue::MakeString(status.reason));
  json.Insert("keys", std::move(keys));
  return platform::WriteJson(json);
}

}  // namespace headless
