// What a shot and a blast show and play: the muzzle flash and its timing, the recoil, the clips of shots,
// reloads and dry pulls, the flashlight beam, and the grenade's fireball.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "packages/fps/BlastEffect.h"
#include "packages/fps/Grenade.h"
#include "packages/fps/GunModel.h"
#include "packages/fps/GunRecoil.h"
#include "packages/fps/MuzzleFlash.h"
#include "packages/fps/Weapon.h"

using namespace engine;
using namespace fps;

namespace {

// Sets up an engine with one empty scene, registered clips and a recording log. MakeGun hangs a
// gun under a turned camera and leaves its model in `parts`. The tests fire or switch things on,
// advance the clock, then read the effect from the model's components and the sounds from the null
// audio backend's call list.
class ShotEffectsTest : public ::testing::Test {
 protected:
  ShotEffectsTest() {
    engine.AddScene({"Test", [](Scene&) {}});
    engine.LoadSceneNow("Test");
    engine.log().SetRecording(true);
    for (const char* clip : {"Shot_Rifle", "Reload", "Empty"}) engine.audio().RegisterClip({clip, 0.5});
    // At 1.8 s the bang outlasts the fireball of about 0.6 s, so a sound that dies with the
    // fireball can be told from one that plays out.
    engine.audio().RegisterClip({"Grenade", 1.8});
  }
  // The cast is to a reference, so another kind of backend throws std::bad_cast instead of handing
  // back a null pointer.
  NullAudioBackend& audio() { return dynamic_cast<NullAudioBackend&>(engine.audio().backend()); }
  std::string LastStarted() {
    // Searches from the newest call backwards and skips kinds other than Started, so a later stop
    // or change does not hide the last clip.
    for (auto call = audio().calls.rbegin(); call != audio().calls.rend(); ++call)
      if (call->kind == AudioCallKind::Started) return call->clip;
    return "";
  }

  /// A gun named "Rifle" held under a camera that looks down and to the side, with its model built.
  Weapon& MakeGun(bool flashlight = false) {
    Weapon* weapon = nullptr;
    engine.Construct([&] {
      GameObject& camera = engine.activeScene().CreateObject("Camera");
      // With this pitch and yaw the world's z axis has a dot product of only about 0.32 with the
      // camera's forward, so a beam left on the world axis fails the 0.999 check.
      camera.transform().SetEulerAngles({20, 70, 0});
      GameObject& gun = engine.activeScene().CreateObject("Rifle", &camera);
      gun.transform().SetLocalPosition({0.2f, -0.2f, 0.5f});
      weapon = &gun.AddComponent<Weapon>();
      weapon->usesLight = flashlight;
      GunModelShape shape;
      shape.flashlight = flashlight;
      parts = BuildGunModel(engine.activeScene(), gun, shape);
    });
    engine.RunFrames(1);
    return *weapon;
  }
  /// The flash's mesh and its light (on a child) both show.
  static bool Shows(const GameObject& o) {
    return o.GetComponent<MeshRenderer>()->visible && o.GetComponentInChildren<Light>(true)->enabled();
  }

  Engine engine;
  // Filled by MakeGun, so read it only after that call.
  GunModelParts parts;
};

TEST_F(ShotEffectsTest, AShotLightsTheMuzzleFlashForItsTimeAndKicksTheModel) {
  Weapon& gun = MakeGun();
  ASSERT_NE(parts.muzzle, nullptr);
  GameObject& muzzle = *parts.muzzle;
  // Taken before the shot, as both the kick and the return are measured against it.
  const Vec3 rest = parts.model->transform().localPosition();
  EXPECT_FALSE(muzzle.GetComponent<MeshRenderer>()->visible);
  EXPECT_FALSE(muzzle.GetComponentInChildren<Light>(true)->enabled());
  // The dot product keeps only the part of the offset along the barrel, so a shift to the side or
  // upwards does not count.
  EXPECT_GT(Dot(muzzle.transform().position() - gun.transform().position(), gun.transform().forward()), 0.3f)
      << "the flash sits out at the end of the barrel";

  ASSERT_TRUE(gun.Fire(gun.transform().position(), gun.transform().forward()));
  EXPECT_TRUE(Shows(muzzle));
  EXPECT_LT(parts.model->transform().localPosition().z, rest.z) << "kicked back";
  engine.RunSeconds(0.03);
  EXPECT_TRUE(Shows(muzzle)) << "still lit within its 0.05 s";
  // 0.03 + 0.04 = 0.07 s since the shot, past the flash's 0.05 s.
  engine.RunSeconds(0.04);
  EXPECT_FALSE(muzzle.GetComponent<MeshRenderer>()->visible);
  EXPECT_FALSE(muzzle.GetComponentInChildren<Light>(true)->enabled());
  engine.RunSeconds(0.3);
  EXPECT_NEAR(parts.model->transform().localPosition().z, rest.z, 1e-5f) << "settled back";

  // Paused, a flash holds: it runs on game time.
  engine.RunSeconds(1);
  ASSERT_TRUE(gun.Fire(gun.transform().position(), gun.transform().forward()));
  // Frames go on but game time stands still, so ten of them must not use up the flash.
  engine.time().timeScale = 0;
  engine.RunFrames(10);
  EXPECT_TRUE(Shows(muzzle));
  engine.time().timeScale = 1;
  engine.RunSeconds(0.1);
  EXPECT_FALSE(Shows(muzzle));
}

TEST_F(ShotEffectsTest, EachTriggerPullPlaysWhatHappened) {
  const struct {
    int clip, ammo;
    const char* sound;
  } cases[] = {{3, 10, "Shot_Rifle"}, {0, 10, "Reload"}, {0, 0, "Empty"}};
  Weapon& gun = MakeGun();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sound);
    engine.RunSeconds(3);  // past the fire rate and any reload
    // Set after the wait, because the reload begun by the second case ends during the third case's
    // wait and would refill the clip.
    gun.clip = c.clip;
    gun.ammo = c.ammo;
    // Comparing the count shows that this pull made a call, and that LastStarted is not just
    // finding an older one.
    const std::size_t before = audio().calls.size();
    gun.Fire(gun.transform().position(), gun.transform().forward());
    EXPECT_GT(audio().calls.size(), before);
    EXPECT_EQ(LastStarted(), c.sound);
  }
  engine.RunFrames(1);
  EXPECT_TRUE(audio().IsAudible("Empty"));
  for (const LogLine& line : engine.log().Recorded()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(ShotEffectsTest, TheFlashlightShinesWhereTheCameraLooksAndLeavesTheMuzzleFlashOff) {
  Weapon& gun = MakeGun(true);
  ASSERT_NE(parts.flashlight, nullptr);
  auto* beam = parts.flashlight->GetComponent<Light>();
  EXPECT_EQ(beam->type, LightType::Spot);
  EXPECT_FALSE(beam->enabled());
  gun.SetLight(true);
  EXPECT_TRUE(beam->enabled());
  // The model carries two lights, and switching the beam must reach only its own.
  EXPECT_FALSE(parts.muzzle->GetComponentInChildren<Light>(true)->enabled());
  const Vec3 look = gun.gameObject().parent()->transform().forward();
  // 0.999 allows about 2.6 degrees between the beam and the camera's view.
  EXPECT_GT(Dot(parts.flashlight->transform().forward(), look), 0.999f);
  gun.SetLight(false);
  EXPECT_FALSE(beam->enabled());
}

// The fuse ends at 0.1 s and the looks come at 0.12, 0.42, 0.77 and 2.27 s: young fireball, grown
// fireball, bang alone, nothing left.
TEST_F(ShotEffectsTest, AGrenadeBlastLeavesAGrowingFireballAndItsBangThenTheFireballGoes) {
  Grenade& grenade = Grenade::Spawn(engine, {3, 1, 4}, {});
  grenade.fuseSeconds = 0.1f;
  grenade.blastRadius = 6;
  grenade.LightFuse();
  engine.RunSeconds(0.12);
  GameObject* blast = engine.Find(BlastEffect::kObjectName);
  ASSERT_NE(blast, nullptr);
  auto* ball = blast->GetComponent<MeshRenderer>();
  EXPECT_EQ(ball->mesh, MeshKind::Sphere);
  EXPECT_LT(ball->color.a, 1.0f) << "drawn see-through";
  EXPECT_GT(ball->color.r, ball->color.b);
  EXPECT_EQ(blast->GetComponent<Light>()->type, LightType::Point);
  // Copied into a float, since `ball` points at the live component and its size changes as time
  // runs.
  const float early = ball->size.x;
  GameObject* bang = engine.Find(BlastEffect::kSoundObjectName);
  ASSERT_NE(bang, nullptr);
  EXPECT_LT(Distance(bang->transform().position(), blast->transform().position()), 1e-4f);
  EXPECT_TRUE(audio().IsAudible("Grenade"));

  engine.RunSeconds(0.3);
  // Checked before `ball` is read again, because the pointer is of use only while the blast object
  // exists.
  ASSERT_NE(engine.Find(BlastEffect::kObjectName), nullptr);
  EXPECT_GT(ball->size.x, early) << "it grows";
  engine.RunSeconds(0.35);
  EXPECT_EQ(engine.Find(BlastEffect::kObjectName), nullptr) << "gone after about 0.6 s";
  EXPECT_TRUE(audio().IsAudible("Grenade")) << "the bang is not cut off with the fireball";
  engine.RunSeconds(1.5);
  EXPECT_EQ(engine.Find(BlastEffect::kSoundObjectName), nullptr);
}

}  // namespace
