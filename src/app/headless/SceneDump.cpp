#include "app/headless/SceneDump.h"

#include "app/headless/JsonWriter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace headless {

namespace {

void WriteObject(JsonWriter& json, const engine::GameObject& object) {
  json.BeginObject();
  json.Key("name").String(object.name());
  json.Key("path").String(object.Path());
  json.Key("tag").String(object.tag());
  json.Key("activeSelf").Bool(object.activeSelf());
  json.Key("activeInHierarchy").Bool(object.activeInHierarchy());
  json.Key("components").BeginArray();
  for (const auto& component : object.components()) json.String(component->TypeName());
  json.EndArray();
  if (const auto* text = object.GetComponent<engine::Text>()) json.Key("text").String(text->text);
  if (const auto* image = object.GetComponent<engine::Image>()) json.Key("fill").Float(image->fillAmount());
  if (const auto* button = object.GetComponent<engine::Button>()) json.Key("interactable").Bool(button->interactable);
  if (!object.children().empty()) {
    json.Key("children").BeginArray();
    for (const auto& child : object.children()) WriteObject(json, *child);
    json.EndArray();
  }
  json.EndObject();
}

void WriteRoots(JsonWriter& json, const engine::Scene& scene) {
  json.BeginArray();
  for (const auto& root : scene.roots()) WriteObject(json, *root);
  json.EndArray();
}

const char* TypeName(engine::SavedType type) {
  switch (type) {
    case engine::SavedType::Int: return "int";
    case engine::SavedType::Float: return "float";
    case engine::SavedType::String: return "string";
  }
  return "?";
}

}  // namespace

std::string SceneJson(engine::Engine& engine) {
  const engine::Time& time = engine.time();
  JsonWriter json;
  json.BeginObject();
  json.Key("scene").String(engine.activeSceneName());
  json.Key("buildIndex").Int(engine.activeScene().buildIndex());
  json.Key("frame").Int(time.frameCount);
  json.Key("time").Float(time.time);
  json.Key("unscaledTime").Float(time.unscaledTime);
  json.Key("timeScale").Float(time.timeScale);
  json.Key("objects");
  WriteRoots(json, engine.activeScene());
  json.Key("surviving");
  WriteRoots(json, engine.persistentScene());
  json.EndObject();
  return json.str();
}

std::string StoreJson(const engine::SavedData& store) {
  JsonWriter json;
  json.BeginObject();
  json.Key("frozen").Bool(store.Frozen());
  const engine::SaveStatus status = store.Status();
  if (status.problem != engine::SaveProblem::None) json.Key("unsaved").String(status.reason);
  json.Key("keys").BeginArray();
  for (const engine::SavedEntry& entry : store.Entries()) {
    json.BeginObject();
    json.Key("key").String(entry.key);
    json.Key("type").String(TypeName(entry.type));
    json.Key("value");
    switch (entry.type) {
      case engine::SavedType::Int: json.Int(entry.intValue); break;
      case engine::SavedType::Float: json.Float(entry.floatValue); break;
      case engine::SavedType::String: json.String(entry.stringValue); break;
    }
    if (store.IsPending(entry.key)) json.Key("pending").Bool(true);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  return json.str();
}

}  // namespace headless
