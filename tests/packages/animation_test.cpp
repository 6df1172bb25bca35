// The animals' procedural pose: legs swing at a rate set by how fast the root really moves, the head bobs while
// grazing and holds still at rest, a hostile one crouches head-down for its warning, and a dead animal rolls onto its side the way the dead-body variant lies.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "packages/common/Damage.h"
#include "packages/creature/AnimalLook.h"
#include "packages/creature/Animator.h"
#include "packages/creature/LieDown.h"

using namespace engine;
using creature::AnimalLook;
using creature::Animator;

namespace {

/// Stands in for an NPC animal: nobody plays its Death, it only reports being dead.
class Mortal : public Component, public pkg::Damageable {
 public:
  std::string_view TypeName() const override { return "Mortal"; }
  void ApplyDamage(const pkg::DamageInfo&) override { dead = true; }
  bool IsDead() const override { return dead; }
  bool dead = false;
};

/// The signed swing of a part about its own x axis from its rest rotation, degrees.
float Swing(const GameObject& part, Quat rest) {
  Vec3 down = rest * Vec3{0, -1, 0};
  Vec3 now = part.transform().localRotation() * Vec3{0, -1, 0};
  float angle = std::acos(std::clamp(Dot(down, now), -1.0f, 1.0f)) * kRadToDeg;
  return now.z >= down.z ? angle : -angle;
}

class AnimationTest : public ::testing::Test {
 protected:
  AnimationTest() {
    engine.AddScene({"Field", [](Scene&) {}});
    engine.LoadSceneNow("Field");
  }

  GameObject& MakeAnimal(const AnimalLook& look = AnimalLook::Deer(), Mortal** mortal = nullptr) {
    GameObject* made = nullptr;
    engine.Construct([&] {
      GameObject& root = engine.activeScene().CreateObject("Deer");
      creature::BuildAnimalBody(root, look);
      if (mortal) *mortal = &root.AddComponent<Mortal>();
      root.AddComponent<Animator>();
      made = &root;
    });
    engine.RunFrames(1);
    return *made;
  }

  /// Moves the root along +z at `speed` for `seconds`, one frame at a time; the front-left leg's swing per frame.
  std::vector<float> Walk(GameObject& root, float speed, float seconds) {
    const Quat rest = root.FindChild("LegFL")->transform().localRotation();
    std::vector<float> swings;
    const double step = 1.0 / 60.0;
    for (int i = 0; i < static_cast<int>(seconds / step); ++i) {
      root.transform().SetPosition(root.transform().position() + Vec3{0, 0, speed * static_cast<float>(step)});
      engine.RunFrames(1, step);
      swings.push_back(Swing(*root.FindChild("LegFL"), rest));
    }
    return swings;
  }

  static int SignChanges(const std::vector<float>& values) {
    int changes = 0;
    for (std::size_t i = 1; i < values.size(); ++i) changes += (values[i - 1] < 0) != (values[i] < 0);
    return changes;
  }

  Engine engine;
};

TEST_F(AnimationTest, LegsSwingWhileTheAnimalMovesAndComeToRestWhenItStands) {
  GameObject& deer = MakeAnimal();
  GameObject& front = *deer.FindChild("LegFL");
  GameObject& beside = *deer.FindChild("LegFR");
  const Quat frontRest = front.transform().localRotation();
  const Quat besideRest = beside.transform().localRotation();
  Animator& animator = *deer.GetComponent<Animator>();

  // Standing: nothing moves, whatever state was asked for.
  animator.Play("Walk");
  engine.RunSeconds(0.5);
  EXPECT_EQ(front.transform().localRotation(), frontRest);

  float widest = 0;
  for (int i = 0; i < 120; ++i) {
    deer.transform().SetPosition(deer.transform().position() + Vec3{0, 0, 1.5f / 60});
    engine.RunFrames(1);
    widest = std::max(widest, std::abs(Swing(front, frontRest)));
  }
  EXPECT_GT(widest, 8.0f);
  EXPECT_LT(widest, 40.0f);

  engine.RunSeconds(1.0);  // stopped
  EXPECT_EQ(animator.legSwingDegrees(), 0);
  EXPECT_EQ(animator.measuredSpeed(), 0);
  EXPECT_LT(std::abs(Swing(front, frontRest)), 1e-3f);
  EXPECT_LT(std::abs(Swing(beside, besideRest)), 1e-3f);
  EXPECT_EQ(deer.Find("LegFL/Shin")->transform().localRotation(), Quat::Identity()) << "the knee straightens";
}

TEST_F(AnimationTest, TheFootfallFollowsThePaceForTheAnimalsSize) {
  AnimalLook hare = AnimalLook::Deer();
  hare.legLength = 0.15f, hare.bodyHeight = 0.25f, hare.antlers = false;
  // Swings of FL, FR, BL, BR; each case says which legs move together (+1), against each other (-1) or a
  // quarter of a stride apart (0: their squares add up to the swing's amplitude squared).
  const struct {
    const char* name;
    AnimalLook look;
    float speed;
    Animator::Gait gait;
    int frontPair, frontLeftHindLeft, frontLeftHindRight;
  } cases[] = {
      {"deer walking", AnimalLook::Deer(), 1.2f, Animator::Gait::Walk, -1, 0, 0},
      {"deer trotting", AnimalLook::Deer(), 3.0f, Animator::Gait::Trot, -1, -1, +1},
      {"deer running", AnimalLook::Deer(), 8.0f, Animator::Gait::Run, 2, -1, 2},
      {"hare at a deer's walk", hare, 1.2f, Animator::Gait::Trot, -1, -1, +1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& animal = MakeAnimal(c.look);
    Animator& animator = *animal.GetComponent<Animator>();
    const char* names[4] = {"LegFL", "LegFR", "LegBL", "LegBR"};
    Quat rest[4];
    for (int i = 0; i < 4; ++i) rest[i] = animal.FindChild(names[i])->transform().localRotation();
    Walk(animal, c.speed, 1.5f);  // into the gait
    EXPECT_EQ(animator.gait(), c.gait);
    float worst[3] = {0, 0, 0};
    for (int frame = 0; frame < 60; ++frame) {
      Walk(animal, c.speed, 1.0f / 60);
      float f[4];
      for (int i = 0; i < 4; ++i) f[i] = Swing(*animal.FindChild(names[i]), rest[i]);
      const float amp = animator.legSwingDegrees();
      auto miss = [&](float a, float b, int relation) {
        if (relation == 2) return 0.0f;  // not checked
        if (relation == 0) return std::abs(std::sqrt(a * a + b * b) - amp);
        return std::abs(a - relation * b);
      };
      worst[0] = std::max(worst[0], miss(f[0], f[1], c.frontPair));
      worst[1] = std::max(worst[1], miss(f[0], f[2], c.frontLeftHindLeft));
      worst[2] = std::max(worst[2], miss(f[0], f[3], c.frontLeftHindRight));
    }
    for (float w : worst) EXPECT_LT(w, 1.0f);
    engine.Destroy(animal);
  }
}

TEST_F(AnimationTest, StrideRateAndSwingFollowTheSpeed) {
  struct Pace {
    float speed;
    int changes = 0;
    float widest = 0;
  };
  std::vector<Pace> paces{{1.0f}, {3.0f}, {8.0f}};
  for (Pace& pace : paces) {
    GameObject& deer = MakeAnimal();
    std::vector<float> swings = Walk(deer, pace.speed, 3.0f);
    swings.erase(swings.begin(), swings.begin() + 30);  // past the first easing in
    pace.changes = SignChanges(swings);
    for (float s : swings) pace.widest = std::max(pace.widest, std::abs(s));
    engine.Destroy(deer);
  }
  EXPECT_GT(paces[0].changes, 0);
  for (std::size_t i = 1; i < paces.size(); ++i) {
    EXPECT_GT(paces[i].changes, paces[i - 1].changes) << "at " << paces[i].speed;
    EXPECT_GT(paces[i].widest, paces[i - 1].widest) << "at " << paces[i].speed;
  }
}

TEST_F(AnimationTest, TheHeadBobsWhileGrazingAndHoldsStillAtRest) {
  GameObject& deer = MakeAnimal();
  GameObject& head = *deer.FindChild("Head");
  const Quat rest = head.transform().localRotation();
  Animator& animator = *deer.GetComponent<Animator>();
  auto dip = [&] {
    Vec3 f = head.transform().localRotation() * Vec3::Forward(), f0 = rest * Vec3::Forward();
    return std::acos(std::clamp(Dot(f, f0), -1.0f, 1.0f)) * kRadToDeg;
  };

  animator.Play("Eat");
  float low = 1e9f, high = -1e9f;
  for (int i = 0; i < 120; ++i) {
    engine.RunFrames(1);
    low = std::min(low, dip()), high = std::max(high, dip());
  }
  EXPECT_GT(low, 20.0f) << "the nose goes down to the grass";
  EXPECT_GT(high - low, 5.0f) << "and nibbles";

  animator.Play("Idle");
  engine.RunFrames(2);
  const Quat idle = head.transform().localRotation();
  EXPECT_LT(dip(), 1e-3f);
  engine.RunSeconds(1);
  EXPECT_EQ(head.transform().localRotation(), idle);
}

TEST_F(AnimationTest, TheWarningCrouchesLowersTheHeadAndPawsThenStandsAgain) {
  for (const AnimalLook& look : {AnimalLook::Boar(), AnimalLook::Wolf(), AnimalLook::Bear()}) {
    GameObject& animal = MakeAnimal(look);
    Animator& animator = *animal.GetComponent<Animator>();
    GameObject& head = *animal.FindChild("Head");
    GameObject& body = *animal.FindChild("Body");
    GameObject& paw = *animal.FindChild("LegFR");
    const Vec3 headRest = head.transform().position(), bodyRest = body.transform().position();
    const Quat pawRest = paw.transform().localRotation();
    const float hip = animal.FindChild("LegFL")->transform().localPosition().y;

    animator.Play("Warn");
    float pawLow = 1e9f, pawHigh = -1e9f;
    for (int i = 0; i < 90; ++i) {  // 1.5 s: one scrape and more
      engine.RunFrames(1, 1.0 / 60);
      const float swing = Swing(paw, pawRest);
      pawLow = std::min(pawLow, swing), pawHigh = std::max(pawHigh, swing);
    }
    EXPECT_NEAR(animator.warnWeight(), 1.0f, 0.01f);
    // Big enough to see from 30 m: the head a good part of the hip height lower, the body crouched.
    EXPECT_LT(head.transform().position().y, headRest.y - 0.3f * hip);
    EXPECT_LT(body.transform().position().y, bodyRest.y - 0.1f * hip);
    const Vec3 nose = head.transform().rotation() * Vec3::Forward();
    EXPECT_LT(nose.y, -0.5f) << "nose down";
    EXPECT_GT(pawHigh - pawLow, 15.0f) << "the forefoot scrapes back and forth";

    animator.Play("Idle");
    engine.RunSeconds(1);
    EXPECT_EQ(animator.warnWeight(), 0.0f);
    EXPECT_NEAR(Distance(head.transform().position(), headRest), 0.0f, 1e-4f);
    EXPECT_NEAR(Distance(body.transform().position(), bodyRest), 0.0f, 1e-4f);
    EXPECT_EQ(paw.transform().localRotation(), pawRest);
  }
}

TEST_F(AnimationTest, ADeadAnimalRollsOntoItsSideIntoTheDeadBodysPose) {
  Mortal* mortal = nullptr;
  GameObject& wolf = MakeAnimal(AnimalLook::Wolf(), &mortal);
  // The dead body as the hunt builds it: the parts under a pivot that lies down.
  GameObject* carcass = nullptr;
  engine.Construct([&] {
    carcass = &engine.activeScene().CreateObject("Carcass");
    GameObject& pose = engine.activeScene().CreateObject("Pose", carcass);
    creature::BuildAnimalBody(pose, AnimalLook::Wolf());
    auto& fall = pose.AddComponent<creature::LieDown>();
    fall.lift = AnimalLook::Wolf().bodyWidth * 0.5f;
  });
  GameObject& body = *wolf.FindChild("Body");
  auto tilt = [](const GameObject& part) {
    return std::acos(std::clamp(Dot(part.transform().up(), Vec3::Up()), -1.0f, 1.0f)) * kRadToDeg;
  };
  // The middle of the front shin's mesh, halfway between knee and foot.
  const MeshRenderer& shin = *wolf.Find("LegFL/Shin")->GetComponent<MeshRenderer>();
  auto foot = [&] { return shin.Bounds().Center(); };
  const float standingReach = Distance(foot(), body.transform().position());
  const float standingHeight = body.transform().position().y;

  mortal->dead = true;
  engine.RunSeconds(0.15);
  EXPECT_LT(body.transform().position().y, standingHeight - 0.05f) << "the legs give way first";
  EXPECT_LT(tilt(body), 15.0f);
  engine.RunSeconds(0.1);
  EXPECT_TRUE(wolf.GetComponent<Animator>()->IsPlaying("Death"));
  EXPECT_GT(tilt(body), 15.0f);
  EXPECT_LT(tilt(body), 75.0f) << "it falls over time, not at once";

  engine.RunSeconds(0.4);
  EXPECT_NEAR(tilt(body), 90.0f, 0.5f);
  const GameObject& carcassBody = *carcass->Find("Pose/Body");
  EXPECT_LT(Distance(body.transform().position(), carcassBody.transform().position()), 1e-3f);
  EXPECT_LT(Distance(body.transform().up(), carcassBody.transform().up()), 1e-3f);
  EXPECT_LT(Distance(foot(), body.transform().position()), standingReach * 0.8f)
      << "it lies with its legs folded, not stretched out stiff";
  for (const char* part : {"LegFL", "LegBR", "LegFL/Shin", "LegBL/Shin", "Head", "Tail"})
    EXPECT_LT(Distance(wolf.Find(part)->transform().position(),
                       carcass->Find(std::string("Pose/") + part)->transform().position()),
              1e-3f)
        << part;
  // Lying on the ground: the body's centre line at half its width.
  EXPECT_NEAR(body.transform().position().y, AnimalLook::Wolf().bodyWidth * 0.5f, 1e-3f);
}

}  // namespace
