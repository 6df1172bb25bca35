// The player walking into an animal stops at its body instead of stepping inside it.
#include "engine/core/Math.h"
#include "game/HuntFixture.h"
#include "packages/common/Crowd.h"
#include "packages/creature/AnimalAI.h"
#include "packages/fps/FPSMovement.h"

namespace hunt_test {
namespace {

using engine::Vec3;

class PlayerCrowdTest : public HuntFixture {};

TEST_F(PlayerCrowdTest, WalkingAtAnAnimalStopsAtItsBody) {
  for (bool keepOut : {true, false}) {
    SCOPED_TRACE(keepOut ? "kept out" : "walking through");
    Start("FreeMode", [&] { engine.store().SetFloat("SelectedTime", 600); });
    engine::GameObject& player = *gm().playerInner;
    auto* walker = player.GetComponent<fps::FPSMovement>();
    ASSERT_NE(walker, nullptr);
    walker->keepOutOfCrowd = keepOut;
    const Vec3 facing = engine::Normalize(Vec3{player.transform().forward().x, 0, player.transform().forward().z});
    engine::GameObject& deer = Spawn(kDeer, facing * 3);
    // It stands where it was put: no thinking, but still one of the crowd, as a grazing animal is.
    auto* ai = deer.GetComponent<creature::AnimalAI>();
    ai->SetEnabled(false);
    pkg::Crowd* crowd = pkg::Crowd::Find(*ai);
    ASSERT_NE(crowd, nullptr);
    crowd->Join(deer, ai->crowdRadius);
    engine.RunFrames(1);
    const Vec3 at = deer.transform().position();
    walker->SetMoveInput({0, 1}, false);
    float nearest = 1e9f;
    for (int i = 0; i < 120; ++i) {
      engine.RunFrames(1);
      Vec3 gap = player.transform().position() - at;
      gap.y = 0;
      nearest = std::min(nearest, engine::Length(gap));
    }
    walker->SetMoveInput({0, 0}, false);
    if (keepOut)
      EXPECT_GT(nearest, 0.6f) << "the player stops at the deer's flank";
    else
      EXPECT_LT(nearest, 0.3f) << "without it the walk goes straight through";
  }
}

}  // namespace
}  // namespace hunt_test
