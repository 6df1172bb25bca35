// The game's named sounds in a real match: every name of the sounds manager plays a clip of the catalogue
// through the audio output, the match's events call them (a head shot, a round striking a friend or the other
// side, the end of the match), and the switches silence them, also across a launch with the sound off.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "../HuntFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/Engine.h"
#include "game/core/GameManager.h"
#include "game/frontend/SoundsManager.h"
#include "packages/creature/Animal.h"
#include "packages/fps/Npc.h"
#include "packages/fps/Weapon.h"
#include "packages/fps/WeaponSet.h"
#include "scenes/HuntTemplates.h"
#include "scenes/SettingsPanels.h"

namespace {

using engine::AudioCallKind;
using engine::Vec3;
using hunt_test::HuntFixture;

constexpr int kSniperSlot = 5;  // no spread: a round goes where it is aimed

/// Each name the manager plays and the clip its source holds.
struct Named {
  const char* name;
  const char* clip;
};
constexpr Named kNamed[] = {{"BtnClick", "Click"},
                            {"HeadShot", "HeadShot"},
                            {"HitSameColorSound", "HitSame"},
                            {"HitOtherColorSound", "HitOther"},
                            {"GameEndSound", "GameEnd"}};

class NamedSoundsTest : public HuntFixture {
 protected:
  NamedSoundsTest() {
    // The switches are process-wide, as on a phone where the app was just started.
    game::SoundsManager::soundCheck = false;
    game::SoundsManager::gameSound = false;
    auto recording = std::make_unique<engine::NullAudioBackend>();
    output = recording.get();
    engine.audio().SetBackend(std::move(recording));
  }

  void StartHunt() {
    Start("FreeMode", [&] {
      engine.store().SetFloat("SelectedTime", 600);
      engine.store().SetInt(fps::WeaponSet::kSelectedWeaponKey, kSniperSlot);
    });
    engine.RunFrames(1);  // the sounds manager reads the switches on its first frame
  }
  game::SoundsManager& Sounds() {
    return *engine.FindIncludingInactive("Canvas/Preferences")->GetComponent<game::SoundsManager>();
  }
  /// Times the output was told to start the clip.
  int Starts(const std::string& clip) const {
    return static_cast<int>(std::count_if(output->calls.begin(), output->calls.end(), [&](const engine::AudioCall& c) {
      return c.kind == AudioCallKind::Started && c.clip == clip;
    }));
  }
  /// One sniper round at a point, damaging a quarter of `health`, so the target stands.
  void ShootAt(Vec3 point, float health) {
    fps::Weapon& gun = *gm().weapons->CurrentWeapon();
    gun.damage = 0.25f * health;
    engine::GameObject& cam = *gm().playerCam;
    cam.transform().SetRotation(engine::Quat::LookRotation(point - cam.transform().position()));
    ASSERT_TRUE(gm().weapons->Fire());
  }

  engine::NullAudioBackend* output = nullptr;
};

TEST_F(NamedSoundsTest, EveryNamedSoundPlaysACatalogueClipWhileTheSoundIsOnAndNoneOnceItIsOff) {
  StartHunt();
  const std::vector<std::string>& catalogued = scenes::NamedSoundClips();
  for (const Named& n : kNamed) {
    SCOPED_TRACE(n.name);
    EXPECT_NE(std::find(catalogued.begin(), catalogued.end(), n.clip), catalogued.end());
    bool inCatalogue = false;
    for (const scenes::SoundInfo& sound : content()->sounds) inCatalogue = inCatalogue || sound.name == n.clip;
    EXPECT_TRUE(inCatalogue);
    ASSERT_NE(engine.audio().FindClip(n.clip), nullptr);  // its length is the catalogue's, not a guess
    EXPECT_DOUBLE_EQ(engine.audio().FindClip(n.clip)->lengthSeconds,
                     std::find_if(content()->sounds.begin(), content()->sounds.end(), [&](const scenes::SoundInfo& s) {
                       return s.name == n.clip;
                     })->seconds);
    Sounds().Sound(n.name);
    EXPECT_TRUE(output->IsAudible(n.clip));
  }

  // The sound switch off: nothing more starts, and the master volume is 0 for every other sound.
  Sounds().MusicBtnFunc();
  ASSERT_FALSE(game::SoundsManager::soundCheck);
  for (const Named& n : kNamed) {
    SCOPED_TRACE(n.name);
    const int before = Starts(n.clip);
    Sounds().Sound(n.name);
    EXPECT_EQ(Starts(n.clip), before);
  }
}

TEST_F(NamedSoundsTest, TheMatchsEventsCallTheirNamedSounds) {
  StartHunt();
  // A round into a friend of the team match is the player's own colour, one into a deer the other.
  engine::GameObject* friendly = nullptr;
  engine.Construct([&] {
    friendly = &engine.Instantiate(*scenes::FriendTemplate(content()),
                                   gm().player->transform().position() + Vec3{0, 0, 6}, engine::Quat{});
  });
  ShootAt(friendly->FindChild("Body") ? friendly->FindChild("Body")->transform().position()
                                      : friendly->transform().position() + Vec3{0, 1, 0},
          friendly->GetComponent<fps::Npc>()->maxHitPoints);
  EXPECT_FALSE(friendly->GetComponent<fps::Npc>()->dead);
  EXPECT_EQ(Starts("HitSame"), 1);
  EXPECT_EQ(Starts("HitOther"), 0);
  engine.Destroy(*friendly);
  engine.RunSeconds(2);  // the bolt is worked again

  engine::GameObject& deer = Spawn(hunt_test::kDeer, {0, 0, 6});
  ShootAt(deer.FindChild("Body")->transform().position(), deer.GetComponent<creature::Animal>()->maxHealth);
  EXPECT_EQ(Starts("HitOther"), 1);
  EXPECT_EQ(Starts("HitSame"), 1);

  // A head shot rings through the manager, behind the effects switch, and the head itself stays quiet.
  engine::GameObject& wolf = Spawn(hunt_test::kWolf, {0, 0, 8});
  KillAsPlayer(wolf, 5);
  EXPECT_EQ(Starts("HeadShot"), 1);
  EXPECT_EQ(wolf.FindChild("Head")->GetComponent<engine::AudioSource>(), nullptr);
  Sounds().GameSoundBtnFunc();
  KillAsPlayer(Spawn(hunt_test::kWolf, {0, 0, 8}), 5);
  EXPECT_EQ(Starts("HeadShot"), 1);

  // The end of the match, once.
  EXPECT_EQ(Starts("GameEnd"), 0);
  gm().TimeUpFunc();
  gm().TimeUpFunc();
  EXPECT_EQ(Starts("GameEnd"), 1);
}

TEST_F(NamedSoundsTest, ALaunchWithTheSoundOffIsSilentUntilASwitchTurnsItOn) {
  struct Case {
    const char* scene;
    bool soundSwitch;   // the menu's sound switch (full volume); otherwise the music switch
    float volumeAfter;  // the master volume once switched on
  };
  const Case cases[] = {{"MainMenu", false, 0.7f}, {"MainMenu", true, 1.0f}, {"GamePlay", false, 0.7f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + (c.soundSwitch ? " sound switch" : " music switch"));
    game::SoundsManager::soundCheck = false;
    engine.store().SetInt("Start", 1);
    engine.store().SetString("Sound", "Off");
    engine.store().SetFloat("Volume", 0.7f);
    engine.store().SetString("SelectedMode", "FreeMode");
    ASSERT_TRUE(engine.LoadSceneNow(c.scene));
    engine.RunFrames(2);
    EXPECT_EQ(engine.audio().listenerVolume, 0.0f);
    EXPECT_EQ(output->listenerVolume, 0.0f);  // what the output was told, for the gunshots and the engine too
    if (c.soundSwitch)
      Sounds().SoundBtnFunc();
    else
      Sounds().MusicBtnFunc();
    EXPECT_FLOAT_EQ(engine.audio().listenerVolume, c.volumeAfter);
    EXPECT_TRUE(output->IsAudible("Music"));
    EXPECT_FLOAT_EQ(engine.store().GetFloat("Volume"), 0.7f);
  }
}

}  // namespace
