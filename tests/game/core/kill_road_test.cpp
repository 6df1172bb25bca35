// The road of a kill: from the packages' hooks to the popup, the coins and the mode's counter, in each
// mode; head shots; grenades; the car hand-over.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "game/HuntFixture.h"
#include "game/core/CarSeat.h"
#include "game/core/DamageManager.h"
#include "game/core/PlayerScript.h"
#include "game/modes/FreeModeManager.h"
#include "game/modes/LevelManager.h"
#include "game/modes/TDMMode.h"
#include "packages/fps/FPSPlayer.h"
#include "packages/fps/Weapon.h"
#include "packages/fps/WeaponPickup.h"
#include "packages/fps/WeaponSet.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/VehicleManager.h"

namespace hunt_test {
namespace {

using engine::GameObject;

// The fixture adds nothing of its own. Each test starts a mode through Start, whose callback
// writes the stored keys that mode is to begin with, and then checks the store, the HUD labels and
// the mode's manager against each other.
class KillRoadTest : public HuntFixture {};

// Amounts are compared with the manager's own perKillScore and totalEnemyThisLevel, so a change to
// the shipped numbers does not break the test; the relation between popup, coins and counter is
// what it holds.
TEST_F(KillRoadTest, CareerKillPaysShowsAndCounts) {
  Start("CareerMode", [&] { engine.store().SetInt("ActiveLevel", 1); });  // level 1 hunts hares
  auto& career = *game::LevelManager::instance;
  GameObject& hare = Spawn(kHare);
  KillAsPlayer(hare);
  EXPECT_EQ(Popups(), std::vector<std::string>{"+" + std::to_string(career.perKillScore)});
  EXPECT_EQ(Coins(), career.perKillScore);
  EXPECT_EQ(career.noOfKilledEnemies, 1);
  EXPECT_EQ(Label("Canvas/HUD/CareerHud/KilledNoText"), "1/" + std::to_string(career.totalEnemyThisLevel));
  EXPECT_EQ(Label("Canvas/HUD/CoinsText"), "0") << "the HUD label keeps the balance of the match start";

  // Another species is paid and replaced but not counted on this level.
  KillAsPlayer(Spawn(kDeer));
  // Coins add up over the match: the hare's pay plus the deer's makes two payments, while the
  // counter below stays at the one hare.
  EXPECT_EQ(Coins(), 2 * career.perKillScore);
  EXPECT_EQ(career.noOfKilledEnemies, 1);

  // The dead animal is swapped for its dead body and gone for good 5 s later.
  engine::Ref<GameObject> body = &hare;
  engine.RunFrames(2);
  // The object is inactive but still exists here, so the plain reference may still be used.
  EXPECT_FALSE(hare.activeSelf());
  engine.RunSeconds(5.1);
  // The Ref turns false once its object is destroyed. The reference `hare` must not be touched
  // after this point, which is why the check goes through `body`.
  EXPECT_FALSE(body);
}

// Free mode has no target species, so the wolf and the deer both count and both pay: two kills,
// label "2" and twice perKillScore.
TEST_F(KillRoadTest, FreeModeKillPaysAndCounts) {
  Start("FreeMode", [&] { engine.store().SetFloat("SelectedTime", 120); });
  auto& free = *game::FreeModeManager::instance;
  KillAsPlayer(Spawn(kWolf));  // an NPC animal counts too
  KillAsPlayer(Spawn(kDeer));
  EXPECT_EQ(free.noOfKilledEnemies, 2);
  EXPECT_EQ(Label("Canvas/HUD/FreeHud/KilledNoText"), "2");
  EXPECT_EQ(Coins(), 2 * free.perKillScore);
  EXPECT_TRUE(engine.log().Contains("Kill Count 2"));
}

// The order matters because scores and coins run on through the test: the deer leaves all at zero,
// the bear adds one payment, and the friendly must leave that one payment unchanged.
TEST_F(KillRoadTest, TeamMatchScoresNpcDeathsByFactionAndIgnoresCreatureAnimals) {
  Start("TDMMode");
  auto& tdm = *game::TDMMode::instance;
  KillAsPlayer(Spawn(kDeer));  // a creature-AI animal: no popup, no coins, no point
  EXPECT_TRUE(Popups().empty());
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(tdm.player_friendsScore, 0);

  KillAsPlayer(Spawn(kBear));  // faction 3: a point for the player's team, with the coins
  EXPECT_EQ(tdm.player_friendsScore, 1);
  EXPECT_EQ(Coins(), tdm.perKillScore);
  EXPECT_EQ(Label("Canvas/HUD/TdmHud/PlayerScoreText"), "1");

  // The friendly is made from the mode's own friendsAi object instead of Spawn, so it carries the
  // faction the mode gives its allies.
  GameObject& friendly = engine.Instantiate(*tdm.friendsAi, gm().player->transform().position(), {});
  KillAsPlayer(friendly);  // faction 1: a point for the animals, nothing paid
  EXPECT_EQ(tdm.enemyScore, 1);
  EXPECT_EQ(Coins(), tdm.perKillScore);
  EXPECT_EQ(Label("Canvas/HUD/TdmHud/EnemyScoreText"), "1");
}

// The limit is strict: 14.9 still earns the bonus and exactly 15 does not. The wolf is this
// level's quarry, so the kill itself counts at all four distances and just the bonus varies.
TEST_F(KillRoadTest, AKillingHeadShotPaysTwiceButNotFromFifteenUnits) {
  struct Case {
    float distance;
    bool bonus;
  };
  for (Case c : {Case{10, true}, Case{14.9f, true}, Case{15, false}, Case{25, false}}) {
    // All four cases share one engine and its store, so the coins of the case before must be
    // cleared or the sums below would be too high.
    engine.store().SetInt("Coins", 0);
    Start("CareerMode", [&] { engine.store().SetInt("ActiveLevel", 7); });  // level 7 hunts wolves
    auto& career = *game::LevelManager::instance;
    KillAsPlayer(Spawn(kWolf), c.distance);
    std::string kill = "+" + std::to_string(career.perKillScore);
    // The order of the popups is part of the check: the kill's own pay comes first, then the
    // bonus.
    EXPECT_EQ(Popups(), (c.bonus ? std::vector<std::string>{kill, "+200"} : std::vector<std::string>{kill}))
        << c.distance;
    // At 10 units the balance is perKillScore + 200, at 25 units perKillScore alone.
    EXPECT_EQ(Coins(), career.perKillScore + (c.bonus ? 200 : 0)) << c.distance;
    EXPECT_EQ(career.noOfHeadShotKilled, c.bonus ? 1 : 0) << c.distance;
    EXPECT_EQ(career.noOfKilledEnemies, 1);
  }
}

TEST_F(KillRoadTest, GrenadeControlFollowsTheStoredCount) {
  Start("FreeMode", [&] {
    engine.store().SetFloat("SelectedTime", 120);
    engine.store().SetInt("NoOfGrenades", 0);
  });
  EXPECT_FALSE(Active("Canvas/HUD/Controls/GrenadeBtn"));
  EXPECT_FALSE(gm().weapons->WeaponAt(10)->owned) << "no grenades: the weapon is not granted";

  // Starting the mode again is what makes the new count take effect; the control and its label are
  // set up from the store at the start.
  Start("FreeMode", [&] { engine.store().SetInt("NoOfGrenades", 3); });
  EXPECT_TRUE(Active("Canvas/HUD/Controls/GrenadeBtn"));
  EXPECT_EQ(Label("Canvas/HUD/Controls/GrenadeBtn/CountText"), "3");
  // `left` is the count expected after the throw, so three grenades give 2, 1 and 0. The store is
  // checked after each throw, not just at the end of the match.
  for (int left = 2; left >= 0; --left) {
    ASSERT_TRUE(gm().weapons->ThrowGrenade()) << left;
    EXPECT_EQ(engine.store().GetInt("NoOfGrenades"), left);
    engine.RunSeconds(2);  // the throw rate
  }
  EXPECT_EQ(Label("Canvas/HUD/Controls/GrenadeBtn/CountText"), "0");
  EXPECT_FALSE(Active("Canvas/HUD/Controls/GrenadeBtn"));
}

// The length of storedAfterEachThrow is also the number of grenades in hand at the start. With one
// stored and a crate of two there are three: the first two throws leave the store at 1 and the
// third takes it to 0, hence {1, 1, 0}.
TEST_F(KillRoadTest, PickedUpGrenadesAreThrownFirstAndTheStoredCountNeverGoesBelowZero) {
  const struct {
    const char* what;
    int stored;
    bool pickUp;
    std::vector<int> storedAfterEachThrow;
  } cases[] = {
      {"a pick-up with none bought", 0, true, {0, 0}},
      {"a pick-up on top of one bought", 1, true, {1, 1, 0}},
      {"a count left negative by an old save", -2, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start("FreeMode", [&] {
      engine.store().SetFloat("SelectedTime", 120);
      engine.store().SetInt("NoOfGrenades", c.stored);
    });
    if (c.pickUp) {
      GameObject* crate = nullptr;
      // The crate is recognised by the slot it grants, so the test does not depend on its name or
      // place among the pick-ups.
      for (const auto& child : engine.Find("Pickups")->children())
        if (child->GetComponent<fps::WeaponPickup>()->weaponSlot == fps::WeaponSet::kGrenadeSlot) crate = child.get();
      ASSERT_NE(crate, nullptr);
      gm().player->transform().SetPosition(crate->transform().position() - engine::Vec3{0, 0.3f, 0});
      engine.RunFrames(2);
      ASSERT_FALSE(crate->activeSelf()) << "picked up";
    }
    // This is 2, 3 and 0 for the three cases; with 0 the control must be hidden from the start and
    // the throwing loop does not run.
    const int inHand = static_cast<int>(c.storedAfterEachThrow.size());
    EXPECT_EQ(Active("Canvas/HUD/Controls/GrenadeBtn"), inHand > 0);
    EXPECT_EQ(Label("Canvas/HUD/Controls/GrenadeBtn/CountText"), std::to_string(inHand));
    for (int stored : c.storedAfterEachThrow) {
      ASSERT_TRUE(gm().weapons->ThrowGrenade());
      EXPECT_EQ(engine.store().GetInt("NoOfGrenades"), stored);
      engine.RunSeconds(2);  // the throw rate
    }
    // For the negative count this is the sole throw tried. It must be refused, and the stored -2
    // must have been brought up to at least 0 by the next check.
    EXPECT_FALSE(gm().weapons->ThrowGrenade()) << "none left: no throw";
    EXPECT_GE(engine.store().GetInt("NoOfGrenades"), 0);
    EXPECT_EQ(Label("Canvas/HUD/Controls/GrenadeBtn/CountText"), "0");
    EXPECT_FALSE(Active("Canvas/HUD/Controls/GrenadeBtn"));
  }
}

// With no mode named there is no manager to answer the death, so none of the four end panels may
// open. The damage of a million is far beyond any health, and rawValue must still follow the
// player's hit points.
TEST_F(KillRoadTest, ADeathOutsideTheThreeModesLeavesThePlayerDeadWithNoPanel) {
  Start("");
  pkg::DamageInfo hit;
  hit.amount = 1e6f;
  gm().playerInner->GetComponent<fps::FPSPlayer>()->ApplyDamage(hit);
  engine.RunSeconds(1);
  for (const char* panel : {"Canvas/FailPanel", "Canvas/PlayerDiePanel", "Canvas/WinLossPanel", "Canvas/RevivePanel"})
    EXPECT_FALSE(Active(panel)) << panel;
  EXPECT_FLOAT_EQ(gm().rawValue, gm().playerInner->GetComponent<fps::FPSPlayer>()->hitPoints);
}

TEST_F(KillRoadTest, EnteringAndLeavingTheCarAfterDrivingAway) {
  Start("FreeMode", [&] {
    engine.store().SetFloat("SelectedTime", 600);
    engine.store().SetInt("SelectedCar", 2);
  });
  engine.RunSeconds(1.1);  // the selected car shows after a second
  // The search that includes hidden objects is used so that a car that failed to appear is
  // reported by the assertion below instead of as a null pointer.
  GameObject& car = *engine.FindIncludingInactive("Cars/Car2");
  ASSERT_TRUE(car.activeInHierarchy());

  // An animal in the car's trigger shows no control; the player does.
  Spawn(kDeer, car.transform().position() - gm().player->transform().position());
  engine.RunFrames(3);
  EXPECT_FALSE(Active("Canvas/HUD/SitInButton"));
  gm().player->transform().SetPosition(car.transform().position() + engine::Vec3{1, 0, 0});
  engine.RunFrames(3);
  EXPECT_TRUE(Active("Canvas/HUD/SitInButton"));

  auto& controller = *car.GetComponent<vehicle::CarController>();
  // The second round starts from where the first drive ended, so it shows that entering and
  // leaving do not depend on the car's first place.
  for (int round = 0; round < 2; ++round) {
    gm().SitInCar();
    EXPECT_TRUE(controller.engineRunning) << "entering starts the engine, round " << round;
    // A parked car is kinematic and is not moved by forces; entering must release the body or the
    // drive below would go nowhere.
    EXPECT_FALSE(car.GetComponent<engine::PhysicsBody>()->isKinematic);
    EXPECT_FALSE(Active("Player"));
    EXPECT_TRUE(Active("Canvas/HUD/CarControls"));
    engine::Vec3 before = car.transform().position();
    engine.input().SetAxis("Vertical", 1);
    engine.RunSeconds(3);
    // The axis keeps its value until it is set again, so it is released before the player gets out
    // and the next round starts without throttle.
    engine.input().SetAxis("Vertical", 0);
    EXPECT_GT(engine::Distance(car.transform().position(), before), 5.0f) << "the car drove away";

    gm().OutInCar();
    EXPECT_FALSE(controller.engineRunning) << "leaving stops it, round " << round;
    EXPECT_TRUE(car.GetComponent<engine::PhysicsBody>()->isKinematic);
    EXPECT_TRUE(Active("Player"));
    // The exit point is a child of the car and is read after the drive, so its world position has
    // moved along with the car.
    engine::Vec3 exit = car.FindChild("ExitPoint")->transform().position();
    EXPECT_LT(engine::Distance(gm().player->transform().position(), exit), 0.01f)
        << "the player steps out beside the car where it stands now";
  }
}

// The deer is placed by its offset from the player, the player by absolute position. The deer must
// go first, since the volume switches its collider off after firing and could not be tried again.
TEST_F(KillRoadTest, ALevelFailVolumeFiresOnceForThePlayer) {
  Start("CareerMode");
  GameObject& volume = *engine.FindIncludingInactive("LevelFailVolumes/LevelFail0");
  Spawn(kDeer, volume.transform().position() - gm().player->transform().position());
  engine.RunSeconds(0.5);
  EXPECT_FALSE(Active("Canvas/FailPanel")) << "an animal does not fail the level";
  gm().player->transform().SetPosition(volume.transform().position());
  engine.RunSeconds(0.5);
  EXPECT_TRUE(Active("Canvas/FailPanel"));
  EXPECT_FALSE(volume.GetComponent<engine::BoxCollider>()->enabled()) << "each volume fires once";
}

// The player stays on the pick-up for several frames, so a grant repeated each frame would push
// the ammo past before + grant.ammo and fail the equality.
TEST_F(KillRoadTest, WalkingOntoAPickupGrantsItOnce) {
  Start("FreeMode", [&] { engine.store().SetFloat("SelectedTime", 120); });
  GameObject& pickup = *engine.FindIncludingInactive("Pickups/Pickup0");
  auto& grant = *pickup.GetComponent<fps::WeaponPickup>();
  fps::Weapon* weapon = gm().weapons->WeaponAt(grant.weaponSlot);
  ASSERT_NE(weapon, nullptr);
  int before = weapon->ammo;
  gm().player->transform().SetPosition(pickup.transform().position());
  engine.RunSeconds(0.2);
  EXPECT_TRUE(engine.log().Contains("Entered in " + pickup.name()));
  EXPECT_EQ(weapon->ammo, before + grant.ammo);
  EXPECT_TRUE(weapon->owned);
}

// The head is pitched 40 degrees inside a deer turned by 70, so comparing world directions fails
// if either the root's or the child's rotation is missed. The child "Pose" has no match in the
// deer and must keep its height of 5.
TEST_F(KillRoadTest, TheDeadBodyTakesTheAnimalsPoseByChildName) {
  Start("CareerMode");
  GameObject& deer = Spawn(kDeer);
  deer.transform().SetEulerAngles({0, 70, 0});
  GameObject* head = deer.FindChild("Head");
  head->transform().SetLocalEulerAngles({40, 0, 0});
  GameObject& copy = engine.activeScene().CreateObject("Copy");
  GameObject& copyHead = engine.activeScene().CreateObject("Head", &copy);
  GameObject& extra = engine.activeScene().CreateObject("Pose", &copy);
  extra.transform().SetLocalPosition({0, 5, 0});
  game::DamageManager::CopyTransformsRecurse(deer, copy);
  EXPECT_LT(engine::Distance(copy.transform().position(), deer.transform().position()), 1e-4f);
  EXPECT_LT(engine::Distance(copyHead.transform().forward(), head->transform().forward()), 1e-4f);
  EXPECT_EQ(extra.transform().localPosition().y, 5) << "a child with no namesake keeps its pose";
}

}  // namespace
}  // namespace hunt_test
