// Walkers that keep apart: a herd that never stands in itself, a pair meeting head on that steps round each
// other, and chasers (a creature AI's and an NPC's) that stop with their muzzles in front of the player rather
// than in the view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "packages/common/Crowd.h"
#include "packages/creature/Animal.h"
#include "packages/creature/AnimalAI.h"
#include "packages/creature/AnimalLook.h"
#include "packages/creature/CreatureWorld.h"
#include "packages/fps/Npc.h"
#include "packages/fps/NpcRegistry.h"

using namespace engine;
using creature::AnimalLook;

namespace {

class Target : public Component, public pkg::Damageable {
 public:
  std::string_view TypeName() const override { return "Target"; }
  void ApplyDamage(const pkg::DamageInfo&) override { ++hits; }
  bool IsDead() const override { return false; }
  int hits = 0;
};

float FlatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class CrowdTest : public ::testing::Test {
 protected:
  CrowdTest() {
    engine.AddScene({"Field", [](Scene&) {}});
    engine.LoadSceneNow("Field");
  }

  /// The scene's services; `withCrowd` false leaves the walkers to pass through each other as they used to.
  void MakeWorld(bool withCrowd, Vec3 playerAt = {500, 0, 500}) {
    engine.Construct([&] {
      GameObject& player = engine.activeScene().CreateObject("Player");
      player.transform().SetPosition(playerAt);
      target = &player.AddComponent<Target>();
      GameObject& services = engine.activeScene().CreateObject("Services");
      services.AddComponent<creature::CreatureWorld>().player = player;
      if (withCrowd) {
        crowd = &services.AddComponent<pkg::Crowd>();
        crowd->player = player;
      }
    });
  }

  creature::AnimalAI& Spawn(const std::string& name, Vec3 at, const AnimalLook& look, bool hostile = false) {
    creature::AnimalAI* ai = nullptr;
    engine.Construct([&] {
      GameObject& root = engine.activeScene().CreateObject(name);
      root.transform().SetPosition(at);
      root.AddComponent<creature::Animal>().hostile = hostile;
      ai = &root.AddComponent<creature::AnimalAI>();
      ai->frontReach = creature::FrontReach(look);
      ai->crowdRadius = creature::GroundRadius(look);
      creature::BuildAnimalBody(root, look);
    });
    return *ai;
  }

  /// The worst overlap between any two walkers over `seconds`: how far their circles ran into each other.
  float WorstOverlap(const std::vector<creature::AnimalAI*>& herd, double seconds) {
    float worst = 0;
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      engine.RunFrames(1);
      for (std::size_t i = 0; i < herd.size(); ++i)
        for (std::size_t j = i + 1; j < herd.size(); ++j) {
          const float room = herd[i]->crowdRadius + herd[j]->crowdRadius;
          const float d = FlatDistance(herd[i]->transform().position(), herd[j]->transform().position());
          worst = std::max(worst, room - d);
        }
    }
    return worst;
  }

  Engine engine;
  Target* target = nullptr;
  pkg::Crowd* crowd = nullptr;
};

TEST_F(CrowdTest, AWanderingHerdNeverStandsInItself) {
  for (bool withCrowd : {false, true}) {
    SCOPED_TRACE(withCrowd ? "with a crowd" : "without one");
    engine.LoadSceneNow("Field");
    crowd = nullptr;
    MakeWorld(withCrowd);
    std::vector<creature::AnimalAI*> herd;
    for (int i = 0; i < 8; ++i) {
      creature::AnimalAI& ai = Spawn("Deer" + std::to_string(i), {static_cast<float>(i % 3), 0, i * 0.6f},
                                     AnimalLook::Deer());
      ai.wanderRadius = 2;  // a tight patch, so they keep meeting
      herd.push_back(&ai);
    }
    engine.RunSeconds(1);  // placed in one another: they step apart first
    const float worst = WorstOverlap(herd, 20);
    if (withCrowd)
      EXPECT_LT(worst, 0.1f);
    else
      EXPECT_GT(worst, 0.3f) << "the fixture must show the fault it guards against";
  }
}

TEST_F(CrowdTest, TwoMeetingHeadOnStepRoundEachOther) {
  MakeWorld(true);
  creature::AnimalAI& a = Spawn("A", {0, 0, 0}, AnimalLook::Deer());
  creature::AnimalAI& b = Spawn("B", {0, 0, 12}, AnimalLook::Deer());
  engine.RunFrames(1);
  // Each flees from a point behind it, so they run straight at each other.
  a.FleeFrom({0, 0, -10});
  b.FleeFrom({0, 0, 22});
  const float worst = WorstOverlap({&a, &b}, 4);
  EXPECT_LT(worst, 0.05f);
  EXPECT_GT(a.transform().position().z, 12) << "a got past b";
  EXPECT_LT(b.transform().position().z, 0) << "b got past a";
}

TEST_F(CrowdTest, AChargingAnimalBitesFromInFrontOfThePlayerNotInsideTheView) {
  MakeWorld(true, {0, 0, 15});
  const AnimalLook look = AnimalLook::Bear();
  creature::AnimalAI& bear = Spawn("Bear", {0, 0, 0}, look, true);
  bear.attackRange = 2.6f;
  bear.attackInterval = 1;
  engine.RunSeconds(6);
  const float d = FlatDistance(bear.transform().position(), target->transform().position());
  EXPECT_GE(d, creature::FrontReach(look) + 0.5f) << "its head stays out of the player's face";
  EXPECT_LE(d, bear.attackRange);
  EXPECT_GE(target->hits, 3) << "and its bites still land";
}

TEST_F(CrowdTest, AnNpcAnimalStopsShortOfThePlayerAndKeepsOutOfTheOthers) {
  MakeWorld(true);
  fps::NpcRegistry* registry = nullptr;
  std::vector<fps::Npc*> pack;
  engine.Construct(
      [&] { registry = &engine.activeScene().CreateObject("Npcs").AddComponent<fps::NpcRegistry>(); });
  // Without an FPSPlayer to follow, the pack goes for a friend standing still.
  fps::Npc* friendNpc = nullptr;
  engine.Construct([&] {
    GameObject& f = engine.activeScene().CreateObject("Friend");
    friendNpc = &f.AddComponent<fps::Npc>();
    friendNpc->faction = 1;
    friendNpc->moveSpeed = 0;
    friendNpc->attackDamage = 0;
    friendNpc->hitPoints = friendNpc->maxHitPoints = 1e6f;
    for (int i = 0; i < 3; ++i) {
      GameObject& w = engine.activeScene().CreateObject("Wolf" + std::to_string(i));
      w.transform().SetPosition({static_cast<float>(i - 1) * 0.3f, 0, 12.0f + i});
      auto& npc = w.AddComponent<fps::Npc>();
      npc.faction = 2;
      npc.moveSpeed = 6;
      npc.attackRange = 2;
      npc.frontReach = 1;
      npc.crowdRadius = 0.5f;
      pack.push_back(&npc);
    }
  });
  engine.RunSeconds(5);
  for (fps::Npc* wolf : pack) {
    const float d = FlatDistance(wolf->transform().position(), friendNpc->transform().position());
    EXPECT_GE(d, 1.8f) << wolf->gameObject().name();
    EXPECT_LE(d, 2.0f + 0.5f) << wolf->gameObject().name() << " is within reach of its target";
    for (fps::Npc* other : pack) {
      if (other != wolf) {
        EXPECT_GE(FlatDistance(wolf->transform().position(), other->transform().position()), 1.0f - 0.05f);
      }
    }
  }
  EXPECT_LT(friendNpc->hitPoints, friendNpc->maxHitPoints) << "the bites land";
  EXPECT_EQ(crowd->size(), 3);
}

TEST(CrowdRoom, SeparateAndAvoidWorkOnTheGroundAlone) {
  Engine engine;
  engine.AddScene({"Field", [](Scene&) {}});
  engine.LoadSceneNow("Field");
  pkg::Crowd* crowd = nullptr;
  GameObject *a = nullptr, *b = nullptr, *player = nullptr;
  engine.Construct([&] {
    crowd = &engine.activeScene().CreateObject("Services").AddComponent<pkg::Crowd>();
    a = &engine.activeScene().CreateObject("A");
    b = &engine.activeScene().CreateObject("B");
    player = &engine.activeScene().CreateObject("Player");
    b->transform().SetPosition({0, 0, 2});
    player->transform().SetPosition({10, 0, 0});
    crowd->player = *player;
    crowd->Join(*a, 0.5f);
    crowd->Join(*b, 0.5f);
  });
  const struct {
    const char* name;
    Vec3 wanted;
    Vec3 expected;
  } cases[] = {
      {"clear of everyone", {0, 3, -3}, {0, 3, -3}},
      {"into B: pushed back to its edge", {0, 0, 1.5f}, {0, 0, 1}},
      {"exactly on B: moved aside along x", {0, 0, 2}, {1, 0, 2}},
      {"into the player", {9.5f, 0, 0}, {10 - 0.95f, 0, 0}},
  };
  for (const auto& c : cases) {
    const Vec3 got = crowd->Separate(*a, c.wanted, 0.5f);
    EXPECT_NEAR(got.x, c.expected.x, 1e-4f) << c.name;
    EXPECT_NEAR(got.y, c.expected.y, 1e-4f) << c.name;
    EXPECT_NEAR(got.z, c.expected.z, 1e-4f) << c.name;
  }
  // B straight ahead bends A's way; B as its prey, or off to the side, does not.
  const Vec3 ahead{0, 0, 1};
  const Vec3 bent = crowd->Avoid(*a, {0, 0, 0}, ahead, 0.5f, 3);
  EXPECT_LT(Dot(bent, ahead), 0.99f);
  EXPECT_NEAR(Length(bent), 1, 1e-4f);
  EXPECT_EQ(crowd->Avoid(*a, {0, 0, 0}, ahead, 0.5f, 3, b), ahead);
  EXPECT_EQ(crowd->Avoid(*a, {3, 0, 0}, ahead, 0.5f, 3), ahead);
  // A walker that has left is no longer in the way; one that is gone drops out of the count.
  crowd->Leave(*b);
  EXPECT_EQ(crowd->size(), 1);
  const Vec3 through = crowd->Separate(*a, {0, 0, 2}, 0.5f);
  EXPECT_NEAR(through.z, 2, 1e-4f);
}

}  // namespace
