/*
 * Keeps two on/off switches, one for music and sounds and one for gameplay effects, in static
 * flags, in the store and in the buttons' tints. Start brings the flags in line with the store for
 * the scenes it knows, and the button methods flip a flag and save it. Sound and SoundNew look
 * only at the flags, so they depend on a Start having run first. Silence comes from pausing the
 * music, from these flags and from the master listener volume.
 */
#include "game/frontend/SoundsManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Engine.h"
#include "engine/store/SavedData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/StoredKeys.h"

namespace game {

// Static, so both flags pass from one scene's instance to the next. Until a Start has read the
// store they are false and named sounds stay quiet.
bool SoundsManager::soundCheck = false;
bool SoundsManager::gameSound = false;

namespace {

void Tint(const engine::Ref<engine::Button>& button, engine::Color color) {
  if (auto* picture = button ? button->GetComponent<engine::Image>() : nullptr) picture->color = color;
}

void Play(const engine::Ref<engine::AudioSource>& source) {
  if (engine::AudioSource* s = source.Get()) s->Play();
}

// "MainMenu" is left out on purpose of the test: Start handles it separately, without the early
// step that acts on the carried-over flag.
bool SwitchedScene(const std::string& scene) {
  return scene == "LevelSelection" || scene == "GunSelection" || scene == "GamePlay";
}

}  // namespace

const engine::OpTable& SoundsManager::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<SoundsManager>({
      {"MusicBtnFunc", &SoundsManager::MusicBtnFunc},
      {"SoundBtnFunc", &SoundsManager::SoundBtnFunc},
      {"GameSoundBtnFunc", &SoundsManager::GameSoundBtnFunc},
      {"Sound", &SoundsManager::Sound},
      {"SoundNew", &SoundsManager::SoundNew},
  });
  return table;
}

const engine::FieldTable& SoundsManager::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<SoundsManager>({
      {"soundCheck", +[](const SoundsManager&) -> engine::FieldValue { return soundCheck; }},
      {"gameSound", +[](const SoundsManager&) -> engine::FieldValue { return gameSound; }},
  });
  return table;
}

void SoundsManager::TintSound(engine::Color color) {
  Tint(soundBtn, color);
  Tint(musicBtn, color);
}

void SoundsManager::PlayMusic(bool on) {
  engine::AudioSource* music = bgMusicSource.Get();
  if (!music) return;
  if (!on) {
    music->Pause();
  } else if (!music->isPlaying()) {
    // Carries on from where it was held; a source that never started starts from the top.
    if (music->time() > 0)
      music->UnPause();
    else
      music->Play();
  }
}

void SoundsManager::Start() {
  auto& store = engine().store();
  const std::string scene = engine().activeSceneName();
  if (SwitchedScene(scene)) {
    // Acts on the flag carried from the previous scene; the stored value, read further down, has
    // the last word.
    PlayMusic(soundCheck);
    if (scene == "GamePlay") {
      if (!store.HasKey(keys::GameSound)) {
        store.SetString(keys::GameSound, "On");
        gameSound = true;
        Tint(gameSoundBtn, kSwitchOn);
      } else if (const std::string value = store.GetString(keys::GameSound); value == "On") {
        gameSound = true;
        Tint(gameSoundBtn, kSwitchOn);
      } else if (value == "Off") {
        gameSound = false;
        Tint(gameSoundBtn, kSwitchOff);
      }
    }
  }
  // In other scenes the flags, the music and the listener volume are left untouched.
  if (scene != "MainMenu" && !SwitchedScene(scene)) return;
  if (!store.HasKey(keys::Sound)) {
    soundCheck = true;
    store.SetString(keys::Sound, "On");
    PlayMusic(true);
  } else if (const std::string value = store.GetString(keys::Sound); value == "On") {
    soundCheck = true;
    PlayMusic(true);
    TintSound(kSwitchOn);
  } else if (value == "Off") {
    PlayMusic(false);
    soundCheck = false;
    TintSound(kSwitchOff);
    engine().audio().listenerVolume = 0;  // every sound, not only the named ones and the music
  }
}

// Settings::Start takes its volume from here, so with the sound off it sets 0 just as Start above
// does, and the result is silent whichever of the two runs first.
float SoundsManager::StartingVolume(const engine::SavedData& store, float volume) {
  return store.GetString(keys::Sound) == "Off" ? 0.0f : volume;
}

// Flips the shared flag, then saves, tints and starts or holds the music from it. The new state is
// returned so that each button can treat the listener volume in its own way.
bool SoundsManager::SwitchSound() {
  auto& store = engine().store();
  soundCheck = !soundCheck;
  store.SetString(keys::Sound, soundCheck ? "On" : "Off");
  TintSound(soundCheck ? kSwitchOn : kSwitchOff);
  PlayMusic(soundCheck);
  return soundCheck;
}

void SoundsManager::MusicBtnFunc() {
  // Switched on over a master volume of 0 (a launch with the sound off, or the sound switch), the music
  // would play unheard: the stored volume comes back with it.
  if (SwitchSound() && engine().audio().listenerVolume == 0)
    engine().audio().listenerVolume = engine().store().GetFloat(keys::Volume, 0.0f);
}

void SoundsManager::SoundBtnFunc() {
  // Full volume when switched back on, whatever "Volume" holds; the settings panel applies that when it next starts.
  engine().audio().listenerVolume = SwitchSound() ? 1.0f : 0.0f;
}

void SoundsManager::GameSoundBtnFunc() {
  gameSound = !gameSound;
  engine().store().SetString(keys::GameSound, gameSound ? "On" : "Off");
  Tint(gameSoundBtn, gameSound ? kSwitchOn : kSwitchOff);
}

// Everything here hangs on soundCheck, and a name not listed plays nothing. Names are compared
// exactly.
void SoundsManager::Sound(const std::string& SoundName) {
  if (!soundCheck) return;
  if (SoundName == "BtnClick")
    Play(btnClickSoundSource);
  else if (SoundName == "BgMusic")
    Play(bgMusicSource);
  else if (SoundName == "HeadShot")
    Play(headshotSoundSource);
  else if (SoundName == "HitSameColorSound")
    Play(hitSameColorSoundSource);
  else if (SoundName == "HitOtherColorSound")
    Play(hitOtherColorSoundSource);
  else if (SoundName == "GameEndSound")
    Play(gameEndSoundSource);
}

void SoundsManager::SoundNew(const std::string& SoundName) {
  // Depends on gameSound, not soundCheck, so the headshot can be started here while the music and
  // sound switch is off.
  if (gameSound && SoundName == "HeadShot") Play(headshotSoundSource);
}

}  // namespace game
