// The first-person package: shots, reloads, grenades, head shots, the player's life, the weapon set, NPC fights
// and movement on the terrain.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Engine.h"
#include "engine/world/Terrain.h"
#include "packages/fps/FPSLook.h"
#include "packages/fps/FPSMovement.h"
#include "packages/fps/FPSPlayer.h"
#include "packages/fps/Npc.h"
#include "packages/fps/NpcBody.h"
#include "packages/fps/NpcBodyPart.h"
#include "packages/fps/NpcRegistry.h"
#include "packages/fps/Weapon.h"
#include "packages/fps/WeaponPickup.h"
#include "packages/fps/WeaponSet.h"

using namespace engine;
using namespace fps;

namespace {

/// A damage receiver that keeps every hit it was dealt.
class Target : public Component, public pkg::Damageable {
 public:
  std::string_view TypeName() const override { return "Target"; }
  // Stores a copy of the hit as dealt, so tests can read the amount, direction and flags after the
  // caller's DamageInfo is gone.
  void ApplyDamage(const pkg::DamageInfo& hit) override { hits.push_back(hit); }
  // Stays alive whatever it takes, so repeated hits on one target can be counted.
  bool IsDead() const override { return false; }
  std::vector<pkg::DamageInfo> hits;
};

/// The player's objects as the game's scene code lays them out.
struct Rig {
  // This is the object that moves, takes damage and is named as the attacker; its parent "Player"
  // is not kept here. The pointers are not owning and end with the scene's objects.
  GameObject* inner = nullptr;
  GameObject* camera = nullptr;
  FPSPlayer* player = nullptr;
  WeaponSet* set = nullptr;
  FPSMovement* movement = nullptr;
  FPSLook* look = nullptr;
};

// Holds one engine with an empty scene, plus helpers that fill it with a player, NPCs, targets and
// walls. Tests act through the Rig or a component, advance frames or seconds, then check the
// state, the recorded log and `events`.
class FpsTest : public ::testing::Test {
 protected:
  FpsTest() { Reset(); }

  // Replacing the engine destroys the old one with its scene, so each Rig, Npc or Target from
  // before is dangling afterwards. `events` is not cleared here; a test that loops over cases does
  // that itself.
  void Reset() {
    engine = std::make_unique<Engine>();
    engine->AddScene({"Test", [](Scene&) {}});
    engine->LoadSceneNow("Test");
    engine->log().SetRecording(true);
  }
  Scene& scene() { return engine->activeScene(); }
  NullAudioBackend& audio() { return dynamic_cast<NullAudioBackend&>(engine->audio().backend()); }

  // Both callbacks append to one list, so a test can check the order of a death and a head shot as
  // well as their number. Without a player the registry serves fights among NPCs only.
  NpcRegistry& MakeRegistry(GameObject* player = nullptr) {
    auto& registry = scene().CreateObject("Registry").AddComponent<NpcRegistry>();
    registry.player = player;
    registry.onNpcDied = [this](Npc& npc) { events.push_back("died " + npc.gameObject().name()); };
    // The part sits on a child object such as "Head", so the NPC's name is read from the parent.
    registry.onHeadShot = [this](NpcBodyPart& part) { events.push_back("head " + part.gameObject().parent()->name()); };
    return registry;
  }

  void MakeFlatTerrain() {
    GameObject& ground = scene().CreateObject("Terrain");
    // Half of 200 back on both axes, which puts the world origin in the middle of the ground.
    ground.transform().SetPosition({-100, 0, -100});
    auto& terrain = ground.AddComponent<Terrain>();
    terrain.width = terrain.length = 200;
  }

  /// Slots: 0 empty, then `gunSlots` guns named "Gun<slot>", the grenade in slot 10.
  Rig MakePlayer(Vec3 at, std::vector<int> gunSlots = {1, 2}, int ownedSlot = -1) {
    Rig rig;
    // The components are created and wired in one Construct call, so the references and the weapon
    // order are complete before the first frame runs.
    engine->Construct([&] {
      GameObject& root = scene().CreateObject("Player");
      rig.inner = &scene().CreateObject("PlayerInner", &root);
      rig.inner->transform().SetPosition(at);
      rig.player = &rig.inner->AddComponent<FPSPlayer>();
      rig.movement = &rig.inner->AddComponent<FPSMovement>();
      rig.look = &rig.inner->AddComponent<FPSLook>();
      rig.camera = &scene().CreateObject("Camera", rig.inner);
      // Eye height; many targets below sit at 1.7 so that the shot runs level.
      rig.camera->transform().SetLocalPosition({0, 1.7f, 0});
      rig.look->cameraPivot = rig.camera;
      rig.set = &rig.inner->AddComponent<WeaponSet>();
      rig.set->aimSource = rig.camera;
      // Slots 0 to 10. Entries that no gun fills stay null, which gives the tests their empty
      // slots. It must come before the loop, which writes by index.
      rig.set->weaponOrder.resize(11);
      for (int slot : gunSlots) {
        GameObject& gun = scene().CreateObject("Gun" + std::to_string(slot), rig.camera);
        // The default -1 matches no slot, so the guns begin unowned and start-up has to grant the
        // one it takes in hand.
        gun.AddComponent<Weapon>().owned = slot == ownedSlot;
        rig.set->weaponOrder[static_cast<std::size_t>(slot)] = &gun;
      }
      GameObject& frag = scene().CreateObject(Weapon::kGrenadeName, rig.camera);
      auto& grenade = frag.AddComponent<Weapon>();
      grenade.isGrenade = true;
      // No grenades at first; a test that throws grants both ownership and ammo.
      grenade.ammo = 0;
      rig.set->weaponOrder[WeaponSet::kGrenadeSlot] = &frag;
    });
    engine->RunFrames(1);  // Start: the weapon set takes its first gun in hand
    return rig;
  }

  // Builds the body along with the NPC but runs no frame, so a test can still set ranges, damage
  // and speed before the NPC first acts.
  Npc& MakeNpc(const std::string& name, Vec3 at, int faction, float hitPoints = 100) {
    Npc* npc = nullptr;
    engine->Construct([&] {
      GameObject& root = scene().CreateObject(name);
      root.transform().SetPosition(at);
      npc = &root.AddComponent<Npc>();
      npc->faction = faction;
      npc->hitPoints = npc->maxHitPoints = hitPoints;
      BuildNpcBody(root);
    });
    return *npc;
  }

  // The position is the centre of the sphere, so a level shot meets the surface one radius
  // earlier.
  Target& MakeTarget(const std::string& name, Vec3 at, float radius = 0.5f) {
    GameObject& object = scene().CreateObject(name);
    object.transform().SetPosition(at);
    object.AddComponent<SphereCollider>().radius = radius;
    return object.AddComponent<Target>();
  }

  void MakeWall(Vec3 at, Vec3 size) {
    GameObject& wall = scene().CreateObject("Wall");
    wall.transform().SetPosition(at);
    wall.AddComponent<BoxCollider>().size = size;
  }

  // Turns the player through the look component, so the shot follows the camera as it does in
  // play.
  static void Aim(Rig& rig, Vec3 point) { rig.look->LookAt(point); }

  // Entries read "died <name>" or "head <name>", in the order the registry reported them.
  std::vector<std::string> events;
  std::unique_ptr<Engine> engine;
};

// ---------------------------------------------------------------------------------------------------------------
// Shots

TEST_F(FpsTest, ShotHitsTheFirstDamageableOnItsRayButNotThroughWallsNorTheShooter) {
  Rig rig = MakePlayer({0, 0, 0});
  Weapon& gun = *rig.set->CurrentWeapon();
  gun.damage = 30;
  // A hundred shots a second leaves 0.01 s between rounds, so the single frame before the second
  // shot is enough of a wait.
  gun.fireRate = 100;
  // A collider of the shooter's own right in front of the muzzle: the shot must pass it.
  rig.set->CurrentWeapon()->gameObject().AddComponent<BoxCollider>().center = {0, 0, 0.8f};
  MakeRegistry(rig.inner);
  Npc& ahead = MakeNpc("Ahead", {0, 0, 10}, 2);
  // The line drops from 1.7 to 1.2 over 10 units and would be at 0.7 here, so only the first body
  // keeps this one unhurt.
  Npc& behindAhead = MakeNpc("BehindAhead", {0, 0, 20}, 2);
  Npc& walled = MakeNpc("Walled", {10, 0, 0}, 2);
  MakeWall({5, 1, 0}, {1, 4, 4});
  std::vector<float> shooterHits;
  // Filled only if the player is damaged, so an empty list shows that the collider on the gun
  // passed nothing on to its owner.
  rig.player->onHit = [&](float hp) { shooterHits.push_back(hp); };

  Aim(rig, {0, 1.2f, 10});
  ASSERT_TRUE(rig.set->Fire());
  EXPECT_FLOAT_EQ(ahead.hitPoints, 70);
  EXPECT_FLOAT_EQ(behindAhead.hitPoints, 100) << "the first body stops the round";

  engine->RunFrames(1);
  Aim(rig, {10, 1.2f, 0});
  // Fire reports that a round left the gun, not that it hurt someone.
  EXPECT_TRUE(rig.set->Fire()) << "a shot into a wall still went out";
  EXPECT_FLOAT_EQ(walled.hitPoints, 100);
  EXPECT_TRUE(shooterHits.empty());
  EXPECT_FLOAT_EQ(rig.player->hitPoints, 100);
}

TEST_F(FpsTest, ShotCarriesWhoFiredWhereAndThatItWasThePlayer) {
  Rig rig = MakePlayer({0, 0, 0});
  Target& target = MakeTarget("Target", {0, 1.7f, -10});
  std::vector<Vec3> shots;
  rig.set->onShot = [&](Vec3 at) { shots.push_back(at); };
  Aim(rig, {0, 1.7f, -10});
  ASSERT_TRUE(rig.set->Fire());
  ASSERT_EQ(target.hits.size(), 1u);
  const pkg::DamageInfo& hit = target.hits[0];
  EXPECT_FLOAT_EQ(hit.amount, rig.set->CurrentWeapon()->damage);
  EXPECT_EQ(hit.attacker, rig.inner);
  EXPECT_TRUE(hit.fromPlayer);
  EXPECT_FALSE(hit.explosion);
  // The centre is at -10 and the radius is 0.5, so the near surface lies at -9.5.
  EXPECT_NEAR(hit.point.z, -9.5f, 1e-3f);
  EXPECT_NEAR(hit.direction.z, -1, 1e-4f);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NEAR(shots[0].y, 1.7f, 1e-4f);

  // Out of range: no hit, but the shot was fired.
  rig.set->CurrentWeapon()->range = 5;
  // Waits out the fire rate, so only the range of 5 can keep the round from a surface 9.5 away.
  engine->RunSeconds(1);
  EXPECT_TRUE(rig.set->Fire());
  EXPECT_EQ(target.hits.size(), 1u);
}

TEST_F(FpsTest, ShotgunPelletsStrayWithinTheirConeAndEachHits) {
  Rig rig = MakePlayer({0, 0, 0});
  Weapon& gun = *rig.set->CurrentWeapon();
  gun.pellets = 6;
  gun.spreadDegrees = 5;
  Target& target = MakeTarget("Wide", {0, 1.7f, 5}, 1.0f);  // covers the whole 5 degree cone at that range
  Aim(rig, {0, 1.7f, 5});
  ASSERT_TRUE(rig.set->Fire());
  ASSERT_EQ(target.hits.size(), 6u);
  int strayed = 0;
  for (const auto& hit : target.hits) {
    // The aim is along +z, so the direction's z is the cosine of the angle off the aim: at 5
    // degrees about 0.996.
    EXPECT_GE(hit.direction.z, std::cos(5 * kDegToRad) - 1e-4f);
    // Counts pellets more than about 0.08 degrees off the aim. One is enough to show that the
    // spread is applied, whatever the random draw.
    if (hit.direction.z < 1 - 1e-6f) ++strayed;
  }
  EXPECT_GT(strayed, 0);
  EXPECT_EQ(gun.clip, gun.magazineSize - 1) << "one round for all the pellets";
}

TEST_F(FpsTest, FireRateClipAndReload) {
  Rig rig = MakePlayer({0, 0, 0});
  Weapon& gun = *rig.set->CurrentWeapon();
  // Two shots a second, so 0.5 s must pass between them. The waits of 0.4 and then 0.15 s fall on
  // either side of it.
  gun.fireRate = 2;
  gun.magazineSize = gun.clip = 2;
  gun.ammo = 3;
  gun.reloadSeconds = 1;

  EXPECT_TRUE(rig.set->Fire());
  EXPECT_FALSE(rig.set->Fire()) << "half a second between shots";
  engine->RunSeconds(0.4);
  EXPECT_FALSE(rig.set->Fire());
  engine->RunSeconds(0.15);
  EXPECT_TRUE(rig.set->Fire());
  EXPECT_EQ(gun.clip, 0);

  // Past the fire rate, so the refusal that follows comes from the empty clip alone.
  engine->RunSeconds(0.6);
  EXPECT_FALSE(rig.set->Fire()) << "an empty clip fires nothing and starts a reload";
  EXPECT_TRUE(gun.reloading);
  // The pull above began a reload of 1 s; 0.9 s is just short of its end and the next 0.15 s
  // passes it. The clip stays at 0 until then, as the rounds go in at the end.
  engine->RunSeconds(0.9);
  EXPECT_FALSE(rig.set->Fire()) << "no shot while reloading";
  EXPECT_EQ(gun.clip, 0);
  engine->RunSeconds(0.15);
  EXPECT_FALSE(gun.reloading);
  EXPECT_EQ(gun.clip, 2);
  // The reload took two rounds out of the reserve: 3 - 2 = 1.
  EXPECT_EQ(gun.ammo, 1);

  // The last round in reserve fills one; an empty reserve cannot reload.
  EXPECT_TRUE(rig.set->Fire());
  engine->RunSeconds(0.55);
  EXPECT_TRUE(rig.set->Fire());
  engine->RunSeconds(0.55);
  EXPECT_FALSE(rig.set->Fire());
  engine->RunSeconds(1.1);
  // The clip has room for two but the reserve held one, so one is all that moves.
  EXPECT_EQ(gun.clip, 1);
  EXPECT_EQ(gun.ammo, 0);
  EXPECT_TRUE(rig.set->Fire());
  engine->RunSeconds(0.55);
  EXPECT_FALSE(rig.set->Fire());
  // With clip and reserve both empty, the pull must not begin a reload that has nothing to load.
  EXPECT_FALSE(gun.reloading);
}

TEST_F(FpsTest, DrivingCancelsAReloadAndRefillSetsTheReserve) {
  Rig rig = MakePlayer({0, 0, 0});
  Weapon& gun = *rig.set->CurrentWeapon();
  // Below a full magazine, so that Reload has room to fill and really starts.
  gun.clip = 1;
  gun.ammo = 40;
  rig.set->Reload();
  EXPECT_TRUE(gun.reloading);
  rig.set->Driving();
  EXPECT_FALSE(gun.reloading);
  // Waits longer than a whole reload, so one that was merely hidden and not cancelled would show
  // in the clip.
  engine->RunSeconds(gun.reloadSeconds + 0.5);
  EXPECT_EQ(gun.clip, 1) << "the dropped reload loaded nothing";
  EXPECT_EQ(gun.ammo, 40);

  rig.set->Refill(310);
  // Refill sets the reserve of the gun the set started with, which is the gun in hand here.
  EXPECT_EQ(rig.set->WeaponAt(rig.set->firstWeaponSlot)->ammo, 310);
  rig.set->Refill(310);
  EXPECT_EQ(gun.ammo, 310) << "a set, not an addition";
}

// ---------------------------------------------------------------------------------------------------------------
// Grenades

TEST_F(FpsTest, OneThrowTakesOneGrenadeAndReportsOnce) {
  Rig rig = MakePlayer({0, 0, 0});
  Weapon& grenade = *rig.set->WeaponAt(WeaponSet::kGrenadeSlot);
  int thrown = 0;
  rig.set->onGrenadeThrown = [&] { ++thrown; };

  EXPECT_FALSE(rig.set->ThrowGrenade()) << "not owned yet";
  grenade.owned = true;
  grenade.ammo = 2;
  EXPECT_TRUE(rig.set->ThrowGrenade());
  EXPECT_EQ(thrown, 1);
  EXPECT_EQ(grenade.ammo, 1);
  EXPECT_FALSE(rig.set->ThrowGrenade()) << "the throw rate holds the next one";
  EXPECT_EQ(thrown, 1);
  // Long enough to pass the grenade's throw rate.
  engine->RunSeconds(1.1);
  EXPECT_TRUE(rig.set->ThrowGrenade());
  EXPECT_EQ(grenade.ammo, 0);
  engine->RunSeconds(1.1);
  EXPECT_FALSE(rig.set->ThrowGrenade()) << "none left";
  EXPECT_EQ(thrown, 2);
  // ThrowGrenade works with the gun still in hand, without selecting the grenade slot.
  EXPECT_FALSE(grenade.gameObject().activeSelf()) << "the grenade weapon itself stays hidden";
}

TEST_F(FpsTest, TheGrenadeTakenInHandShowsTheTriggerThrowsItAndTheGunComesBackAfterTheLast) {
  Rig rig = MakePlayer({0, 0, 0});
  Weapon& grenade = *rig.set->WeaponAt(WeaponSet::kGrenadeSlot);
  // Held as a reference to the object, because CurrentWeapon changes once the grenade is selected.
  GameObject& gun = rig.set->CurrentWeapon()->gameObject();
  int thrown = 0;
  rig.set->onGrenadeThrown = [&] { ++thrown; };

  EXPECT_FALSE(rig.set->SelectWeapon(WeaponSet::kGrenadeSlot)) << "none owned";
  grenade.owned = true;
  EXPECT_FALSE(rig.set->SelectWeapon(WeaponSet::kGrenadeSlot)) << "owned, but none left";
  EXPECT_TRUE(gun.activeSelf());

  grenade.ammo = 2;
  ASSERT_TRUE(rig.set->SelectWeapon(WeaponSet::kGrenadeSlot));
  EXPECT_TRUE(grenade.gameObject().activeSelf()) << "the grenade shows in hand";
  EXPECT_FALSE(gun.activeSelf());
  // With the grenade in hand the ordinary trigger throws it, and the same callback and count apply
  // as for ThrowGrenade.
  EXPECT_TRUE(rig.set->Fire());
  EXPECT_EQ(thrown, 1);
  EXPECT_EQ(grenade.ammo, 1);
  EXPECT_TRUE(grenade.gameObject().activeSelf()) << "one left, still in hand";
  engine->RunSeconds(1.1);
  EXPECT_TRUE(rig.set->Fire());
  EXPECT_EQ(thrown, 2);
  // No frame runs between the throw and these checks, so the switch back to the gun happens within
  // the Fire call itself.
  EXPECT_FALSE(grenade.gameObject().activeSelf());
  EXPECT_TRUE(gun.activeSelf()) << "the last one gone: the gun is back";
  EXPECT_EQ(rig.set->CurrentWeapon(), gun.GetComponent<Weapon>());
}

TEST_F(FpsTest, BlastHurtsEachReceiverInRangeOnceFallingOffAndNeverAsHeadShot) {
  MakeFlatTerrain();
  Rig rig = MakePlayer({0, 0, 0});
  MakeRegistry(rig.inner);
  Weapon& grenade = *rig.set->WeaponAt(WeaponSet::kGrenadeSlot);
  grenade.owned = true;
  grenade.ammo = 1;
  // The two looks below come at 1.9 and 2.1 s, one on either side of this fuse.
  grenade.fuseSeconds = 2;
  grenade.blastRadius = 6;
  grenade.blastDamage = 100;
  grenade.throwSpeed = 0.5f;
  rig.look->Turn(0, -80);  // straight down at the feet, so it lands at the origin

  // Against the radius of 6, Near is 2 from the origin, Far 4.5 and Outside 8. Even the closest
  // point of Outside, at 7.5, is out of reach.
  Target& near = MakeTarget("Near", {2, 0, 0});
  Target& far = MakeTarget("Far", {0, 0, 4.5f});
  Target& outside = MakeTarget("Outside", {-8, 0, 0});
  Target& twin = MakeTarget("Twin", {0, 0, -3});
  // A second collider on a child object, with no receiver of its own. A blast that dealt damage
  // per collider would hit Twin twice.
  scene().CreateObject("Arm", &twin.gameObject()).AddComponent<SphereCollider>().center = {0, 0, 0.6f};
  Npc& animal = MakeNpc("Animal", {3, 0, 3}, 2, 20);
  // Makes slow motion certain if a head shot were scored, so the later bulletTime check cannot
  // pass by luck.
  animal.gameObject().Find("Head")->GetComponent<NpcBodyPart>()->slowMotionChance = 1;
  std::vector<Vec3> shots;
  rig.set->onShot = [&](Vec3 at) { shots.push_back(at); };

  ASSERT_TRUE(rig.set->ThrowGrenade());
  engine->RunSeconds(1.9);
  EXPECT_TRUE(near.hits.empty()) << "the fuse is still burning";
  engine->RunSeconds(0.2);

  // Only the blast is reported through onShot; the throw adds no entry.
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NEAR(shots[0].x, 0, 0.5f);
  EXPECT_NEAR(shots[0].z, 0, 0.5f);
  ASSERT_EQ(near.hits.size(), 1u);
  ASSERT_EQ(far.hits.size(), 1u);
  ASSERT_EQ(twin.hits.size(), 1u) << "two colliders, one receiver";
  EXPECT_TRUE(outside.hits.empty());
  EXPECT_GT(near.hits[0].amount, far.hits[0].amount);
  EXPECT_GT(far.hits[0].amount, 0);
  // Damage already drops at 2 units from the centre, so it stays under the full 100.
  EXPECT_LT(near.hits[0].amount, 100);
  for (const Target* t : {&near, &far, &twin}) {
    EXPECT_TRUE(t->hits[0].explosion);
    EXPECT_TRUE(t->hits[0].fromPlayer);
    EXPECT_EQ(t->hits[0].attacker, rig.inner);
  }
  EXPECT_TRUE(animal.dead);
  EXPECT_EQ(events, (std::vector<std::string>{"died Animal"})) << "a blast kill is never a head shot";
  EXPECT_FALSE(rig.player->bulletTime);
  EXPECT_FLOAT_EQ(rig.player->hitPoints, 100) << "the thrower is spared";
  EXPECT_EQ(engine->Find("Grenade"), nullptr);
}

// ---------------------------------------------------------------------------------------------------------------
// Head shots

TEST_F(FpsTest, HeadShotRule) {
  // The first row meets all the conditions; each other row breaks one of them and must not score.
  // The distance limit leaves out 15 itself.
  struct Case {
    const char* name;
    float distance;
    bool explosion;
    bool fromPlayer;
    bool headPart;
    bool scoredBefore;
    bool killing;
    bool headShot;
  };
  const Case cases[] = {
      {"close killing shot", 14, false, true, true, false, true, true},
      {"at 15 units", 15, false, true, true, false, true, false},
      {"explosion", 5, true, true, true, false, true, false},
      {"not the player", 5, false, false, true, false, true, false},
      {"not a head", 5, false, true, false, false, true, false},
      {"scored before", 5, false, true, true, true, true, false},
      {"not a killing hit", 5, false, true, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each row, so no bullet time, sound or dead NPC carries over.
    Reset();
    events.clear();
    Rig rig = MakePlayer({0, 0, 0});
    MakeRegistry(rig.inner);
    // The hit comes to 10 x 2.5 = 25, which kills at 20 hit points and leaves 975 of 1000.
    Npc& npc = MakeNpc("Deer", {0, 0, 0}, 2, c.killing ? 20 : 1000);
    engine->RunFrames(1);
    auto& head = *npc.gameObject().Find("Head")->GetComponent<NpcBodyPart>();
    // A part counts as a head through its head shot sound. Clearing it takes away the score but
    // not the 2.5 multiplier, as the damage check holds for this row too.
    if (!c.headPart) head.headShotSound.clear();
    head.scoredHeadShot = c.scoredBefore;
    head.slowMotionChance = 1;
    // Measured from the head and not from the NPC's root, so the distance in the table is exact.
    rig.inner->transform().SetPosition(head.transform().position() + Vec3{c.distance, 0, 0});

    pkg::DamageInfo hit;
    hit.amount = 10;  // x 2.5 on the head
    hit.attacker = rig.inner;
    hit.fromPlayer = c.fromPlayer;
    hit.explosion = c.explosion;
    head.ApplyDamage(hit);

    // Hit points are not held at zero: the killing rows end at 20 - 25 = -5.
    EXPECT_FLOAT_EQ(npc.hitPoints, (c.killing ? 20 : 1000) - 25);
    std::vector<std::string> expected;
    // The death is reported before the head shot, and the list comparison holds that order.
    if (c.killing) expected.push_back("died Deer");
    if (c.headShot) expected.push_back("head Deer");
    EXPECT_EQ(events, expected);
    // The flag is set by a scored head shot and is not cleared by a refused one.
    EXPECT_EQ(head.scoredHeadShot, c.headShot || c.scoredBefore);
    EXPECT_EQ(rig.player->bulletTime, c.headShot);
    auto* source = head.GetComponent<AudioSource>();
    // The head may have no AudioSource when nothing was scored, so null is tested before the
    // source id is read.
    EXPECT_EQ(source != nullptr && audio().Find(source->sourceId()) != nullptr, c.headShot);
    if (c.headShot) {
      EXPECT_EQ(audio().Find(source->sourceId())->clip, "HeadShot");
      EXPECT_FLOAT_EQ(audio().Find(source->sourceId())->volume, 0.6f);
    }
  }
}

TEST_F(FpsTest, HeadShotSlowMotionRunsInRealSecondsThenGivesTheTimeBack) {
  Rig rig = MakePlayer({0, 0, 0});
  MakeRegistry(rig.inner);
  Npc& npc = MakeNpc("Boar", {0, 0, 8}, 3, 10);
  auto& head = *npc.gameObject().Find("Head")->GetComponent<NpcBodyPart>();
  head.slowMotionChance = 1;
  head.slowMotionSeconds = 1;
  engine->RunFrames(1);
  Aim(rig, head.transform().position());
  ASSERT_TRUE(rig.set->Fire());
  EXPECT_EQ(events, (std::vector<std::string>{"died Boar", "head Boar"}));
  // The shot only sets the flag; the player changes the time scale on the next frame.
  engine->RunFrames(1);
  EXPECT_NEAR(engine->time().timeScale, 0.35, 1e-6);
  // Counted in game time, the 1 s would last 1 / 0.35, or about 2.9 real seconds. It still holds
  // after 0.9 s and is over after 0.2 s more, so it counts real time.
  engine->RunSeconds(0.9);
  EXPECT_NEAR(engine->time().timeScale, 0.35, 1e-6);
  engine->RunSeconds(0.2);
  EXPECT_FALSE(rig.player->bulletTime);
  EXPECT_DOUBLE_EQ(engine->time().timeScale, 1.0);
}

// ---------------------------------------------------------------------------------------------------------------
// The player

TEST_F(FpsTest, PlayerHitsReportTheNewHitPointsAndDeathEndsWithOnDied) {
  Rig rig = MakePlayer({0, 0, 0});
  GameObject& voice = scene().CreateObject("Voice", rig.inner);
  auto& deathSound = voice.AddComponent<AudioSource>();
  // Keeps the source silent until the death, so hearing the clip in onDied shows that the death
  // started it.
  deathSound.playOnAwake = false;
  deathSound.clip = "PlayerDeath";
  rig.player->deathSound = &deathSound;
  rig.player->hitPoints = 30;
  std::vector<float> seen;
  int died = 0;
  rig.player->onHit = [&](float hp) { seen.push_back(hp); };
  rig.player->onDied = [&] {
    ++died;
    // The death handling is done by the time the game hears of it.
    EXPECT_TRUE(rig.player->dead);
    EXPECT_FALSE(rig.movement->enabled());
    EXPECT_FALSE(rig.look->enabled());
    EXPECT_TRUE(audio().IsAudible("PlayerDeath"));
  };

  // From 30: 20, 10, then -5, which kills. The fourth hit finds the player dead and neither
  // reports nor changes anything.
  for (float amount : {10.0f, 10.0f, 15.0f, 5.0f}) {
    pkg::DamageInfo hit;
    hit.amount = amount;
    rig.player->ApplyDamage(hit);
  }
  EXPECT_EQ(seen, (std::vector<float>{20, 10, -5})) << "hits on the dead are ignored";
  EXPECT_EQ(died, 1);

  // A revive: the game sets the hit points, then the start-up routines run.
  rig.player->hitPoints = 100;
  rig.player->StartCoroutine(rig.player->StartUp());
  rig.movement->StartCoroutine(rig.movement->StartUp());
  // No frame runs after StartCoroutine, so the reset must happen in the part of the routine that
  // runs at once.
  EXPECT_FALSE(rig.player->dead);
  EXPECT_FLOAT_EQ(rig.player->hitPoints, 100);
  EXPECT_EQ(rig.player->startUpCount, 1);
  EXPECT_TRUE(rig.movement->enabled());
}

// The player moves the scale between 1 and 0.35 only. A pause at 0 or a scale of 0.5 belongs to
// someone else and stays as it is.
TEST_F(FpsTest, BulletTimeNeverFightsAPause) {
  Rig rig = MakePlayer({0, 0, 0});
  Time& time = engine->time();
  rig.player->bulletTime = true;
  engine->RunFrames(1);
  EXPECT_NEAR(time.timeScale, 0.35, 1e-6);
  time.timeScale = 0;  // the pause menu
  engine->RunFrames(3);
  EXPECT_DOUBLE_EQ(time.timeScale, 0);
  // Cleared while paused: the scale must stay 0 and not jump to 1.
  rig.player->bulletTime = false;
  engine->RunFrames(3);
  EXPECT_DOUBLE_EQ(time.timeScale, 0) << "clearing bullet time does not end the pause";
  rig.player->bulletTime = true;
  time.timeScale = 1;  // resumed while still in bullet time
  engine->RunFrames(1);
  EXPECT_NEAR(time.timeScale, 0.35, 1e-6);
  rig.player->bulletTime = false;
  engine->RunFrames(1);
  EXPECT_DOUBLE_EQ(time.timeScale, 1);
  time.timeScale = 0.5;  // someone else's scale is left alone
  engine->RunFrames(1);
  EXPECT_DOUBLE_EQ(time.timeScale, 0.5);
}

// ---------------------------------------------------------------------------------------------------------------
// The weapon set

TEST_F(FpsTest, StartUpTakesTheStoredGunInHandAndShowsOnlyIt) {
  // With these guns, a stored number past the end gives the last gun, one below the start gives
  // the first, the empty slot 3 gives the next gun up, and no stored number gives the first.
  struct Case {
    bool stored;
    int selected;
    int expected;
  };
  // Guns in slots 1, 2 and 4; slot 3 empty; only gun 4 owned beforehand.
  const Case cases[] = {{true, 2, 2}, {true, 99, 4}, {true, -3, 1}, {true, 3, 4}, {false, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("SelectedWeapon " + (c.stored ? std::to_string(c.selected) : std::string("unset")));
    Reset();
    // Has to be stored before MakePlayer, whose first frame runs the start-up that reads it.
    if (c.stored) engine->store().SetInt("SelectedWeapon", c.selected);
    Rig rig = MakePlayer({0, 0, 0}, {1, 2, 4}, 4);  // its Start ran the start-up
    EXPECT_EQ(rig.set->firstWeaponSlot, c.expected);
    EXPECT_EQ(rig.set->currentSlot, c.expected);
    // Start-up grants the gun it takes, even when only gun 4 was owned before.
    EXPECT_TRUE(rig.set->CurrentWeapon()->owned);
    for (int slot : {1, 2, 4})
      EXPECT_EQ(rig.set->weaponOrder[static_cast<std::size_t>(slot)]->activeSelf(), slot == c.expected) << slot;
    EXPECT_FALSE(rig.set->weaponOrder[WeaponSet::kGrenadeSlot]->activeSelf());

    // A revive reads the key again.
    engine->store().SetInt("SelectedWeapon", 2);
    // Run directly, with no frame after it: the new gun is in hand as soon as the routine has
    // started.
    rig.set->StartCoroutine(rig.set->StartUp());
    EXPECT_EQ(rig.set->currentSlot, 2);
    EXPECT_TRUE(rig.set->weaponOrder[2]->activeSelf());
    EXPECT_EQ(rig.set->weaponOrder[4]->activeSelf(), false);
  }
}

TEST_F(FpsTest, PickUpGrantsTheWeaponOnce) {
  Rig rig = MakePlayer({0, 0, 0});
  Weapon& second = *rig.set->WeaponAt(2);
  second.ammo = 5;
  GameObject& crate = scene().CreateObject("ShotgunPickup");
  crate.SetTag("Usable");
  auto& pickup = crate.AddComponent<WeaponPickup>();
  pickup.weaponSlot = 2;
  pickup.ammo = 20;
  pickup.PickUp(*rig.set);
  pickup.PickUp(*rig.set);
  EXPECT_TRUE(second.owned);
  // 5 + 20 = 25; a second grant would have made it 45.
  EXPECT_EQ(second.ammo, 25);
  EXPECT_FALSE(crate.activeSelf());
  EXPECT_TRUE(rig.set->SelectWeapon(2));
  EXPECT_TRUE(second.gameObject().activeSelf());

  auto& broken = scene().CreateObject("Broken").AddComponent<WeaponPickup>();
  // Inside the order of 11 slots but empty. The pickup logs the slot and does not count as taken.
  broken.weaponSlot = 7;
  broken.PickUp(*rig.set);
  EXPECT_FALSE(broken.pickedUp);
  EXPECT_TRUE(engine->log().Contains("no weapon in slot 7"));
}

TEST_F(FpsTest, FlashlightTogglesOnlyOnAGunThatHasOne) {
  Rig rig = MakePlayer({0, 0, 0});
  Weapon& gun = *rig.set->CurrentWeapon();
  rig.set->ToggleFlashlight();
  EXPECT_FALSE(gun.lightOn);
  // The toggle asks the gun at each press, so setting this afterwards is enough for the next one
  // to work.
  gun.usesLight = true;
  rig.set->ToggleFlashlight();
  EXPECT_TRUE(gun.lightOn);
  rig.set->ToggleFlashlight();
  EXPECT_FALSE(gun.lightOn);
}

// ---------------------------------------------------------------------------------------------------------------
// NPCs

TEST_F(FpsTest, FriendsFightAnimalsAndAnimalsStayAllies) {
  MakeRegistry();
  Npc& friendly = MakeNpc("Friend", {0, 0, 0}, 1);
  friendly.attackRange = 20;
  // At 15 a hit the wolf's 40 hit points take three hits, about 1 s at this interval.
  friendly.attackDamage = 15;
  friendly.attackInterval = 0.5f;
  Npc& wolf = MakeNpc("Wolf", {0, 0, 10}, 2, 40);
  // Fast enough to cross the 10 units and bite before the third hit kills it.
  wolf.moveSpeed = 10;
  Npc& distant = MakeNpc("Distant", {0, 0, -60}, 3);
  Npc& deer = MakeNpc("Deer", {200, 0, 0}, 2);
  // One unit from the deer, so only the alliance of factions 2 and 3 keeps them from fighting.
  Npc& boar = MakeNpc("Boar", {201, 0, 0}, 3);
  engine->RunFrames(2);
  EXPECT_EQ(friendly.target(), &wolf.gameObject()) << "the nearest hostile";
  EXPECT_EQ(wolf.target(), &friendly.gameObject());
  EXPECT_EQ(deer.target(), nullptr) << "2 and 3 are allies; the friend is beyond sensing";

  engine->RunSeconds(2);
  EXPECT_TRUE(wolf.dead);
  EXPECT_LT(friendly.hitPoints, 100) << "the wolf bit back once it closed in";
  EXPECT_FLOAT_EQ(deer.hitPoints, 100);
  EXPECT_FLOAT_EQ(boar.hitPoints, 100);
  // Gives the friend a frame to drop the dead wolf and choose again.
  engine->RunFrames(1);
  EXPECT_EQ(friendly.target(), &distant.gameObject()) << "on to the next one";
}

TEST_F(FpsTest, AnimalsThatFollowThePlayerChaseAndBite) {
  MakeFlatTerrain();
  Rig rig = MakePlayer({0, 0, 0});
  MakeRegistry(rig.inner);
  Npc& bear = MakeNpc("Bear", {20, 0, 0}, 2);
  bear.moveSpeed = 10;
  bear.attackDamage = 7;
  Npc& idle = MakeNpc("Idle", {-20, 0, 0}, 3);
  std::vector<float> seen;
  rig.player->onHit = [&](float hp) { seen.push_back(hp); };

  engine->RunSeconds(1);
  EXPECT_EQ(bear.target(), nullptr);
  EXPECT_NEAR(bear.transform().position().x, 20, 1e-4f) << "no chase before the flag";

  bear.followPlayer = true;
  // 20 units at a speed of 10 take about 2 s, which leaves about a second for the first bite.
  engine->RunSeconds(3);
  EXPECT_EQ(bear.target(), rig.inner);
  EXPECT_LT(Distance(bear.transform().position(), rig.inner->transform().position()), bear.attackRange);
  EXPECT_NEAR(bear.transform().forward().x, -1, 1e-3f) << "it faces the player";
  ASSERT_FALSE(seen.empty());
  // 100 - 7 = 93. Only the first bite is checked, as the number of bites in the time is left open.
  EXPECT_FLOAT_EQ(seen[0], 93);
  // The flag belongs to each animal: this one was not told to follow and has not moved.
  EXPECT_NEAR(idle.transform().position().x, -20, 1e-4f);
}

TEST_F(FpsTest, ADeadNpcReportsOnceLeavesTheRollAndGoesFiveSecondsLater) {
  NpcRegistry& registry = MakeRegistry();
  Npc& stag = MakeNpc("Stag", {0, 0, 0}, 2, 30);
  Npc& doe = MakeNpc("Doe", {5, 0, 0}, 2, 30);
  engine->RunFrames(1);
  EXPECT_EQ(registry.LiveNpcs().size(), 2u);
  // A Ref turns false once the object is destroyed, which a plain reference could not show.
  Ref<GameObject> body(stag.gameObject());
  pkg::DamageInfo hit;
  hit.amount = 50;
  stag.ApplyDamage(hit);
  // The second hit lands on a dead NPC and must not report the death again.
  stag.ApplyDamage(hit);
  EXPECT_EQ(events, (std::vector<std::string>{"died Stag"}));
  // It leaves the live list at once, while the body stays in the scene for five seconds more.
  EXPECT_EQ(registry.LiveNpcs(), (std::vector<Npc*>{&doe}));
  engine->RunSeconds(4.9);
  EXPECT_TRUE(body);
  engine->RunSeconds(0.2);
  EXPECT_FALSE(body);
  EXPECT_EQ(registry.LiveNpcs().size(), 1u);
}

TEST_F(FpsTest, AnNpcWithoutARegistryLogsOnceAndStillFightsAndDies) {
  Npc& friendly = MakeNpc("Friend", {0, 0, 0}, 1);
  friendly.attackRange = 30;
  Npc& wolf = MakeNpc("Wolf", {0, 0, 10}, 2, 10);
  // Many frames pass, so a complaint repeated on each frame would push the count well above one.
  engine->RunSeconds(1);
  EXPECT_TRUE(wolf.dead);
  int errors = 0;
  // Counts only the friend's own error lines, as the wolf has no registry either.
  for (const LogLine& line : engine->log().Recorded())
    if (line.level == LogLevel::Error && line.text.find("Npc 'Friend'") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1);
}

// ---------------------------------------------------------------------------------------------------------------
// Movement and look

TEST_F(FpsTest, MovementWalksOnTheTerrainRunsFasterJumpsAndKeepsInBounds) {
  GameObject& ground = scene().CreateObject("Terrain");
  ground.transform().SetPosition({-50, 2, -50});
  auto& terrain = ground.AddComponent<Terrain>();
  // A steady slope along x with waves along z, so the walk goes over changing heights and a player
  // kept at a fixed height would fail.
  terrain.Generate([](float x, float z) { return 0.2f * x + std::sin(z * 0.3f); });
  Rig rig = MakePlayer({0, 0, 0});
  rig.movement->StartCoroutine(rig.movement->StartUp());
  // Start-up alone puts the player on the ground, before another frame runs.
  EXPECT_NEAR(rig.inner->transform().position().y, terrain.SampleHeight({0, 0, 0}), 1e-4f);

  // At 45 degrees a walk straight ahead changes x and z by the same amount, which the check after
  // the loop relies on.
  rig.look->Turn(45, 0);
  rig.movement->SetMoveInput({0, 1}, false);
  for (int frame = 0; frame < 60; ++frame) {
    engine->RunFrames(1);
    Vec3 p = rig.inner->transform().position();
    // Checked on each frame and not only at the end, so a brief sink or hop on the way is caught.
    // The assert stops at the first bad frame.
    ASSERT_NEAR(p.y, terrain.SampleHeight(p), 1e-3f) << "frame " << frame;
  }
  Vec3 walked = rig.inner->transform().position();
  // Sixty frames make one second, so the level distance equals the walk speed; climbing does not
  // shorten it.
  EXPECT_NEAR(std::hypot(walked.x, walked.z), rig.movement->walkSpeed, 0.1f);
  EXPECT_NEAR(walked.x, walked.z, 1e-3f) << "along its facing";

  rig.movement->SetMoveInput({0, 1}, true);
  engine->RunSeconds(0.5);
  Vec3 ran = rig.inner->transform().position();
  EXPECT_NEAR(std::hypot(ran.x - walked.x, ran.z - walked.z), rig.movement->runSpeed * 0.5f, 0.1f);

  // Standing still makes the jump go straight up, so the ground height under `up` is still the
  // right one after landing.
  rig.movement->SetMoveInput({}, false);
  rig.movement->Jump();
  engine->RunFrames(10);
  Vec3 up = rig.inner->transform().position();
  EXPECT_GT(up.y, terrain.SampleHeight(up) + 0.3f);
  EXPECT_FALSE(rig.movement->grounded());
  engine->RunSeconds(1);
  EXPECT_TRUE(rig.movement->grounded());
  EXPECT_NEAR(rig.inner->transform().position().y, terrain.SampleHeight(up), 1e-3f);

  rig.movement->bounds = MoveBounds{{-5, -5}, {5, 5}};
  // Sideways at a yaw of 45 degrees moves the player along x and z together, so three seconds of
  // running press against more than one edge.
  rig.movement->SetMoveInput({1, 0}, true);
  engine->RunSeconds(3);
  Vec3 kept = rig.inner->transform().position();
  EXPECT_LE(kept.x, 5 + 1e-4f);
  EXPECT_LE(kept.z, 5 + 1e-4f);
  EXPECT_GE(kept.z, -5 - 1e-4f);
}

TEST_F(FpsTest, LookTurnsClampsThePitchAndFacesAPoint) {
  Rig rig = MakePlayer({0, 0, 0});
  rig.look->Turn(90, 200);
  // The pitch stops at 80 instead of taking the full 200, which would tip the view over backwards.
  EXPECT_FLOAT_EQ(rig.look->pitch(), 80);
  EXPECT_NEAR(rig.inner->transform().forward().x, 1, 1e-4f);
  // The sine of 80 degrees is about 0.985, so a positive pitch looks up.
  EXPECT_GT(rig.camera->transform().forward().y, 0.98f) << "up is up";

  // From the eye this is 10 to the left, 10 up and 10 ahead, which sets the yaw to -45 whatever it
  // was before. The mouse checks below start from that value.
  Vec3 point{-10, 1.7f + 10, 10};
  rig.look->LookAt(point);
  Vec3 want = Normalize(point - rig.camera->transform().position());
  Vec3 got = rig.camera->transform().forward();
  EXPECT_NEAR(Dot(want, got), 1, 1e-4f);

  engine->input().SetAxis("Mouse X", 5);
  engine->RunFrames(1);
  // One frame adds the axis value times the sensitivity: 5 x sensitivity on top of -45.
  EXPECT_NEAR(rig.look->yaw(), -45 + 5 * rig.look->sensitivity, 1e-3f);
  // Back to zero, since the axis keeps its value and would go on turning the view on later frames.
  engine->input().SetAxis("Mouse X", 0);
  rig.look->SetEnabled(false);
  // A disabled look ignores direct calls to Turn as well, which is what holds the view still after
  // the player's death.
  rig.look->Turn(30, 0);
  EXPECT_NEAR(rig.look->yaw(), -45 + 5 * rig.look->sensitivity, 1e-3f) << "switched off";
}

}  // namespace
