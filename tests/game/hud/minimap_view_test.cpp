// The HUD minimap's picture: the round map, the player's arrow at its centre, and the icons where the minimap
// puts them, the career level's target species and friends in their own colours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/scene/Engine.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Texture.h"
#include "game/core/DamageManager.h"
#include "game/hud/MinimapView.h"
#include "game/modes/LevelManager.h"
#include "packages/minimap/MapEntity.h"
#include "packages/minimap/Minimap.h"
#include "scenes/SceneKit.h"
#include "scenes/WorldLooks.h"

using namespace engine;

namespace {

struct Pixel {
  int r, g, b, a;
};

class MinimapViewTest : public ::testing::Test {
 protected:
  MinimapViewTest() {
    engine.AddScene({"Hud", [](Scene&) {}});
    engine.LoadSceneNow("Hud");
    engine.Construct([&] {
      player = &engine.activeScene().CreateObject("Player");
      player->SetTag("Player");
      GameObject& canvas = scenes::MakeCanvas(engine.activeScene(), "Canvas");
      GameObject& hud = scenes::MakeRect(canvas, "HUD", {scenes::kStretch, {}, {}});
      made = scenes::BuildMinimapHud(hud, *player, 80);
      GameObject& careerObject = engine.activeScene().CreateObject("Career");
      career = &careerObject.AddComponent<game::LevelManager>();
      career->levelEnemyNumber = {2, 0};
    });
  }

  /// An animal of a species with a plain grey dot, like the hunt's templates give every animal.
  GameObject& Animal(int species, Vec3 at, const std::string& tag = "Animal") {
    GameObject* made = nullptr;
    engine.Construct([&] {
      GameObject& o = engine.activeScene().CreateObject("Animal" + std::to_string(species));
      o.SetTag(tag);
      o.transform().SetPosition(at);
      o.AddComponent<game::DamageManager>().enemyNumber = species;
      auto& icon = o.AddComponent<minimap::MapEntity>().icon;
      icon.color = {0.5f, 0.5f, 0.5f, 1};
      made = &o;
    });
    return *made;
  }

  Pixel At(Vec2 p) const {
    const Texture& t = *made.view->texture();
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    const std::uint8_t* q = &t.pixels[(static_cast<std::size_t>(y) * t.width + x) * 4];
    return {q[0], q[1], q[2], q[3]};
  }
  Pixel On(Vec3 world) const { return At(made.view->ToPixel(made.map->ToMap(world))); }
  static Pixel Of(Color c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255)), static_cast<int>(std::lround(c.a * 255))};
  }
  static void ExpectColor(Pixel got, Pixel want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 2) << what;
    EXPECT_NEAR(got.g, want.g, 2) << what;
    EXPECT_NEAR(got.b, want.b, 2) << what;
    EXPECT_NEAR(got.a, want.a, 2) << what;
  }

  Engine engine;
  GameObject* player = nullptr;
  scenes::MinimapHud made;
  game::LevelManager* career = nullptr;
};

TEST_F(MinimapViewTest, TheRoundMapShowsThePlayerAtTheCentreAndTheTargetSpeciesInItsColour) {
  Animal(2, {0, 0, 40});    // the level's target, half way to the edge straight ahead
  Animal(0, {-40, 0, 0});   // another species, half way to the left edge
  Animal(5, {0, 0, -200});  // out of range
  engine.RunFrames(2);

  ASSERT_NE(made.view, nullptr);
  const Texture& t = *made.view->texture();
  ASSERT_EQ(t.width, 160);
  ASSERT_EQ(t.height, 160);
  EXPECT_EQ(made.object->GetComponent<RawImage>()->texture.get(), &t);
  EXPECT_GT(t.version, 0u);

  const game::MinimapView& view = *made.view;
  ExpectColor(At({80, 80}), Of(view.playerColor), "the player's arrow at the centre");
  ExpectColor(At({80, 75}), Of(view.playerColor), "its tip points up, the way the player faces");
  ExpectColor(At({80, 68}), Of(view.background), "and ends short of the dot ahead");
  ExpectColor(At({80, 92}), Of(view.background), "the arrow is short");
  ExpectColor(On({0, 0, 40}), Of(view.targetColor), "the target species");
  ExpectColor(On({-40, 0, 0}), Pixel{128, 128, 128, 255}, "another species keeps its icon's colour");
  ExpectColor(At({2, 2}), Pixel{0, 0, 0, 0}, "outside the round map");
  ExpectColor(At({80, 1}), Of(view.rim), "the rim");
  ExpectColor(At({40, 120}), Of(view.background), "open ground");
  // Where the target dot is: straight ahead at half the radius, in the upper half of the picture.
  const Vec2 dot = view.ToPixel(made.map->ToMap({0, 0, 40}));
  EXPECT_NEAR(dot.x, 80, 0.5f);
  EXPECT_LT(dot.y, 50);
  EXPECT_GT(dot.y, 30);
}

TEST_F(MinimapViewTest, TheTargetColourFollowsTheLevelAndFriendsAndTheCarHaveTheirOwn) {
  Animal(2, {0, 0, 40});
  Animal(0, {-40, 0, 0});
  GameObject& mate = Animal(-1, {40, 0, 0}, "Friend");
  mate.GetComponent<minimap::MapEntity>()->icon.shape = minimap::MapIconShape::Arrow;
  engine.Construct([&] {
    GameObject& car = engine.activeScene().CreateObject("Car");
    car.transform().SetPosition({0, 0, -40});
    car.AddComponent<minimap::MapEntity>().icon.shape = minimap::MapIconShape::Car;
  });
  engine.RunFrames(2);
  const game::MinimapView& view = *made.view;
  ExpectColor(On({40, 0, 0}), Of(view.friendColor), "a friend");
  ExpectColor(On({0, 0, -40}), Of(view.carColor), "the car");

  career->activeLevel = 1;  // the next level hunts species 0
  engine.RunSeconds(0.5);
  ExpectColor(On({-40, 0, 0}), Of(view.targetColor), "the new target");
  ExpectColor(On({0, 0, 40}), Pixel{128, 128, 128, 255}, "the old one is plain again");

  // Outside a career match there is no target.
  career->gameObject().SetActive(false);
  EXPECT_EQ(game::MinimapView::CareerTargetSpecies(), -1);
  engine.RunSeconds(0.5);
  ExpectColor(On({-40, 0, 0}), Pixel{128, 128, 128, 255}, "no career, no target");
}

TEST_F(MinimapViewTest, TheMapTurnsWithThePlayer) {
  Animal(2, {40, 0, 0});  // to the player's right while facing +z
  engine.RunFrames(2);
  EXPECT_GT(made.view->ToPixel(made.map->ToMap({40, 0, 0})).x, 100);
  player->transform().SetEulerAngles({0, 90, 0});  // now facing it
  engine.RunSeconds(0.5);
  ExpectColor(At({80, 40}), Of(made.view->targetColor), "straight ahead once the player turns to it");
  ExpectColor(At({80, 75}), Of(made.view->playerColor), "the arrow still points up");
}

TEST_F(MinimapViewTest, AnIconTooLargeOrMisplacedDrawsWithinThePicture) {
  // Sizes and places from broken data: drawing is held to the texture, never an overflowing pixel index.
  Animal(0, {0, 0, 40}).GetComponent<minimap::MapEntity>()->icon.size = 1e30f;
  GameObject& lost = Animal(0, {0, 0, 20});
  lost.GetComponent<minimap::MapEntity>()->icon.shape = minimap::MapIconShape::Car;
  lost.GetComponent<minimap::MapEntity>()->icon.size = 3e38f;
  Animal(0, {std::nanf(""), 0, 0});
  engine.RunFrames(2);
  const game::MinimapView& view = *made.view;
  // The huge car, drawn after the huge dot, covers the whole texture; the player's arrow comes last.
  ExpectColor(At({2, 2}), Of(view.carColor), "a corner");
  ExpectColor(At({40, 120}), Of(view.carColor), "open ground");
  ExpectColor(At({80, 80}), Of(view.playerColor), "the player's arrow on top");
}

}  // namespace
