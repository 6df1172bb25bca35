// Hit zones of every species: a shot to the head does the species' head multiple of the damage and a
// killing one counts as a head shot, for the grazers and the boar as for the NPC animals.
#include <string>

#include "game/HuntFixture.h"
#include "game/modes/LevelManager.h"
#include "packages/creature/Animal.h"
#include "packages/fps/Npc.h"

namespace hunt_test {
namespace {

using engine::GameObject;

constexpr int kBoar = 2, kMoose = 5;

class HitZonesTest : public HuntFixture {
 protected:
  /// A shot by the player of `amount` on the part named `zone`, found the way a gun's ray finds its receiver.
  void Shoot(GameObject& animal, const std::string& zone, float amount) {
    GameObject* part = animal.FindChild(zone);
    ASSERT_NE(part, nullptr) << zone;
    auto* receiver = part->GetComponentInParent<pkg::Damageable>();
    ASSERT_NE(receiver, nullptr) << zone;
    pkg::DamageInfo hit;
    hit.amount = amount;
    hit.fromPlayer = true;
    hit.attacker = gm().playerInner.Get();
    hit.point = part->transform().position();
    receiver->ApplyDamage(hit);
  }
  static float HealthLeft(GameObject& animal) {
    if (auto* a = animal.GetComponent<creature::Animal>()) return a->health;
    if (auto* npc = animal.GetComponent<fps::Npc>()) return npc->hitPoints < 0 ? 0 : npc->hitPoints;
    return -1;
  }
};

TEST_F(HitZonesTest, AHeadShotDoesTheSpeciesMultipleAndAKillingOneCounts) {
  // Shipped health: deer 50, hare 15, boar 100, wolf 80, bear 240, moose 120; head x3 deer and moose, x2 hare,
  // x2.5 boar, wolf and bear.
  struct Case {
    int species;
    const char* zone;
    float amount;
    float distance;  // from the player to the animal
    float left;      // health left
    int headShots;
  };
  const Case cases[] = {
      {kDeer, "Head", 20, 8, 0, 1},     // the assault rifle's round through a deer's head
      {kDeer, "Body", 20, 8, 30, 0},    //   and through its body
      {kDeer, "Body", 60, 8, 0, 0},     // a body kill is no head shot
      {kDeer, "Head", 20, 20, 0, 0},    // nor is a head kill from 15 m or more
      {kHare, "Head", 10, 8, 0, 1},     //
      {kHare, "Body", 10, 8, 5, 0},     //
      {kBoar, "Head", 40, 8, 0, 1},     //
      {kBoar, "Body", 40, 8, 60, 0},    //
      {kBoar, "Head", 20, 8, 50, 0},    // a head wound that does not kill counts nothing
      {kMoose, "Head", 40, 8, 0, 1},    //
      {kMoose, "Body", 40, 8, 80, 0},   //
      {kWolf, "Head", 32, 8, 0, 1},     //
      {kWolf, "Body", 32, 8, 48, 0},    //
      {kBear, "Head", 96, 8, 0, 1},     //
      {kBear, "Body", 96, 8, 144, 0},   //
  };
  for (const Case& c : cases) {
    const std::string label = content()->species[static_cast<std::size_t>(c.species)].id + " " + c.zone + " " +
                              std::to_string(c.amount) + " from " + std::to_string(c.distance);
    Start("CareerMode", [&] { engine.store().SetInt("ActiveLevel", 0); });
    auto& career = *game::LevelManager::instance;
    GameObject& animal = Spawn(c.species, {0, 0, c.distance});
    engine.RunFrames(1);
    Shoot(animal, c.zone, c.amount);
    EXPECT_FLOAT_EQ(HealthLeft(animal), c.left) << label;
    EXPECT_EQ(career.noOfHeadShotKilled, c.headShots) << label;
  }
}

TEST_F(HitZonesTest, EveryRifleKillsADeerWithAHeadShotAndEverySpeciesRewardsOne) {
  const auto& species = content()->species;
  for (const auto& s : species) EXPECT_GT(s.headMultiplier, 1.0f) << s.id;
  const auto& deer = species[kDeer];
  int rifles = 0;
  for (const auto& gun : content()->guns) {
    if (gun.name.find("Rifle") == std::string::npos) continue;
    ++rifles;
    EXPECT_GE(gun.damage * deer.headMultiplier, deer.health) << gun.name;
  }
  EXPECT_GE(rifles, 3);
}

}  // namespace
}  // namespace hunt_test
