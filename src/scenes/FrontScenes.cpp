#include "scenes/FrontScenes.h"

#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "game/frontend/SceneLink.h"
#include "scenes/SceneKit.h"

namespace scenes {

using engine::GameObject;

void BuildLaunch(engine::Scene& scene) {
  scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
  GameObject& canvas = MakeCanvas(scene, "Canvas");
  MakeImage(canvas, "Background", {kStretch, {}, {}}, colors::kPanel);
  MakeLabel(canvas, "Title", {{0.5f, 0.5f}, {0, 40}, {900, 90}}, scene.engine().application().productName, 64);
  MakeLabel(canvas, "LoadingText", {{0.5f, 0.5f}, {0, -60}, {600, 50}}, "Loading...", 30);
  auto& link = canvas.AddComponent<game::SceneLink>();
  link.sceneOnStart = "MainMenu";
  link.delaySeconds = 1;
}

void BuildMainMenu(engine::Scene& scene) {
  scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
  GameObject& canvas = MakeCanvas(scene, "Canvas");
  MakeImage(canvas, "Background", {kStretch, {}, {}}, colors::kPanel);
  MakeLabel(canvas, "Title", {{0.5f, 1}, {0, -120}, {900, 90}}, scene.engine().application().productName, 64);
  auto& link = canvas.AddComponent<game::SceneLink>();
  MakeButton(canvas, "CareerBtn", {{0.5f, 0.5f}, {0, 60}, {380, 80}}, "Career", link, "PlayMode",
             std::string("CareerMode"));
  MakeButton(canvas, "FreeBtn", {{0.5f, 0.5f}, {0, -40}, {380, 80}}, "Free Hunt", link, "PlayMode",
             std::string("FreeMode"));
  MakeButton(canvas, "TDMBtn", {{0.5f, 0.5f}, {0, -140}, {380, 80}}, "Team Match", link, "PlayMode",
             std::string("TDMMode"));
}

}  // namespace scenes
