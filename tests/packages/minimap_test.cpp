// The minimap: placing world points on the map and the icons' life, fades included.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/Engine.h"
#include "packages/minimap/MapEntity.h"
#include "packages/minimap/Minimap.h"

using namespace engine;
using minimap::MapEntity;
using minimap::Minimap;

namespace {

// Each test gets its own engine with one loaded scene and a map in it. With a world radius of 50,
// a point 50 units from the centre lands at 1 on the map, and the expected values below all rest
// on that scale.
class MinimapTest : public ::testing::Test {
 protected:
  // The scene has to be loaded before activeScene() can give the map a home.
  MinimapTest() {
    engine.AddScene({"Field", [](Scene&) {}});
    engine.LoadSceneNow("Field");
    map = &engine.activeScene().CreateObject("Minimap").AddComponent<Minimap>();
    map->worldRadius = 50;
  }

  // The scene holds the object, so the returned reference is good as long as the object lives. The
  // icon takes the object's name, which lets a test recognise it later.
  MapEntity& MakeEntity(const char* name, Vec3 at) {
    GameObject& object = engine.activeScene().CreateObject(name);
    object.transform().SetPosition(at);
    MapEntity& entity = object.AddComponent<MapEntity>();
    entity.icon.name = name;
    return entity;
  }

  // Compares addresses, so two entities with the same name are not mixed up.
  bool Listed(const MapEntity& entity) const {
    auto shown = map->Entities();
    return std::find(shown.begin(), shown.end(), &entity) != shown.end();
  }

  Engine engine;
  Minimap* map = nullptr;
};

// One row for ToMap: heading in degrees, 0 facing +z and 90 facing +x; expected is x to the right
// and y up on the map.
struct ToMapCase {
  const char* what;
  float targetHeading;
  bool rotate;
  Vec3 world;
  Vec2 expected;
};

// Offsets from the target are divided by the radius: z 30 against the player's 10 gives 20 / 50 =
// 0.4. Height plays no part, as the differing y values show, and a point 100 units off gives 2, so
// ToMap does not clamp at the edge.
TEST_F(MinimapTest, ToMapPlacesPointsAroundTheTarget) {
  GameObject& player = engine.activeScene().CreateObject("Player");
  player.transform().SetPosition({10, 3, 10});
  map->SetTarget(&player);
  const ToMapCase cases[] = {
      {"ahead", 0, true, {10, 0, 30}, {0, 0.4f}},
      {"behind", 0, true, {10, 0, -15}, {0, -0.5f}},
      {"right", 0, true, {35, 9, 10}, {0.5f, 0}},
      {"centre", 0, true, {10, 0, 10}, {0, 0}},
      {"ahead of a target facing +x", 90, true, {30, 0, 10}, {0, 0.4f}},
      {"left of a target facing +x", 90, true, {10, 0, 30}, {-0.4f, 0}},
      {"behind a target facing -z", 180, true, {10, 0, 30}, {0, -0.4f}},
      {"north stays up when not rotating", 90, false, {10, 0, 30}, {0, 0.4f}},
      {"past the edge", 0, true, {10, 0, 110}, {0, 2}},
  };
  for (const ToMapCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Heading and rotation mode are set anew for each row, so no row depends on the one before it.
    player.transform().SetRotation(Quat::AngleAxis(c.targetHeading, Vec3::Up()));
    map->rotateWithTarget = c.rotate;
    Vec2 got = map->ToMap(c.world);
    EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
  }
}

TEST_F(MinimapTest, WithoutATargetTheMapCentresOnTheOrigin) {
  Vec2 got = map->ToMap({25, 0, -10});
  EXPECT_NEAR(got.x, 0.5f, 1e-6f);
  EXPECT_NEAR(got.y, -0.2f, 1e-6f);
}

// Two filters in turn: Entities() drops the hidden and the inactive one but keeps FarDeer, then
// IconsInRange() drops that too, as 80 exceeds the radius of 50.
TEST_F(MinimapTest, IconsInRangeKeepsShownEntitiesWithinTheRadius) {
  MapEntity& near = MakeEntity("Deer", {0, 0, 20});
  near.transform().SetRotation(Quat::AngleAxis(90, Vec3::Up()));
  MapEntity& far = MakeEntity("FarDeer", {0, 0, 80});
  MapEntity& hidden = MakeEntity("Hidden", {5, 0, 0});
  hidden.visible = false;
  MapEntity& inactive = MakeEntity("Inactive", {5, 0, 5});
  inactive.gameObject().SetActive(false);

  EXPECT_EQ(map->Entities(), (std::vector<MapEntity*>{&near, &far}));
  auto icons = map->IconsInRange();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].entity, &near);
  EXPECT_EQ(icons[0].data.name, "Deer");
  EXPECT_NEAR(icons[0].position.y, 0.4f, 1e-6f);
  EXPECT_NEAR(icons[0].rotationDegrees, 90, 1e-3f);
}

// The checks at 0.25 s and 0.55 s bracket the fade: about halfway at the first, over by the
// second. The icon stays listed while it fades.
TEST_F(MinimapTest, RemovingAnIconFadesItThenDropsIt) {
  MapEntity& deer = MakeEntity("Deer", {1, 0, 1});
  engine.RunFrames(1);
  deer.RemoveIcon();
  engine.RunSeconds(0.25);
  EXPECT_GT(deer.alpha(), 0.3f);
  EXPECT_LT(deer.alpha(), 0.7f);
  EXPECT_FALSE(deer.removed());
  EXPECT_TRUE(Listed(deer));

  engine.RunSeconds(0.3);
  EXPECT_TRUE(deer.removed());
  EXPECT_EQ(deer.alpha(), 0);
  EXPECT_FALSE(Listed(deer));
  EXPECT_NE(deer.gameObject().GetComponent<MapEntity>(), nullptr);  // the component stays for RestoreIcon

  // No frame runs between the restore and the checks, so the icon must be back at full alpha at
  // once, without a fade in.
  deer.RestoreIcon();
  EXPECT_TRUE(Listed(deer));
  EXPECT_EQ(deer.alpha(), 1);
}

// One second would outlast the whole fade at normal speed; with a time scale of 0 alpha must not
// move at all.
TEST_F(MinimapTest, FadeFollowsGameTime) {
  MapEntity& deer = MakeEntity("Deer", {1, 0, 1});
  engine.RunFrames(1);
  deer.RemoveIcon();
  engine.time().timeScale = 0;
  engine.RunSeconds(1);
  EXPECT_EQ(deer.alpha(), 1);
  EXPECT_TRUE(Listed(deer));
}

// No frame runs after the first removal, so the call itself has to do the work.
TEST_F(MinimapTest, ImmediateRemovalIsAtOnce) {
  MapEntity& deer = MakeEntity("Deer", {1, 0, 1});
  MapEntity& other = MakeEntity("Other", {2, 0, 2});
  deer.RemoveIcon(true);
  EXPECT_TRUE(deer.removed());
  EXPECT_EQ(deer.alpha(), 0);
  EXPECT_EQ(map->Entities(), (std::vector<MapEntity*>{&other}));

  other.RemoveIcon();  // an immediate call cuts a running fade short
  engine.RunFrames(2);
  // Without a fade under way the next call would not show that it cuts one short, hence the
  // assert.
  ASSERT_TRUE(other.fading());
  EXPECT_TRUE(engine.CallOperation(other, "RemoveIconNow"));
  EXPECT_TRUE(other.removed());
  EXPECT_TRUE(map->Entities().empty());
}

}  // namespace
