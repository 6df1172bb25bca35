// The settings screens: quality presets, the volume and its percentage, the sound switches with their tints and
// named sounds, and the mouse look the match takes from the store.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Engine.h"
#include "engine/services/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frontend/Settings.h"
#include "game/frontend/SoundsManager.h"
#include "packages/fps/FPSLook.h"
#include "scenes/GameScenes.h"

namespace {

// Splits the path at its first slash: "Canvas/Settings/Card" looks up the root "Canvas" through
// the engine, then "Settings/Card" below it. Without a slash the whole path is the root's name and
// the root itself comes back. A root that isn't found gives null, whatever follows the slash.
engine::GameObject* At(engine::Engine& engine, const std::string& path) {
  const std::size_t slash = path.find('/');
  engine::GameObject* root = engine.Find(path.substr(0, slash));
  return root && slash != std::string::npos ? root->Find(path.substr(slash + 1)) : root;
}

// Each test gets its own engine, and the constructor loads no scene. A test can therefore put
// values in the store first and then call Open, which is when the scene's components read them.
class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() {
    // The switches are process-wide, as on a phone where the app was just started.
    game::SoundsManager::soundCheck = false;
    game::SoundsManager::gameSound = false;
    std::string error;
    // EXPECT rather than ASSERT, because gtest's fatal assertions return from the function and
    // can't be used in a constructor.
    EXPECT_TRUE(scenes::RegisterGameScenes(engine, &error)) << error;
    engine.store().SetInt("Start", 1);  // past the first run, so the menu applies what the store holds
  }

  // A failed ASSERT here leaves only this helper, not the test that called it. The two frames let
  // the loaded scene's components apply the stored settings before anything is checked.
  void Open(const std::string& scene) {
    ASSERT_TRUE(engine.LoadSceneNow(scene));
    engine.RunFrames(2);
  }
  // Puts the path in the failure message, so a renamed or moved object can be told from a wrong
  // value.
  engine::GameObject& Object(const std::string& path) {
    engine::GameObject* found = At(engine, path);
    EXPECT_TRUE(found) << path;
    return *found;
  }
  // Like the accessors below, this looks the object up on every call, so after a second Open it
  // reads the newly loaded scene.
  engine::Color Tint(const std::string& path) { return Object(path).GetComponent<engine::Image>()->color; }
  engine::AudioSource& Source(const std::string& path) { return *Object(path).GetComponent<engine::AudioSource>(); }
  game::SoundsManager& Sounds() { return *Object("Canvas/Preferences").GetComponent<game::SoundsManager>(); }
  game::Settings& MenuSettings() { return *Object("Canvas/Preferences").GetComponent<game::Settings>(); }
  std::string Percentage() { return Object("Canvas/Settings/Card/PercentageText").GetComponent<engine::Text>()->text; }

  engine::Engine engine;
};

constexpr const char* kMenuSound = "Canvas/Settings/Card/SoundBtn";

// Only "Start" is in the store here. The menu writes the missing "Sound" itself but leaves
// "GameSound" unset; the match fills that one in.
TEST_F(SettingsTest, AFreshStoreInTheMenuSwitchesSoundOnAndPlaysTheMusicButLeavesGameSoundAlone) {
  Open("MainMenu");
  EXPECT_EQ(engine.store().GetString("Sound"), "On");
  EXPECT_TRUE(game::SoundsManager::soundCheck);
  EXPECT_TRUE(Source("Canvas/Preferences/MenuMusic").isPlaying());
  EXPECT_FALSE(engine.store().HasKey("GameSound"));
  EXPECT_FALSE(game::SoundsManager::gameSound);
}

TEST_F(SettingsTest, SoundOffPausesTheMusicGreysTheSwitchAndSilencesTheNamedSounds) {
  engine.store().SetString("Sound", "Off");
  Open("MainMenu");
  EXPECT_FALSE(Source("Canvas/Preferences/MenuMusic").isPlaying());
  EXPECT_EQ(Tint(kMenuSound), game::kSwitchOff);
  EXPECT_EQ(Tint("Canvas/Settings/Card/MusicBtn"), game::kSwitchOff);
  Sounds().Sound("BtnClick");
  EXPECT_FALSE(Source("Canvas/Preferences/ClickSound").isPlaying());

  // Switched back on, the named sounds play and the switch turns green.
  Sounds().MusicBtnFunc();
  EXPECT_EQ(engine.store().GetString("Sound"), "On");
  EXPECT_EQ(Tint(kMenuSound), game::kSwitchOn);
  Sounds().Sound("BtnClick");
  EXPECT_TRUE(Source("Canvas/Preferences/ClickSound").isPlaying());
  EXPECT_TRUE(Source("Canvas/Preferences/MenuMusic").isPlaying());
}

// The match is opened without the menu before it, so the "On" found in the store was written by
// the match scene.
TEST_F(SettingsTest, TheFirstMatchWithoutGameSoundSwitchesEffectsOnAndTheHeadShotPlays) {
  Open("GamePlay");
  EXPECT_EQ(engine.store().GetString("GameSound"), "On");
  EXPECT_EQ(Tint("Canvas/SettingsPanel/Card/GameSoundBtn"), game::kSwitchOn);
  Sounds().SoundNew("HeadShot");
  EXPECT_TRUE(Source("Canvas/Preferences/HeadShotSound").isPlaying());

  Sounds().GameSoundBtnFunc();
  EXPECT_EQ(engine.store().GetString("GameSound"), "Off");
  EXPECT_EQ(Tint("Canvas/SettingsPanel/Card/GameSoundBtn"), game::kSwitchOff);
  // The head shot started above may still be playing, since no frame has run. Without this stop,
  // the last check would see that earlier play and not the effect of the switch.
  Source("Canvas/Preferences/HeadShotSound").Stop();
  Sounds().SoundNew("HeadShot");
  EXPECT_FALSE(Source("Canvas/Preferences/HeadShotSound").isPlaying());
}

TEST_F(SettingsTest, TheSoundSwitchMutesAndRestoresFullVolumeWhileTheStoredVolumeStands) {
  engine.store().SetFloat("Volume", 0.4f);
  Open("MainMenu");
  EXPECT_FLOAT_EQ(engine.audio().listenerVolume, 0.4f);
  Sounds().SoundBtnFunc();
  EXPECT_EQ(engine.audio().listenerVolume, 0.0f);
  // The second press goes to full volume, not back to the stored one: 0.4, then 0, then 1. The
  // percentage keeps showing the stored 0.4 as "40", and the next Open applies 0.4 again.
  Sounds().SoundBtnFunc();
  EXPECT_EQ(engine.audio().listenerVolume, 1.0f);
  EXPECT_EQ(Percentage(), "40");
  EXPECT_FLOAT_EQ(engine.store().GetFloat("Volume"), 0.4f);
  Open("MainMenu");  // the settings start again
  EXPECT_FLOAT_EQ(engine.audio().listenerVolume, 0.4f);
  EXPECT_EQ(Percentage(), "40");
}

TEST_F(SettingsTest, TheVolumeSliderWritesAppliesAndShowsATruncatedPercentage) {
  Open("MainMenu");
  struct Case {
    float volume;
    const char* shown;
  };
  // 0.999 is the case that tells truncation from rounding: 99.9 percent must show "99", where
  // rounding would show "100".
  for (const Case& c : {Case{0.999f, "99"}, Case{1.0f, "100"}, Case{0.0f, "0"}}) {
    MenuSettings().SlideVolume(c.volume);
    EXPECT_EQ(Percentage(), c.shown) << c.volume;
    EXPECT_FLOAT_EQ(engine.store().GetFloat("Volume"), c.volume);
    EXPECT_FLOAT_EQ(engine.audio().listenerVolume, c.volume);
  }
}

TEST_F(SettingsTest, AnEmptyQualityAppliesNothingAndMediumAppliesLevelThreeHighlightingOnlyItsButton) {
  // Starts from a known level, so a preset applied by mistake while "Quality" is unset would show
  // as a change.
  engine.device().quality.SetQualityLevel(0);
  Open("MainMenu");
  EXPECT_EQ(engine.device().quality.GetQualityLevel(), 0);
  const std::string card = "Canvas/Settings/Card/";
  // Equal tints on all three buttons mean that none is highlighted yet.
  const engine::Color before = Tint(card + "LowBtn");
  EXPECT_EQ(Tint(card + "MediumBtn"), before);
  EXPECT_EQ(Tint(card + "HighBtn"), before);

  MenuSettings().MediumQuality();
  EXPECT_EQ(engine.store().GetString("Quality"), "Medium");
  EXPECT_EQ(engine.device().quality.GetQualityLevel(), 3);
  const engine::Color lit = MenuSettings().mediumHilight.color;
  EXPECT_EQ(Tint(card + "MediumBtn"), lit);
  EXPECT_NE(Tint(card + "LowBtn"), lit);
  EXPECT_NE(Tint(card + "HighBtn"), lit);

  // A later launch applies the stored preset as the menu opens.
  engine.store().SetString("Quality", "High");
  // The level is still 3 from the Medium button, so reaching 5 shows that opening the menu applied
  // the stored "High".
  Open("MainMenu");
  EXPECT_EQ(engine.device().quality.GetQualityLevel(), 5);
}

TEST_F(SettingsTest, ThePausePanelsSettingsButtonSwapsThePanelsAndEscapeSwapsThemBack) {
  Open("GamePlay");
  // Clicks the real buttons instead of calling the handlers, so their wiring in the scene is
  // tested too.
  Object("Canvas/HUD/PauseBtn").GetComponent<engine::Button>()->Click();
  Object("Canvas/PausePanel/Card/SettingsBtn").GetComponent<engine::Button>()->Click();
  EXPECT_TRUE(Object("Canvas/SettingsPanel").activeSelf());
  EXPECT_FALSE(Object("Canvas/PausePanel").activeSelf());
  engine.input().QueueKey("Escape", true);
  // The queued key is handled in the next frame, which runs although the time scale is 0.
  engine.RunFrames(1);
  EXPECT_FALSE(Object("Canvas/SettingsPanel").activeSelf());
  EXPECT_TRUE(Object("Canvas/PausePanel").activeSelf());
  EXPECT_EQ(engine.time().timeScale, 0.0);  // still paused
}

TEST_F(SettingsTest, TheMatchLookTakesTheStoredSensitivityAndInvertYAtOnceAndHoldsABadValueToTheRange) {
  engine.store().SetFloat("LookSensitivity", 1.5f);
  Open("GamePlay");
  auto* look = engine.FindObjectOfType<fps::FPSLook>();
  ASSERT_TRUE(look);
  EXPECT_FLOAT_EQ(look->sensitivity, 3.0f);  // the look's own 2 times the player's 1.5
  EXPECT_FALSE(look->invertY);

  // Changed on the match's settings panel, the look follows without a restart.
  engine::GameObject& panel = Object("Canvas/SettingsPanel");
  panel.SetActive(true);
  engine.RunFrames(1);
  auto& settings = *panel.GetComponent<game::Settings>();
  settings.ToggleInvertY();
  EXPECT_TRUE(look->invertY);
  EXPECT_EQ(engine.store().GetInt("InvertLook"), 1);
  settings.SlideSensitivity(0.5f);
  // 2 times 0.5, with no frame run since the slider call.
  EXPECT_FLOAT_EQ(look->sensitivity, 1.0f);

  engine.store().SetFloat("LookSensitivity", 1e30f);
  // Writing to the store directly bypasses the settings' own methods, so the look is told to read
  // it again by hand.
  look->GetComponent<game::LookPreferences>()->Apply();
  // The huge value ends at three times the look's own 2.
  EXPECT_FLOAT_EQ(look->sensitivity, 6.0f);
}

}  // namespace
