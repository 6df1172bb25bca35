// Render data: picking the main camera, draw order, mesh bounds and scene settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Engine.h"

using namespace engine;

namespace {

// Loads an empty scene before each test body, because the tests create their objects through
// activeScene().
class RenderTest : public ::testing::Test {
 protected:
  RenderTest() {
    engine.AddScene({"Empty", [](Scene&) {}});
    engine.LoadSceneNow("Empty");
  }
  Engine engine;
};

// The two flags come last with defaults, so a case writes them just to switch something off: a
// fourth value of false disables the component, while true, false keeps it enabled on an inactive
// object.
struct CameraSetup {
  const char* name;
  const char* tag;
  float depth;
  bool enabled = true;
  bool active = true;
};

struct MainCameraCase {
  const char* what;
  std::vector<CameraSetup> cameras;
  const char* expected;  // empty: no main camera
};

TEST(CameraMainTest, PicksTheTaggedCameraElseTheDeepest) {
  const MainCameraCase cases[] = {
      {"the tagged one even when shallower", {{"Overview", "Untagged", 5}, {"Player", "MainCamera", -1}}, "Player"},
      {"no tag: the first of greatest depth",
       {{"Low", "Untagged", 0}, {"HighA", "Untagged", 3}, {"HighB", "Untagged", 3}},
       "HighA"},
      {"a disabled tagged camera does not count", {{"Player", "MainCamera", 9, false}, {"Car", "Untagged", 1}}, "Car"},
      {"nor one on an inactive object", {{"Player", "MainCamera", 9, true, false}, {"Car", "Untagged", 1}}, "Car"},
      {"nothing enabled", {{"Off", "MainCamera", 0, false}, {"Hidden", "Untagged", 0, true, false}}, ""},
  };
  for (const MainCameraCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new engine per case keeps earlier cameras out of the choice. The tagged Player of the
    // first case would otherwise still win in the third, where Car is expected.
    Engine engine;
    engine.AddScene({"Empty", [](Scene&) {}});
    engine.LoadSceneNow("Empty");
    for (const CameraSetup& setup : c.cameras) {
      GameObject& object = engine.activeScene().CreateObject(setup.name);
      object.SetTag(setup.tag);
      Camera& camera = object.AddComponent<Camera>();
      camera.depth = setup.depth;
      camera.SetEnabled(setup.enabled);
      object.SetActive(setup.active);
    }
    Camera* main = Camera::Main(engine);
    // A null result is turned into an empty name, so the case without a usable camera is compared
    // like the others and nothing is dereferenced.
    EXPECT_EQ(main ? main->gameObject().name() : std::string(), c.expected);
  }
}

TEST_F(RenderTest, CamerasDrawInRisingDepth) {
  auto make = [&](const char* name, float depth) -> Camera& {
    Camera& camera = engine.activeScene().CreateObject(name).AddComponent<Camera>();
    camera.depth = depth;
    return camera;
  };
  // Created out of depth order, so creation order cannot pass for sorting. If disabled cameras
  // were listed, Off at depth 0 would appear between World and Map.
  Camera& hud = make("Hud", 10);
  Camera& world = make("World", -1);
  Camera& map = make("Map", 2);
  make("Off", 0).SetEnabled(false);
  EXPECT_EQ(Camera::DrawOrder(engine), (std::vector<Camera*>{&world, &map, &hud}));
  EXPECT_FLOAT_EQ(world.fieldOfView, 60.0f);
}

TEST_F(RenderTest, MeshBoundsFollowTheTransform) {
  GameObject& car = engine.activeScene().CreateObject("Car");
  car.transform().SetPosition({10, 0, 0});
  car.transform().SetEulerAngles({0, 90, 0});
  car.transform().SetLocalScale({2, 2, 2});
  MeshRenderer& body = car.AddComponent<MeshRenderer>();
  // Scaling by 2 turns 2 x 1 x 4 into 4 x 2 x 8, and the turn then exchanges x and z, giving 8 x 2
  // x 4.
  body.size = {2, 1, 4};
  body.offset = {0, 0.5f, 0};
  Aabb box = body.Bounds();
  // A quarter turn about y swaps the long axis onto x.
  EXPECT_NEAR(box.Size().x, 8, 1e-4f);
  EXPECT_NEAR(box.Size().y, 2, 1e-4f);
  EXPECT_NEAR(box.Size().z, 4, 1e-4f);
  // The offset is scaled too: 0.5 becomes 1 above the object's position. It lies along the axis of
  // rotation, so the turn does not move it.
  EXPECT_NEAR(Distance(box.Center(), {10, 1, 0}), 0, 1e-4f);

  // A plane has no height even though size.y is still 1, and the new bounds show the changed mesh
  // kind at once.
  body.mesh = MeshKind::Plane;
  EXPECT_NEAR(body.Bounds().Size().y, 0, 1e-4f);
}

TEST_F(RenderTest, SceneSettingsAndFog) {
  EXPECT_EQ(RenderSettings::Active(engine), nullptr);
  GameObject& sky = engine.activeScene().CreateObject("Sky");
  RenderSettings& settings = sky.AddComponent<RenderSettings>();
  EXPECT_EQ(RenderSettings::Active(engine), &settings);
  // Disabling the component is enough to withdraw its settings; the object stays active.
  settings.SetEnabled(false);
  EXPECT_EQ(RenderSettings::Active(engine), nullptr);

  Fog fog;
  EXPECT_FLOAT_EQ(fog.Visibility(1e6f), 1.0f);  // off
  fog.enabled = true;
  fog.mode = FogMode::Linear;
  fog.start = 100;
  fog.end = 300;
  EXPECT_FLOAT_EQ(fog.Visibility(50), 1.0f);
  // Linear fog is the remaining share of the range: (300 - 200) / (300 - 100) = 0.5. Before the
  // start and past the end the result is clamped to 1 and 0.
  EXPECT_FLOAT_EQ(fog.Visibility(200), 0.5f);
  EXPECT_FLOAT_EQ(fog.Visibility(400), 0.0f);
  fog.mode = FogMode::Exponential;
  fog.density = 0.02f;
  // Density times distance is 0.02 * 50 = 1. Squaring 1 changes nothing, so both exponential modes
  // give exp(-1) here.
  EXPECT_NEAR(fog.Visibility(50), std::exp(-1.0f), 1e-5f);
  fog.mode = FogMode::ExponentialSquared;
  EXPECT_NEAR(fog.Visibility(50), std::exp(-1.0f), 1e-5f);
  EXPECT_LT(fog.Visibility(100), fog.Visibility(50));
}

TEST_F(RenderTest, TextGlyphHeightScalesWithCharacterAndFontSize) {
  TextMesh& text = engine.activeScene().CreateObject("Popup").AddComponent<TextMesh>();
  EXPECT_FLOAT_EQ(text.GlyphHeight(), 1.0f);
  text.characterSize = 0.5f;
  text.fontSize = 40;
  // The height is 2: half the character size, but four times the font size of 10 that yields
  // height 1 at full character size.
  EXPECT_FLOAT_EQ(text.GlyphHeight(), 0.5f * 40 / 10);
}

}  // namespace
