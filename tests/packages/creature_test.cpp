// The creature package: death and its hook, fleeing, gunshots, hunting, steering on the ground, inside the area
// and around walls, pause, and repeatable runs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/world/Terrain.h"
#include "packages/creature/Animal.h"
#include "packages/creature/AnimalAI.h"
#include "packages/creature/AnimalLook.h"
#include "packages/creature/Animator.h"
#include "packages/creature/CreatureWorld.h"

using namespace engine;
using creature::Animal;
using creature::AnimalAI;
using creature::AnimalLook;
using creature::AnimalState;
using creature::Animator;
using creature::AreaRect;
using creature::CreatureWorld;

namespace {

/// Stands in for the player: takes hits and remembers when they landed.
class HitTaker : public Component, public pkg::Damageable {
 public:
  // Collects hits in place of a real player. ApplyDamage appends to both lists on each call, so
  // times[i] is the moment hits[i] landed, and the interval test relies on that pairing.
  std::string_view TypeName() const override { return "HitTaker"; }
  void ApplyDamage(const pkg::DamageInfo& hit) override {
    hits.push_back(hit);
    // The stamp is read from the engine's own clock, so the spacing of strikes can be checked
    // against attackInterval without any wall-clock time.
    times.push_back(engine().time().time);
  }
  // Reports itself alive however many hits land, so a test can gather several strikes from one
  // attacker.
  bool IsDead() const override { return false; }
  std::vector<pkg::DamageInfo> hits;
  std::vector<double> times;
};

// Distance over the ground only: height is dropped, so {0, 4, 0} and {3, 0, 4} are 5 apart. Slopes
// and drawn height then don't disturb the flee and reach checks.
float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Holds one engine with an empty scene that each test fills through MakeWorld, Spawn and Wall. The
// members are public because Tracks builds a fixture by hand and uses them from outside. `prey` is
// null until MakeWorld has run.
class CreatureTest : public ::testing::Test {
 public:
  explicit CreatureTest(std::uint64_t seed = 1) : engine(Options(seed)) {
    engine.AddScene({"Hunt", [](Scene&) {}});
    engine.LoadSceneNow("Hunt");
    // Recording has to be on before anything is spawned, because several tests later count or
    // search the logged lines.
    engine.log().SetRecording(true);
  }

  // Static because it runs in the constructor's initializer list, before any member exists; the
  // seed is in the options by the time the engine is constructed.
  static EngineOptions Options(std::uint64_t seed) {
    EngineOptions options;
    options.seed = seed;
    return options;
  }

  /// The world, with a player far off unless placed.
  CreatureWorld& MakeWorld(Vec3 playerAt = {500, 0, 500}) {
    CreatureWorld* w = nullptr;
    // The callback fills `w` through a reference capture, so it must have run by the time
    // Construct returns; the return below dereferences the pointer.
    engine.Construct([&] {
      GameObject& player = engine.activeScene().CreateObject("Player");
      player.transform().SetPosition(playerAt);
      prey = &player.AddComponent<HitTaker>();
      w = &engine.activeScene().CreateObject("Creatures").AddComponent<CreatureWorld>();
      w->player = player;
      w->onAnimalDied = [this](Animal& a) {
        died.push_back(a.gameObject().name());
        // What the hook sees: the dead state is already in place.
        seenDead = a.dead && a.animator()->IsPlaying("Death") && !a.ai()->enabled();
      };
    });
    return *w;
  }

  // Puts Animal, AnimalAI and Animator on one root and then builds the body from the look. It
  // doesn't need a CreatureWorld, so tests may call it before MakeWorld or without it.
  Animal& Spawn(const std::string& name, Vec3 at, bool hostile = false, const AnimalLook& look = AnimalLook::Deer()) {
    Animal* animal = nullptr;
    engine.Construct([&] {
      GameObject& root = engine.activeScene().CreateObject(name);
      root.transform().SetPosition(at);
      animal = &root.AddComponent<Animal>();
      animal->hostile = hostile;
      root.AddComponent<AnimalAI>();
      root.AddComponent<Animator>();
      creature::BuildAnimalBody(root, look);
    });
    return *animal;
  }

  GameObject& Wall(Vec3 center, Vec3 size) {
    GameObject& wall = engine.activeScene().CreateObject("Wall");
    wall.transform().SetPosition(center);
    wall.AddComponent<BoxCollider>().size = size;
    return wall;
  }

  // Needs MakeWorld first, since it goes through `prey`.
  Vec3 PlayerAt() { return prey->transform().position(); }

  Engine engine;
  HitTaker* prey = nullptr;
  std::vector<std::string> died;
  bool seenDead = false;
};

// Naming an attacker also marks the hit as the player's: Hit(10, &hunter) has fromPlayer true,
// while Hit(60) has no attacker and fromPlayer false.
pkg::DamageInfo Hit(float amount, GameObject* attacker = nullptr) {
  pkg::DamageInfo hit;
  hit.amount = amount;
  hit.attacker = attacker;
  hit.fromPlayer = attacker != nullptr;
  return hit;
}

TEST_F(CreatureTest, KillingHitEntersTheDeadStateThenCallsTheHookOnce) {
  MakeWorld();
  Animal& deer = Spawn("Deer", {0, 0, 0});
  engine.RunFrames(2);

  // From full health of 100 this leaves 40, so the second 60 is the one that kills.
  deer.ApplyDamage(Hit(60));
  EXPECT_FALSE(deer.IsDead());
  EXPECT_FLOAT_EQ(deer.health, 40);
  EXPECT_TRUE(died.empty());

  deer.ApplyDamage(Hit(60));
  // Comparing the whole list checks the name and the count together, and stops the test if the
  // hook never ran.
  ASSERT_EQ(died, std::vector<std::string>{"Deer"});
  EXPECT_TRUE(seenDead);
  EXPECT_TRUE(deer.IsDead());
  EXPECT_LE(deer.health, 0);

  // Neither more damage nor a direct Kill may run the hook again on a dead animal, so the list
  // must still hold one name.
  deer.ApplyDamage(Hit(60));
  deer.Kill();
  EXPECT_EQ(died.size(), 1u);

  // It stays where it fell, still dead, and is no longer counted among the living.
  Vec3 fell = deer.transform().position();
  engine.RunSeconds(2);
  EXPECT_EQ(deer.transform().position(), fell);
  EXPECT_TRUE(deer.animator()->IsPlaying("Death"));
  EXPECT_FALSE(deer.ai()->enabled());
  // The body is still in the scene here; only the list of the living has dropped it.
  EXPECT_TRUE(engine.FindObjectOfType<CreatureWorld>()->LiveAnimals().empty());
}

TEST_F(CreatureTest, NonKillingHitMakesAPassiveAnimalFleeFromTheAttacker) {
  MakeWorld();
  Animal& deer = Spawn("Deer", {0, 0, 0});
  GameObject& hunter = engine.activeScene().CreateObject("Hunter");
  hunter.transform().SetPosition({0, 0, -30});  // beyond fleeRadius: only the hit can scare it
  engine.RunFrames(2);

  deer.ApplyDamage(Hit(10, &hunter));
  // No frame runs between the hit and this check, so the state has to change inside ApplyDamage
  // itself.
  EXPECT_EQ(deer.ai()->state(), AnimalState::Flee);
  EXPECT_EQ(deer.lastAttacker(), &hunter);
  float before = Flat(deer.transform().position(), hunter.transform().position());
  engine.RunSeconds(2);
  EXPECT_TRUE(deer.animator()->IsPlaying("Run"));
  // The hunter starts 30 away, so after two seconds the deer must be beyond 38: a net gain of over
  // 4 units a second, which has to be a run directed away from the hunter.
  EXPECT_GT(Flat(deer.transform().position(), hunter.transform().position()), before + 8);
}

TEST_F(CreatureTest, HitHostileAnimalTurnsOnItsAttacker) {
  MakeWorld();
  Animal& bear = Spawn("Bear", {0, 0, 0}, true, AnimalLook::Bear());
  GameObject& hunter = engine.activeScene().CreateObject("Hunter");
  hunter.transform().SetPosition({0, 0, 40});  // out of senseRadius
  auto& hunterBody = hunter.AddComponent<HitTaker>();
  engine.RunFrames(2);

  bear.ApplyDamage(Hit(10, &hunter));
  EXPECT_EQ(bear.ai()->state(), AnimalState::Chase);
  // The world's player is a different object, far off at {500, 0, 500}, so this shows that the
  // bear goes for whoever hit it and not for the player by default.
  EXPECT_EQ(bear.ai()->target(), &hunter);
  // Time to cross the 40 units and strike at least once; the assert below also guards the hits[0]
  // access.
  engine.RunSeconds(8);
  ASSERT_FALSE(hunterBody.hits.empty());
  EXPECT_EQ(hunterBody.hits[0].attacker, &bear.gameObject());
}

// One shot: how far from the deer it is fired and how loud it is. Loudness acts as a hearing
// distance, so 45 reaches a deer at 44 but not one at 60.
struct GunshotCase {
  const char* name;
  float distance;
  float loudness;
  bool flees;
};

class CreatureGunshotTest : public CreatureTest, public ::testing::WithParamInterface<GunshotCase> {};

TEST_P(CreatureGunshotTest, PassiveAnimalFleesOnlyFromShotsItHears) {
  const GunshotCase& c = GetParam();
  CreatureWorld& world = MakeWorld();
  Animal& deer = Spawn("Deer", {0, 0, 0});
  engine.RunFrames(2);
  Vec3 shot{0, 0, -c.distance};

  world.Gunshot(shot, c.loudness);
  // Comparing two booleans covers both outcomes: the deer must flee when it should and must not
  // when it shouldn't.
  EXPECT_EQ(deer.ai()->state() == AnimalState::Flee, c.flees);
  // Fleeing has to gain more than 6 units in 1.5 seconds, over 4 a second. A deer that didn't hear
  // the shot may still wander, so the other branch only sets an upper bound.
  float before = Flat(deer.transform().position(), shot);
  engine.RunSeconds(1.5);
  if (c.flees)
    EXPECT_GT(Flat(deer.transform().position(), shot), before + 6);
  else
    EXPECT_LT(Flat(deer.transform().position(), shot), before + 6);  // a walk at most
}

// The last argument names each case from its own `name` field. GoogleTest needs these names to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CreatureGunshotTest,
                         ::testing::Values(GunshotCase{"Near", 10, 45, true}, GunshotCase{"AtTheLimit", 44, 45, true},
                                           GunshotCase{"FarAway", 60, 45, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CreatureTest, GunshotMakesAHostileAnimalCharge) {
  CreatureWorld& world = MakeWorld({0, 0, 60});  // beyond senseRadius
  Animal& wolf = Spawn("Wolf", {0, 0, 0}, true, AnimalLook::Wolf());
  engine.RunFrames(2);
  EXPECT_NE(wolf.ai()->state(), AnimalState::Chase);
  // The shot lands at z 5 while the player stands at z 60. The wolf must take the player as its
  // target, although the call passes only a place and a loudness.
  world.Gunshot({0, 0, 5}, 45);
  EXPECT_EQ(wolf.ai()->state(), AnimalState::Chase);
  EXPECT_EQ(wolf.ai()->target(), &prey->gameObject());
}

TEST_F(CreatureTest, PassiveAnimalFleesFromANearbyPlayerThenCalmsDown) {
  CreatureWorld& world = MakeWorld({0, 0, -8});
  Animal& deer = Spawn("Deer", {0, 0, 0});
  engine.RunFrames(3);
  EXPECT_EQ(deer.ai()->state(), AnimalState::Flee);
  world.player->transform().SetPosition({0, 0, -500});  // the player goes away
  // The wait is read from the animal's own fleeTime plus a second's margin, so changing that
  // setting doesn't break the test.
  engine.RunSeconds(deer.ai()->fleeTime + 1);
  EXPECT_NE(deer.ai()->state(), AnimalState::Flee);
}

TEST_F(CreatureTest, HostileAnimalChasesAndStrikesThePlayerAtTheAttackInterval) {
  MakeWorld({0, 0, 15});
  Animal& bear = Spawn("Bear", {0, 0, 0}, true, AnimalLook::Bear());
  AnimalAI& ai = *bear.ai();
  ai.attackInterval = 1.0f;
  ai.attackDamage = 12;
  engine.RunFrames(3);
  EXPECT_EQ(ai.state(), AnimalState::Chase);
  EXPECT_TRUE(bear.animator()->IsPlaying("Run"));

  engine.RunSeconds(6);
  EXPECT_LE(Flat(bear.transform().position(), PlayerAt()), ai.attackRange * 1.25f);
  // Needed before the interval loop, which would check nothing with fewer than two strikes.
  ASSERT_GE(prey->hits.size(), 3u);
  for (const pkg::DamageInfo& hit : prey->hits) {
    EXPECT_FLOAT_EQ(hit.amount, 12);
    EXPECT_EQ(hit.attacker, &bear.gameObject());
    EXPECT_FALSE(hit.fromPlayer);
  }
  // Starts at 1 because each strike is compared with the one before. A strike can only land on a
  // frame, so the gap may be off by one frame, 1/60 of a second, plus a little for rounding.
  for (std::size_t i = 1; i < prey->times.size(); ++i)
    EXPECT_NEAR(prey->times[i] - prey->times[i - 1], 1.0, 1.0 / 60 + 1e-6) << "strike " << i;
}

TEST_F(CreatureTest, HostileAnimalIgnoresAPlayerBeyondItsSenses) {
  MakeWorld({0, 0, 40});
  Animal& wolf = Spawn("Wolf", {0, 0, 0}, true, AnimalLook::Wolf());
  // A small wander radius keeps chance walking from carrying the wolf towards the player at 40 and
  // making it chase for a good reason.
  wolf.ai()->wanderRadius = 3;
  engine.RunSeconds(4);
  EXPECT_NE(wolf.ai()->state(), AnimalState::Chase);
  EXPECT_TRUE(prey->hits.empty());
}

TEST_F(CreatureTest, AnimalsStayOnTheTerrainAndInsideTheArea) {
  GameObject& ground = engine.activeScene().CreateObject("Ground");
  ground.transform().SetPosition({-50, 0, -50});
  Terrain& terrain = ground.AddComponent<Terrain>();
  // Heights run between -5 and 5, so an animal left at its spawn height of 0 would soon fail the
  // height check.
  ASSERT_TRUE(terrain.Generate([](float x, float z) { return 3 * std::sin(x * 0.2f) + 2 * std::cos(z * 0.15f); }));
  CreatureWorld& world = MakeWorld();
  // Spans x -10 to 12 and z -8 to 9. The four deer start inside it at x -4, -1, 2 and 5; the stray
  // at x 30 does not.
  world.area = AreaRect{-10, -8, 12, 9};
  std::vector<Animal*> herd;
  for (int i = 0; i < 4; ++i) herd.push_back(&Spawn("Deer" + std::to_string(i), {i * 3.0f - 4, 0, 0}));
  herd.push_back(&Spawn("Stray", {30, 0, 0}));  // starts outside: brought in
  // These frames let the animals drop onto the ground and the stray be brought in before every
  // frame is checked.
  engine.RunFrames(2);

  for (int second = 0; second < 20; ++second) {
    // Fires at seconds 0, 4, 8, 12 and 16, so the herd is scared again and again.
    if (second % 4 == 0) world.Gunshot({1, 0, 0}, 45);  // drives them at the edges
    for (int frame = 0; frame < 60; ++frame) {
      // One frame at a time, so that even a single step off the ground or over the edge is caught.
      engine.RunFrames(1);
      for (Animal* a : herd) {
        Vec3 p = a->transform().position();
        ASSERT_NEAR(p.y, terrain.SampleHeight(p), 1e-4f) << a->gameObject().name();
        ASSERT_TRUE(world.area->Contains(p)) << a->gameObject().name() << " at " << p.x << ", " << p.z;
      }
    }
  }
}

TEST_F(CreatureTest, WithoutATerrainAnimalsWalkOnFlatGround) {
  MakeWorld();
  // Spawned 4 above the ground on purpose: with no terrain to sample, the animal must come down to
  // exactly y 0.
  Animal& deer = Spawn("Deer", {0, 4, 0});
  engine.RunFrames(2);
  deer.ai()->FleeFrom({0, 0, -5});
  engine.RunSeconds(1);
  EXPECT_EQ(deer.transform().position().y, 0);
}

TEST_F(CreatureTest, WallAheadIsSteeredAround) {
  MakeWorld({0, 0, 14});
  // The wall spans x -5 to 5 and stands across the straight line from the bear to the player at z
  // 14, so the bear has to go several units sideways to get round.
  GameObject& wall = Wall({0, 1.5f, 7}, {10, 3, 0.5f});
  Animal& bear = Spawn("Bear", {0, 0, 0}, true, AnimalLook::Bear());
  AnimalAI& ai = *bear.ai();
  auto* box = wall.GetComponent<BoxCollider>();
  bool reached = false;
  // Up to 900 frames, 15 seconds, ending at the first strike.
  for (int frame = 0; frame < 60 * 15 && !reached; ++frame) {
    engine.RunFrames(1);
    // The gap is measured from probeHeight above the feet, and must stay over half the body radius
    // on each frame, so cutting through a corner fails as well.
    Vec3 probe = bear.transform().position() + Vec3{0, ai.probeHeight, 0};
    ASSERT_GT(Distance(box->ClosestPoint(probe), probe), ai.bodyRadius * 0.5f) << "walked into the wall";
    reached = !prey->hits.empty();
  }
  EXPECT_TRUE(reached) << "never got past the wall to the player";
  // The strike must have come from the player's side of the wall, not through it.
  EXPECT_GT(bear.transform().position().z, 7);
}

TEST_F(CreatureTest, FleeingIntoAWallNeverGoesThroughIt) {
  MakeWorld();
  // 80 wide, so its ends are 40 away on either side and the deer can't get round in three seconds.
  // The deer flees from z -10, which sends it straight at the wall.
  GameObject& wall = Wall({0, 1.5f, 5}, {80, 3, 0.5f});
  Animal& deer = Spawn("Deer", {0, 0, 0});
  engine.RunFrames(2);
  deer.ai()->FleeFrom({0, 0, -10});
  auto* box = wall.GetComponent<BoxCollider>();
  for (int frame = 0; frame < 60 * 3; ++frame) {
    engine.RunFrames(1);
    Vec3 p = deer.transform().position();
    ASSERT_LT(p.z, 5) << "passed through the wall";
    // Measured 0.6 above the feet, well within the wall's height, so the deer must also keep a gap
    // and not merely stay on its side.
    ASSERT_GT(Distance(box->ClosestPoint(p + Vec3{0, 0.6f, 0}), p + Vec3{0, 0.6f, 0}), 0.25f);
  }
  EXPECT_GT(Flat(deer.transform().position(), {0, 0, -10}), 10.5f) << "it should have run along the wall";
}

TEST_F(CreatureTest, PausedGameHoldsAnimalsInPlace) {
  MakeWorld({0, 0, 12});
  Animal& bear = Spawn("Bear", {0, 0, 0}, true, AnimalLook::Bear());
  Animal& deer = Spawn("Deer", {20, 0, 12});
  // Half a second first, so that clips and timers are already running when the pause begins.
  engine.RunSeconds(0.5);
  Vec3 bearAt = bear.transform().position(), deerAt = deer.transform().position();
  float clip = bear.animator()->stateTime(), timer = deer.ai()->stateTimer();

  // Frames still run with a time scale of 0, so the exact comparisons below show that no movement,
  // clip or timer advances on scaled time.
  engine.time().timeScale = 0;
  engine.RunSeconds(2);
  EXPECT_EQ(bear.transform().position(), bearAt);
  EXPECT_EQ(deer.transform().position(), deerAt);
  EXPECT_EQ(bear.animator()->stateTime(), clip);
  EXPECT_EQ(deer.ai()->stateTimer(), timer);
  EXPECT_TRUE(prey->hits.empty());

  engine.time().timeScale = 1;
  engine.RunSeconds(0.5);
  // Only the bear is checked after resuming: it is hostile and started 12 from the player, whereas
  // a passive deer may be standing still.
  EXPECT_NE(bear.transform().position(), bearAt);
}

/// A herd's tracks over half a minute of wandering and one scare.
std::vector<Vec3> Tracks(std::uint64_t seed) {
  // A fixture can't be instantiated while TestBody is pure virtual, so this local type gives it an
  // empty one. That lets one test build several engines, each with its own seed.
  struct Run : CreatureTest {
    explicit Run(std::uint64_t s) : CreatureTest(s) {}
    void TestBody() override {}
  } run(seed);
  CreatureWorld& world = run.MakeWorld();
  std::vector<Animal*> herd;
  for (int i = 0; i < 3; ++i) herd.push_back(&run.Spawn("Deer" + std::to_string(i), {i * 6.0f, 0, 0}));
  std::vector<Vec3> tracks;
  for (int second = 0; second < 30; ++second) {
    if (second == 15) world.Gunshot({6, 0, -5}, 30);
    run.engine.RunSeconds(1);
    // Three positions a second for 30 seconds give 90 entries in a fixed order, so two runs can be
    // compared element by element.
    for (Animal* a : herd) tracks.push_back(a->transform().position());
  }
  return tracks;
}

TEST(CreatureRepeatTest, SameSeedRepeatsTheRunAndAnotherSeedDoesNot) {
  std::vector<Vec3> first = Tracks(7);
  // Exact equality, with no tolerance: the smallest difference in any position counts as a run
  // that did not repeat.
  EXPECT_EQ(first, Tracks(7));
  // Without this, the test would also pass if the seed had no effect at all.
  EXPECT_NE(first, Tracks(8));
}

TEST_F(CreatureTest, BodyPartsAreNamedAndRaysHitTheAnimal) {
  Animal& boar = Spawn("Boar", {0, 0, 10}, false, AnimalLook::Boar());
  GameObject& root = boar.gameObject();
  for (const char* part : {"Body", "Head", "Neck", "LegFL", "LegFR", "LegBL", "LegBR", "Tail"}) {
    GameObject* child = root.FindChild(part);
    // An assert rather than an expectation, because the next line dereferences the pointer.
    ASSERT_NE(child, nullptr) << part;
    EXPECT_NE(child->GetComponent<MeshRenderer>(), nullptr) << part;
  }
  // These paths are looked up under the head: a boar has tusks and no antlers, so the look must
  // decide which extras are built.
  EXPECT_NE(root.Find("Head/TuskL"), nullptr);
  EXPECT_EQ(root.Find("Head/AntlerL"), nullptr);
  EXPECT_NE(root.FindChild("Body")->GetComponent<engine::BoxCollider>(), nullptr);
  EXPECT_NE(root.FindChild("Neck")->GetComponent<CapsuleCollider>(), nullptr);
  EXPECT_NE(root.FindChild("Head")->GetComponent<CapsuleCollider>(), nullptr);

  // A shot along the ground at body height finds the animal through its collider.
  RaycastHit hit;
  // The height is taken from the built body, so the ray still meets it if the look's proportions
  // change.
  float bodyY = root.FindChild("Body")->transform().position().y;
  ASSERT_TRUE(engine.physics().Raycast({0, bodyY, 0}, {0, 0, 1}, 50, hit));
  ASSERT_NE(hit.collider, nullptr);
  // The collider sits on a body part while Animal is on the root, so the hit is traced up through
  // the parents to find what takes the damage.
  EXPECT_EQ(hit.collider->gameObject().GetComponentInParent<pkg::Damageable>(), &boar);

  // Building twice is refused rather than doubling the parts.
  creature::BuildAnimalBody(root, AnimalLook::Boar());
  EXPECT_TRUE(engine.log().Contains("already has a body"));
  int bodies = 0;
  // The comparison adds 1 or 0, which counts the children named Body; a second build would have
  // made it 2.
  for (const auto& child : root.children()) bodies += child->name() == "Body";
  EXPECT_EQ(bodies, 1);
}

// The body's collider is the box that is drawn: a shot at the edge of the back, the belly or a corner of the rump
// from close behind and above strikes the animal (a capsule inside the box let those through).
TEST_F(CreatureTest, ShotsAtTheEdgesOfTheDrawnBodyHitIt) {
  const std::pair<const char*, AnimalLook> looks[] = {
      {"Wolf", AnimalLook::Wolf()}, {"Deer", AnimalLook::Deer()}, {"Bear", AnimalLook::Bear()}};
  float x = 0;
  for (const auto& [name, look] : looks) {
    SCOPED_TRACE(name);
    // The animals stand at x 20, 40 and 60, so a ray aimed at one doesn't meet another.
    x += 20;
    Animal& animal = Spawn(name, {x, 0, 10}, false, look);  // faces +z, away from a shooter behind it
    const Vec3 body = animal.gameObject().FindChild("Body")->transform().position();
    // 0.45 of a full size is 90% of the half size, so the aim points lie just inside the drawn
    // faces: a width of 1 reaches 0.5 from the middle and is aimed at 0.45.
    const float w = look.bodyWidth * 0.45f, h = look.bodyHeight * 0.45f, l = look.bodyLength * 0.45f;
    const Vec3 eye = body + Vec3{0, 1.0f, -look.bodyLength * 0.5f - 1.5f};  // point blank, behind and above
    // In order: the top of the rump, the middle of the back, an upper rump corner, the opposite
    // lower corner and the lower edge of the rump.
    for (const Vec3 aim : {Vec3{0, h, -l}, Vec3{0, h, 0}, Vec3{w, h, -l}, Vec3{-w, -h, -l}, Vec3{0, -h, -l}}) {
      RaycastHit hit;
      ASSERT_TRUE(engine.physics().Raycast(eye, body + aim - eye, 20, hit));
      ASSERT_NE(hit.collider, nullptr) << "aimed at " << aim.x << " " << aim.y << " " << aim.z;
      EXPECT_EQ(hit.collider->gameObject().GetComponentInParent<pkg::Damageable>(), &animal);
    }
  }
}

TEST_F(CreatureTest, AnimatorRecordsStatesAndReportsAnUnknownOneOnce) {
  Animal& deer = Spawn("Deer", {0, 0, 0});
  Animator& anim = *deer.animator();
  deer.ai()->SetEnabled(false);  // so nothing else plays
  anim.Play("Walk");
  engine.RunSeconds(0.5);
  EXPECT_TRUE(anim.IsPlaying("Walk"));
  EXPECT_NEAR(anim.stateTime(), 0.5f, 1e-3f);
  anim.Play("Walk");  // the same state keeps its clock
  EXPECT_NEAR(anim.stateTime(), 0.5f, 1e-3f);

  anim.Play("Dance");
  // Idle in between makes the second Dance a real change of state, not a repeat of the current
  // one, so the single error shows that the name is remembered as reported.
  anim.Play("Idle");
  anim.Play("Dance");
  // An unknown name is still recorded as the current state; it is reported, not refused.
  EXPECT_EQ(anim.currentState(), "Dance");
  int errors = 0;
  for (const LogLine& line : engine.log().Recorded())
    errors += line.level == LogLevel::Error && line.text.find("'Dance'") != std::string::npos;
  EXPECT_EQ(errors, 1);
}

TEST_F(CreatureTest, AnimalWithoutAWorldReportsOnceAndStillDies) {
  Animal& deer = Spawn("Deer", {0, 0, 0});
  engine.RunSeconds(1);
  int errors = 0;
  for (const LogLine& line : engine.log().Recorded())
    errors += line.level == LogLevel::Error && line.text.find("no CreatureWorld") != std::string::npos;
  EXPECT_EQ(errors, 1);
  // This hit names no attacker and there is no world, yet the deer must still flee. It leaves 70
  // health, so the next 100 kills.
  deer.ApplyDamage(Hit(30));
  EXPECT_EQ(deer.ai()->state(), AnimalState::Flee);
  deer.ApplyDamage(Hit(100));
  EXPECT_TRUE(deer.IsDead());
  EXPECT_TRUE(deer.animator()->IsPlaying("Death"));
}

TEST_F(CreatureTest, WorldListsAnimalsWhileTheyAreEnabled) {
  Animal& early = Spawn("Early", {0, 0, 0});  // made before the world: joins when it appears
  CreatureWorld& world = MakeWorld();
  Animal& late = Spawn("Late", {5, 0, 0});
  // The order counts in this comparison: the animal made before the world comes first.
  EXPECT_EQ(world.LiveAnimals(), (std::vector<Animal*>{&early, &late}));
  early.gameObject().SetActive(false);
  // No frame has run since SetActive, so the list must change at once.
  EXPECT_EQ(world.LiveAnimals(), std::vector<Animal*>{&late});
  early.gameObject().SetActive(true);
  engine.Destroy(late.gameObject());
  // Destroy is given a frame to take effect. `late` must not be used after this.
  engine.RunFrames(1);
  EXPECT_EQ(world.LiveAnimals(), std::vector<Animal*>{&early});
  EXPECT_FALSE(engine.log().Contains("no CreatureWorld"));
}

TEST_F(CreatureTest, MisuseIsReportedAndChangesNothing) {
  CreatureWorld& world = MakeWorld();
  Animal& deer = Spawn("Deer", {0, 0, 0});
  engine.RunFrames(2);
  deer.ApplyDamage(Hit(-5));
  // NaN fails every ordered comparison, so a plain test for a negative amount would let it through
  // and turn health into NaN.
  deer.ApplyDamage(Hit(std::nanf("")));
  EXPECT_FLOAT_EQ(deer.health, 100);
  world.Gunshot({0, 0, 0}, -1);
  EXPECT_NE(deer.ai()->state(), AnimalState::Flee);
  // The first x, 10, is greater than the second, -10, so the rectangle is inside out; ActiveArea
  // must then return null, as if no area were set.
  world.area = AreaRect{10, 0, -10, 5};
  EXPECT_EQ(world.ActiveArea(), nullptr);
  EXPECT_TRUE(engine.log().Contains("ignored"));
  EXPECT_TRUE(engine.log().Contains("Gunshot refused"));
  EXPECT_TRUE(engine.log().Contains("area"));
}

}  // namespace
