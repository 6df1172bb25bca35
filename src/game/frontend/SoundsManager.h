#pragma once
// The music, sound and gameplay-effects switches, and the named sounds that play only while their
// switch is on. The switches' state outlives scenes; the store keeps it across runs.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
class Button;
class SavedData;
}  // namespace engine

namespace game {

/// A switch's picture when on: the platform's pure green.
inline constexpr engine::Color kSwitchOn{0, 1, 0, 1};
/// ... and when off: its mid grey.
inline constexpr engine::Color kSwitchOff{0.5f, 0.5f, 0.5f, 1};

class SoundsManager : public engine::Component {
  HG_COMPONENT(SoundsManager)
  HG_FIELDS

 public:
  /// Music and sounds on; false when the app starts.
  static bool soundCheck;
  /// Gameplay sound effects on; false when the app starts.
  static bool gameSound;

  /// The music or sound switch.
  engine::Ref<engine::Button> soundBtn;
  /// A second switch of the same setting (the panel offers music and sound side by side); tinted alike.
  engine::Ref<engine::Button> musicBtn;
  engine::Ref<engine::Button> gameSoundBtn;
  engine::Ref<engine::AudioSource> bgMusicSource;
  engine::Ref<engine::AudioSource> btnClickSoundSource, headshotSoundSource, hitSameColorSoundSource,
      hitOtherColorSoundSource, gameEndSoundSource;

  void MusicBtnFunc();
  void SoundBtnFunc();
  void GameSoundBtnFunc();
  void Sound(const std::string& SoundName);
  void SoundNew(const std::string& SoundName);

  void Start() override;

  /// The master volume a scene starts with for the stored `volume`: none while "Sound" is "Off", so a
  /// launch with the sound off is as silent as switching it off.
  static float StartingVolume(const engine::SavedData& store, float volume);

 private:
  void TintSound(engine::Color color);
  void PlayMusic(bool on);
  bool SwitchSound();
};

}  // namespace game
