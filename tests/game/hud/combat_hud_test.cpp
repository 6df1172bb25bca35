// Combat in the real gameplay scene: shots that land, and what the HUD tells the player about them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../HuntFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/hud/CombatHud.h"
#include "game/modes/FreeModeManager.h"
#include "packages/creature/Animal.h"
#include "packages/fps/FPSLook.h"
#include "packages/fps/FPSPlayer.h"
#include "packages/fps/Grenade.h"
#include "packages/fps/GunScope.h"
#include "packages/fps/Npc.h"
#include "packages/fps/Weapon.h"
#include "packages/fps/WeaponSet.h"

namespace {

using engine::Vec3;
using hunt_test::HuntFixture;
using hunt_test::kDeer;
using hunt_test::kWolf;

constexpr int kPistolSlot = 1, kSniperSlot = 5;
constexpr const char* kAmmo = "Canvas/HUD/Controls/AmmoText";

class CombatTest : public HuntFixture {
 protected:
  /// Turns the player's camera toward a world point.
  void AimAt(Vec3 point) {
    engine::GameObject& cam = *gm().playerCam;
    cam.transform().SetRotation(engine::Quat::LookRotation(point - cam.transform().position()));
  }
  game::CombatHud& hud() {
    return *engine.FindIncludingInactive("Canvas/HUD/CombatHud")->GetComponent<game::CombatHud>();
  }
  fps::Weapon& gun() { return *gm().weapons->CurrentWeapon(); }
  /// A free hunt long enough for the test, with the gun of `slot` in hand.
  void StartHunt(int slot = kPistolSlot) {
    Start("FreeMode", [&] {
      engine.store().SetFloat("SelectedTime", 600);
      engine.store().SetInt(fps::WeaponSet::kSelectedWeaponKey, slot);
    });
  }
  /// Puts the player on the ground at x, z and lets the HUD look.
  void GoTo(float x, float z) {
    gm().player->transform().SetPosition({x, 0, z});
    engine.RunFrames(1);
  }
};

TEST_F(CombatTest, AmmoAndReloadReadoutsFollowTheGunInHand) {
  StartHunt(kPistolSlot);
  fps::WeaponSet& weapons = *gm().weapons;
  const int magazine = gun().magazineSize, reserve = gun().ammo;
  auto shown = [&](int clip, int ammo) { return std::to_string(clip) + " / " + std::to_string(ammo); };
  EXPECT_EQ(Label(kAmmo), shown(magazine, reserve));
  EXPECT_FALSE(Active("Canvas/HUD/Controls/ReloadBar"));

  AimAt(gm().playerCam->transform().position() + Vec3{0, 10, 1});  // into the sky
  ASSERT_TRUE(weapons.Fire());
  engine.RunFrames(1);
  EXPECT_EQ(Label(kAmmo), shown(magazine - 1, reserve));

  // The reload: the bar shows and fills with the reload's time, then goes as the clip fills.
  weapons.Reload();
  engine.RunSeconds(gun().reloadSeconds / 2);
  EXPECT_TRUE(hud().reloadShown);
  EXPECT_TRUE(Active("Canvas/HUD/Controls/ReloadBar"));
  EXPECT_NEAR(hud().reloadProgress, 0.5f, 0.05f);
  EXPECT_NEAR(hud().reloadFill->fillAmount(), hud().reloadProgress, 1e-6f);
  engine.RunSeconds(gun().reloadSeconds / 2 + 0.1);
  EXPECT_FALSE(hud().reloadShown);
  EXPECT_FALSE(Active("Canvas/HUD/Controls/ReloadBar"));
  EXPECT_EQ(Label(kAmmo), shown(magazine, reserve - 1));

  // Another gun in hand: its own rounds.
  ASSERT_TRUE(weapons.SelectWeapon(kSniperSlot));
  engine.RunFrames(1);
  EXPECT_EQ(Label(kAmmo), shown(gun().clip, gun().ammo));
  EXPECT_EQ(gun().gameObject().name(), "Sniper Rifle");
}

TEST_F(CombatTest, HitMarkerOnAHitAKillMarkOnAKillAndNothingOnAMiss) {
  struct Case {
    const char* shot;
    bool atTheDeer;
    float damageShare;  // of the deer's health, so the balance of the guns does not matter here
    std::string marker;
  };
  const Case cases[] = {{"a miss into the sky", false, 2, ""},
                        {"a hit that leaves it standing", true, 0.25f, "hit"},
                        {"a kill", true, 2, "kill"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    StartHunt(kSniperSlot);  // no spread: the round goes where it is aimed
    engine::GameObject& deer = Spawn(kDeer, {0, 0, 6});
    gun().damage = c.damageShare * deer.GetComponent<creature::Animal>()->maxHealth;
    const Vec3 body = deer.FindChild("Body")->transform().position();
    AimAt(c.atTheDeer ? body : gm().playerCam->transform().position() + Vec3{0, 10, 1});
    ASSERT_TRUE(gm().weapons->Fire());
    engine.RunFrames(1);
    EXPECT_EQ(hud().marker, c.marker);
    EXPECT_EQ(Active("Canvas/HUD/CombatHud/HitMarker"), c.marker == "hit");
    EXPECT_EQ(Active("Canvas/HUD/CombatHud/KillMarker"), c.marker == "kill");
    // The mark is brief.
    engine.RunSeconds(1);
    EXPECT_EQ(hud().marker, "");
    EXPECT_FALSE(Active("Canvas/HUD/CombatHud/HitMarker"));
    EXPECT_FALSE(Active("Canvas/HUD/CombatHud/KillMarker"));
  }
}

TEST_F(CombatTest, AGrenadeKillShowsTheKillMarkAndAGrenadeWoundTheHitMark) {
  struct Case {
    float blastShare;  // of the deer's health, at the blast's centre
    std::string marker;
  };
  for (const Case& c : {Case{0.3f, "hit"}, Case{5, "kill"}}) {
    SCOPED_TRACE(c.marker);
    StartHunt();
    engine::GameObject& deer = Spawn(kDeer, {0, 0, 6});
    engine.RunFrames(1);
    const float health = deer.GetComponent<creature::Animal>()->maxHealth;
    const Vec3 at = deer.FindChild("Body")->transform().position();
    fps::Grenade& grenade = fps::Grenade::Spawn(engine, at, Vec3{});
    grenade.thrower = gm().playerInner.Get();
    grenade.set = gm().weapons.Get();
    grenade.blastDamage = c.blastShare * health;
    grenade.fromPlayer = true;
    grenade.Explode();
    engine.RunFrames(1);
    EXPECT_EQ(hud().marker, c.marker);
    EXPECT_EQ(Active("Canvas/HUD/CombatHud/KillMarker"), c.marker == "kill");
    EXPECT_EQ(Active("Canvas/HUD/CombatHud/HitMarker"), c.marker == "hit");
  }
}

// The level-fail volumes lie past the edge of the hunting area (and over the lake); the warning comes up
// well before the player reaches one, and reaching the warning fails nothing.
TEST_F(CombatTest, MapEdgeWarningComesBeforeTheLevelFailVolume) {
  game::GameManager& match = Start("CareerMode");
  match.OK();
  struct Case {
    float x, z;
    const char* warning;  // how the text starts; null: none
  };
  const float edge = content()->map.width / 2 - content()->map.rimWidth;  // where walking stops
  constexpr const char* kEdge = "Turn back: leaving the hunting area";
  constexpr const char* kWater = "Turn back: deep water ahead";
  // The lake's fail volume is the last of map.json's; its shore a few metres off.
  const scenes::BoxInfo& lake = content()->map.levelFailVolumes.back();
  const Case cases[] = {{0, 0, nullptr},
                        {0, edge - 40, nullptr},
                        {0, edge - 12, kEdge},
                        {0, edge, kEdge},
                        {-edge, 0, kEdge},
                        {edge - 5, edge - 5, kEdge},
                        {lake.centre.x - lake.size.x / 2 - 8, lake.centre.z, kWater}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.z));
    GoTo(c.x, c.z);
    const bool warned = c.warning != nullptr;
    EXPECT_EQ(hud().edgeWarningShown, warned) << "distance " << hud().edgeDistance;
    EXPECT_EQ(Active("Canvas/HUD/CombatHud/EdgeWarning"), warned);
    if (warned) {
      EXPECT_GT(hud().edgeDistance, 0) << "warned only once inside a fail volume";
      EXPECT_EQ(Label("Canvas/HUD/CombatHud/EdgeWarning/Text").rfind(c.warning, 0), 0u);
    }
  }
  EXPECT_FALSE(Active("Canvas/FailPanel"));
}

TEST_F(CombatTest, HurtEdgeFacesTheAttacker) {
  struct Case {
    Vec3 from;
    const char* side;
  };
  // Looking along +z from the origin; +x is to the right.
  const Case cases[] = {{{0, 0, 5}, "front"},  {{0, 0, -5}, "behind"}, {{-5, 0, 1}, "left"},
                        {{5, 0, -1}, "right"}, {{3, 0, 4}, "front"},   {{0, 3, 0}, "front"}};
  for (const Case& c : cases)
    EXPECT_EQ(game::CombatHud::SideOf({0, 0, 0}, {0, 0, 1}, c.from), c.side) << c.from.x << " " << c.from.z;

  // A bite in the match: the edge on the wolf's side reddens, then fades.
  StartHunt();
  engine::GameObject& wolf = Spawn(kWolf, {-2, 0, 0});
  engine.RunSeconds(0.5);
  ASSERT_LT(gm().playerInner->GetComponent<fps::FPSPlayer>()->hitPoints, 100) << "the wolf did not bite";
  EXPECT_EQ(hud().hurtSide, "left");
  EXPECT_TRUE(Active("Canvas/HUD/HurtFlash/Left"));
  EXPECT_GT(hud().hurtLeft->color.a, hud().hurtRight->color.a);
  engine.Destroy(wolf);
  engine.RunSeconds(2);
  EXPECT_EQ(hud().hurtSide, "");
  EXPECT_FALSE(Active("Canvas/HUD/HurtFlash/Left"));
}

TEST_F(CombatTest, CoinLabelKeepsTheBalanceAndTheMatchsEarningsShowBesideIt) {
  engine.store().SetInt("Coins", 500);
  StartHunt();
  KillAsPlayer(Spawn(kDeer));
  engine.RunFrames(2);
  const int earned = Coins() - 500;
  ASSERT_GT(earned, 0);
  EXPECT_EQ(Label("Canvas/HUD/CoinsText"), std::to_string(gm().totalCoins)) << "the stored balance, as it was";
  EXPECT_EQ(Label("Canvas/HUD/MatchCoinsText"), "+" + std::to_string(earned) + " this match");
}

TEST_F(CombatTest, ScopesMagnifyByTheGunsZoomAndSlowTheLookAsMuch) {
  // A 2x view of 60 degrees: half the tangent of its half-angle.
  EXPECT_NEAR(fps::GunScope::ZoomedFieldOfView(60, 2),
              2 * std::atan(std::tan(30 * engine::kDegToRad) / 2) * engine::kRadToDeg, 1e-4f);
  EXPECT_FLOAT_EQ(fps::GunScope::ZoomedFieldOfView(60, 1), 60);

  struct Case {
    int slot;
    std::vector<float> zoom;  // the steps the wheel walks through
    bool scoped;
  };
  const Case cases[] = {{1, {1.3f}, false}, {2, {2}, false}, {3, {1.3f}, false}, {5, {4, 6, 8}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("slot " + std::to_string(c.slot));
    StartHunt(c.slot);
    auto& scope = *gm().playerInner->GetComponent<fps::GunScope>();
    auto& view = *gm().playerCam->GetComponent<engine::Camera>();
    auto& look = *gm().playerInner->GetComponent<fps::FPSLook>();
    const float fov = view.fieldOfView, sensitivity = look.sensitivity;
    EXPECT_EQ(gun().zoomSteps, c.zoom) << "from weapons.json";
    ASSERT_TRUE(scope.StartAim());
    for (std::size_t i = 0; i < c.zoom.size(); ++i) {
      if (i > 0) scope.StepZoom(1);
      EXPECT_FLOAT_EQ(scope.zoom, c.zoom[i]);
      EXPECT_FLOAT_EQ(view.fieldOfView, fps::GunScope::ZoomedFieldOfView(fov, c.zoom[i]));
      EXPECT_FLOAT_EQ(look.sensitivity, sensitivity / c.zoom[i]);
    }
    scope.StepZoom(1);  // past the last step it stays
    EXPECT_FLOAT_EQ(scope.zoom, c.zoom.back());
    EXPECT_EQ(scope.scoped, c.scoped);
    EXPECT_EQ(Active("Canvas/HUD/ScopeOverlay"), c.scoped);
    auto* model = gun().gameObject().GetComponentInChildren<engine::MeshRenderer>(true);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->enabled(), !c.scoped) << "the gun is put away behind a scope";

    // A reload lowers the gun: the aim ends and the view, look and model are as before.
    AimAt(gm().playerCam->transform().position() + Vec3{0, 10, 1});
    ASSERT_TRUE(gm().weapons->Fire());
    gm().weapons->Reload();
    engine.RunFrames(1);
    EXPECT_FALSE(scope.aiming);
    EXPECT_FLOAT_EQ(view.fieldOfView, fov);
    EXPECT_FLOAT_EQ(look.sensitivity, sensitivity);
    EXPECT_TRUE(model->enabled());
    EXPECT_FALSE(Active("Canvas/HUD/ScopeOverlay"));
    EXPECT_FALSE(scope.StartAim()) << "no aiming while reloading";
  }
}

// The drive control came only inside the trigger box; now it comes anywhere within a stride or two of the body.
TEST_F(CombatTest, DriveControlShowsNearTheCarOnEverySide) {
  Start("FreeMode", [&] {
    engine.store().SetFloat("SelectedTime", 600);
    engine.store().SetInt("SelectedCar", 0);
  });
  engine.RunSeconds(1.2);  // the car is put out a second in
  engine::GameObject* car = engine.Find("Cars/Car0");
  ASSERT_NE(car, nullptr);
  const Vec3 half = content()->cars[0].size * 0.5f;
  struct Case {
    const char* where;
    Vec3 offset;  // in the car's axes
    bool shown;
  };
  const Case cases[] = {{"at the driver's door", {-half.x - 0.6f, 0, 0}, true},
                        {"a step behind the tailgate", {0, 0, -half.z - 1.6f}, true},
                        {"by the front corner", {half.x + 1, 0, half.z + 1}, true},
                        {"well away", {0, 0, -half.z - 4}, false},
                        {"back at the door", {-half.x - 0.6f, 0, 0}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    gm().player->transform().SetPosition(car->transform().TransformPoint(c.offset));
    engine.RunFrames(3);
    EXPECT_EQ(Active("Canvas/HUD/SitInButton"), c.shown);
  }
}

TEST_F(CombatTest, MapEdgeWarningWhileDrivingComesBeforeTheLevelFails) {
  game::GameManager& match = Start("CareerMode", [&] { engine.store().SetInt("SelectedCar", 0); });
  match.OK();
  engine.RunSeconds(1.2);
  engine::GameObject* car = engine.Find("Cars/Car0");
  ASSERT_NE(car, nullptr);
  match.SitInCar();
  engine.RunFrames(2);
  const float edge = content()->map.width / 2;  // where the fail volumes begin, less their half depth
  for (float z : {0.0f, edge - 40, edge - 20}) {
    car->transform().SetPosition({0, car->transform().position().y, z});
    engine.RunFrames(1);
    EXPECT_EQ(hud().edgeWarningShown, z > edge - 30) << "at z " << z << ", " << hud().edgeDistance << " m";
  }
  EXPECT_FALSE(Active("Canvas/FailPanel")) << "warned, not yet failed";
}

TEST_F(CombatTest, TeamMatchScoresAreLabelled) {
  Start("TDMMode");
  EXPECT_TRUE(Active("Canvas/HUD/TdmHud/PlayerScoreCaption"));
  EXPECT_EQ(Label("Canvas/HUD/TdmHud/PlayerScoreCaption"), "Your team");
  EXPECT_EQ(Label("Canvas/HUD/TdmHud/EnemyScoreCaption"), "Animals");
}

// A playtest: sniper shots from point blank at the back of a wolf standing at the player's feet did not kill it.
// The body's collider was a capsule inside the drawn box, so a shot looking down past the head at the top of the
// back went over it and into the ground. The ray now meets the body where it is drawn.
TEST_F(CombatTest, PointBlankSniperShotAtAWolfsBackKillsIt) {
  const scenes::SpeciesInfo& wolfInfo = content()->species[kWolf];
  const Vec3 half = wolfInfo.look.bodySize * 0.5f;
  struct Case {
    const char* where;
    Vec3 aim;  // from the body's centre in the wolf's own axes, as parts of the body's half sizes
  };
  const Case cases[] = {{"top of the back over the rump", {0, 0.85f, -0.6f}},
                        {"top of the back, off the spine", {0.6f, 0.85f, -0.3f}},
                        {"middle of the back", {0, 0.85f, 0}}};
  // The free hunt: its kills end nothing, so one wolf after another can be shot.
  StartHunt(kSniperSlot);
  fps::WeaponSet& weapons = *gm().weapons;
  ASSERT_EQ(weapons.currentSlot, kSniperSlot);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    engine.RunSeconds(2);  // the bolt is worked between shots
    // Where a charging wolf stops to bite: facing the player, inside its reach. No frame runs before the shot.
    engine::GameObject& wolf = Spawn(kWolf, {0, 0, wolfInfo.attackRange * 0.8f});
    wolf.transform().SetRotation(engine::Quat::AngleAxis(180, Vec3::Up()));
    auto& npc = *wolf.GetComponent<fps::Npc>();
    const engine::Transform& body = wolf.FindChild("Body")->transform();
    AimAt(body.TransformPoint({c.aim.x * half.x, c.aim.y * half.y, c.aim.z * half.z}));
    const float before = npc.hitPoints, damage = gun().damage;
    ASSERT_TRUE(weapons.Fire());
    EXPECT_FLOAT_EQ(npc.hitPoints, before - damage) << "one body hit, neither over the back nor in the head";
    EXPECT_TRUE(npc.dead) << "the sniper's " << damage << " against the wolf's " << before;
  }
}

}  // namespace
