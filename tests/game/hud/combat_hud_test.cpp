// Combat in the real gameplay scene: shots that land, and what the HUD tells the player about them.
#include <gtest/gtest.h>

#include "../HuntFixture.h"
#include "game/core/GameManager.h"
#include "packages/fps/Npc.h"
#include "packages/fps/Weapon.h"
#include "packages/fps/WeaponSet.h"

namespace {

using engine::Vec3;
using hunt_test::HuntFixture;
using hunt_test::kWolf;

constexpr int kSniperSlot = 5;

class CombatTest : public HuntFixture {
 protected:
  /// Turns the player's camera toward a world point.
  void AimAt(Vec3 point) {
    engine::GameObject& cam = *gm().playerCam;
    cam.transform().SetRotation(engine::Quat::LookRotation(point - cam.transform().position()));
  }
};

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
  Start("FreeMode", [&] { engine.store().SetInt(fps::WeaponSet::kSelectedWeaponKey, kSniperSlot); });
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
    ASSERT_TRUE(weapons.Fire());
    EXPECT_TRUE(npc.dead) << "hit points left: " << npc.hitPoints;
  }
}

}  // namespace
