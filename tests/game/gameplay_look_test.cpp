// What the gameplay scene gives the player to see and hear: the gun in hand with its model, each gun's own
// shot, the music and button clicks, the crosshair that steps aside for panels and the car, and the night hunts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "HuntFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "packages/fps/MuzzleFlash.h"
#include "packages/fps/Weapon.h"
#include "packages/fps/WeaponSet.h"
#include "scenes/GamePlayScene.h"
#include "support/TempFolder.h"

namespace hunt_test {
namespace {

class GamePlayLookTest : public HuntFixture {
 protected:
  engine::NullAudioBackend& audio() { return dynamic_cast<engine::NullAudioBackend&>(engine.audio().backend()); }
  std::string LastStarted() {
    for (auto call = audio().calls.rbegin(); call != audio().calls.rend(); ++call)
      if (call->kind == engine::AudioCallKind::Started) return call->clip;
    return "";
  }
  bool CrosshairShows() { return Active("Canvas/HUD/Crosshair/Mark"); }
};

TEST_F(GamePlayLookTest, EachGunInHandHasItsModelFlashAndOwnShot) {
  Start("CareerMode");
  fps::WeaponSet& set = *gm().weapons;
  int checked = 0;
  for (const scenes::GunInfo& info : content()->guns) {
    SCOPED_TRACE(info.name);
    ASSERT_TRUE(set.SelectWeapon(info.slot));
    engine.RunSeconds(2);
    fps::Weapon& gun = *set.CurrentWeapon();
    for (const auto& other : set.weaponOrder) {
      if (!other || other.Get() == &gun.gameObject()) continue;
      EXPECT_FALSE(other->activeInHierarchy()) << other->name();
    }
    auto has = [&](const std::string& part) {
      return engine.Find("Player/PlayerInner/PlayerCamera/" + info.name + "/Model/" + part) != nullptr;
    };
    for (const char* part : {"Receiver", "Barrel", "Grip", "Muzzle"}) EXPECT_TRUE(has(part)) << part;
    EXPECT_EQ(has("Scope"), info.name == "Hunting Rifle" || info.name == "Sniper Rifle");
    EXPECT_EQ(has("Pump"), info.name == "Shotgun");

    const std::string clip = "Shot_" + info.name;
    const engine::AudioClipInfo* registered = engine.audio().FindClip(clip);
    ASSERT_NE(registered, nullptr);
    EXPECT_GE(registered->lengthSeconds, 0.6);
    EXPECT_LE(registered->lengthSeconds, 1.2);
    ASSERT_TRUE(set.Fire());
    EXPECT_EQ(LastStarted(), clip);
    EXPECT_TRUE(gun.gameObject().GetComponentInChildren<fps::MuzzleFlash>()->lit());
    ++checked;
  }
  EXPECT_EQ(checked, 5);
}

TEST_F(GamePlayLookTest, AGunAddedToWeaponsJsonIsHeldShapedAndHeardFromThatEntryAlone) {
  test_support::TempFolder folder;
  const std::filesystem::path data = folder.path() / "data";
  std::filesystem::create_directories(data);
  for (const auto& entry : std::filesystem::directory_iterator(scenes::DefaultDataDir()))
    if (entry.path().extension() == ".json") std::filesystem::copy_file(entry.path(), data / entry.path().filename());
  std::string weapons;
  {
    std::ifstream in(data / "weapons.json");
    weapons.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string end = "\n  ],\n  \"grenade\"";
  const std::size_t at = weapons.find(end);
  ASSERT_NE(at, std::string::npos);
  weapons.insert(at, R"(,
    {"name": "Harpoon Gun", "slot": 6, "price": 4000, "damage": 80, "range": 60, "fireRate": 0.5, "magazine": 1,
     "reloadSeconds": 2, "spreadDegrees": 0, "pellets": 1, "shotSeconds": 0.9,
     "look": {"hold": [0.2, -0.2, 0.5], "receiver": [0.05, 0.05, 0.3], "barrelLength": 0.5, "barrelWidth": 0.03,
              "stockLength": 0, "gripHeight": 0.07, "magazineHeight": 0, "scopeLength": 0.15, "pumpLength": 0,
              "metal": [0.2, 0.3, 0.4], "furniture": [0.3, 0.2, 0.1]}})");
  std::ofstream(data / "weapons.json", std::ios::trunc) << weapons;

  auto content = std::make_shared<scenes::Content>();
  std::string error;
  ASSERT_TRUE(scenes::LoadContent(data, *content, error)) << error;
  engine.AddScene({"Armoury", [content](engine::Scene& scene) { scenes::BuildGamePlay(scene, content); }});
  engine.store().SetString("SelectedMode", "CareerMode");
  ASSERT_TRUE(engine.LoadSceneNow("Armoury"));
  engine.RunFrames(1);

  const std::string gunPath = "Player/PlayerInner/PlayerCamera/Harpoon Gun";
  engine::GameObject* gun = engine.FindIncludingInactive(gunPath);
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->transform().localPosition(), (engine::Vec3{0.2f, -0.2f, 0.5f}));
  for (const char* part : {"Receiver", "Barrel", "Grip", "Scope"})
    EXPECT_NE(engine.FindIncludingInactive(gunPath + "/Model/" + part), nullptr) << part;
  for (const char* part : {"Stock", "Magazine", "Pump"})
    EXPECT_EQ(engine.FindIncludingInactive(gunPath + "/Model/" + part), nullptr) << part;
  const engine::AudioClipInfo* shot = engine.audio().FindClip("Shot_Harpoon Gun");
  ASSERT_NE(shot, nullptr);
  EXPECT_DOUBLE_EQ(shot->lengthSeconds, 0.9);
  fps::WeaponSet& set = *gm().weapons;
  ASSERT_TRUE(set.SelectWeapon(6));
  engine.RunSeconds(2);
  ASSERT_TRUE(set.Fire());
  EXPECT_EQ(LastStarted(), "Shot_Harpoon Gun");
}

TEST_F(GamePlayLookTest, MusicLoopsAndEveryButtonClicks) {
  Start("CareerMode");
  EXPECT_TRUE(audio().IsAudible("Music"));
  std::vector<engine::Button*> buttons;
  engine.FindIncludingInactive("Canvas")->GetComponentsInChildren(buttons, true);
  ASSERT_GT(buttons.size(), 10u);
  for (engine::Button* button : buttons) EXPECT_GE(button->listenerCount(), 1u) << button->gameObject().Path();

  engine::Button& pause = *engine.Find("Canvas/HUD/PauseBtn")->GetComponent<engine::Button>();
  pause.Click();
  EXPECT_EQ(LastStarted(), "Click");
  engine.RunFrames(1);
  EXPECT_TRUE(audio().IsAudible("Click")) << "heard in the pause menu it opened";
}

TEST_F(GamePlayLookTest, TheCrosshairShowsOnlyInPlay) {
  Start("CareerMode");
  engine.RunFrames(1);
  EXPECT_FALSE(CrosshairShows()) << "the briefing is open";
  gm().OK();
  engine.RunFrames(1);
  EXPECT_TRUE(CrosshairShows());
  gm().PauseBtnFunc();
  engine.RunFrames(1);
  EXPECT_FALSE(CrosshairShows());
  gm().ResumeBtnFunc();
  engine.RunFrames(1);
  EXPECT_TRUE(CrosshairShows());
  gm().control->SetActive(false);  // as getting into a car does
  engine.RunFrames(1);
  EXPECT_FALSE(CrosshairShows());
}

TEST_F(GamePlayLookTest, NightLevelsAreDarkAndEverythingElseKeepsTheDay) {
  const struct {
    const char* mode;
    int level;
    bool night;
  } cases[] = {{"CareerMode", 5, true},  {"CareerMode", 14, true}, {"CareerMode", 0, false},
               {"CareerMode", 6, false}, {"FreeMode", 5, false},   {"TDMMode", 10, false}};
  std::vector<int> nights;
  for (std::size_t i = 0; i < content()->levels.size(); ++i)
    if (content()->levels[i].night) nights.push_back(static_cast<int>(i));
  EXPECT_EQ(nights, (std::vector<int>{5, 10, 14})) << "the free and team cases below stand on a night level";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.level));
    Start(c.mode, [&] { engine.store().SetInt("ActiveLevel", c.level); });
    auto* settings = engine::RenderSettings::Active(engine);
    ASSERT_NE(settings, nullptr);
    auto* sun = engine.FindIncludingInactive("Sun")->GetComponent<engine::Light>();
    auto* camera = engine.FindIncludingInactive("Player/PlayerInner/PlayerCamera")->GetComponent<engine::Camera>();
    const float ambient = settings->ambientColor.r + settings->ambientColor.g + settings->ambientColor.b;
    const float sky = camera->clearColor.r + camera->clearColor.g + camera->clearColor.b;
    if (c.night) {
      // Moonlit: well below the day, yet enough sky light to read the ground without the flashlight.
      EXPECT_LT(ambient, 0.8f);
      EXPECT_GT(ambient, 0.5f);
      EXPECT_LT(sun->intensity, 0.5f);
      EXPECT_LT(sun->transform().forward().y, -0.2f) << "the moon is up";
      EXPECT_GT(sun->transform().forward().y, -0.6f) << "low enough to be seen over the trees";
      EXPECT_GT(sun->color.b, sun->color.r) << "moonlight is bluish";
      EXPECT_LT(sky, 0.35f);
      EXPECT_GT(camera->clearColor.b, camera->clearColor.r);
      EXPECT_EQ(settings->fog.color, camera->clearColor) << "the haze meets the sky";
    } else {
      EXPECT_GT(ambient, 0.8f);
      EXPECT_EQ(sun->intensity, 1.0f);
      EXPECT_GT(sky, 0.8f);
    }
  }
}

TEST_F(GamePlayLookTest, TheBriefingClearsTheControlsOnEveryScreenShape) {
  const struct {
    int width, height;
  } screens[] = {{800, 600}, {1024, 768}, {1280, 720}, {2400, 1080}};
  for (const auto& screen : screens) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    engine.device().screen.width = screen.width;
    engine.device().screen.height = screen.height;
    Start("CareerMode");
    auto rect = [&](const char* path) {
      engine::GameObject* object = engine.FindIncludingInactive(path);
      EXPECT_NE(object, nullptr) << path;
      return object ? object->GetComponent<engine::RectTransform>()->ScreenRect() : engine::Rect{};
    };
    const engine::Rect panel = rect("Canvas/MessagePanel");
    ASSERT_GT(panel.width, 0);
    for (const char* control : {"Canvas/HUD/Controls/FlashLightBtn", "Canvas/HUD/Controls/FireBtn",
                                "Canvas/HUD/Controls/ReloadBtn", "Canvas/HUD/HealthBarBack"}) {
      const engine::Rect c = rect(control);
      const bool apart = c.xMin() >= panel.xMax() || c.xMax() <= panel.xMin() || c.yMin() >= panel.yMax() ||
                         c.yMax() <= panel.yMin();
      EXPECT_TRUE(apart) << control;
    }
  }
}

}  // namespace
}  // namespace hunt_test
