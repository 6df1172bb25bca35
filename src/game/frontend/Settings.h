#pragma once
// The settings panel: the three quality presets, the master volume with its percentage, and the
// desktop's mouse look (sensitivity and invert-Y), all kept in the store.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine
namespace fps {
class FPSLook;
}

namespace game {

/// A preset button's look: the sprite and tint put on its picture.
struct PresetPicture {
  std::string sprite = "button";
  engine::Color color = engine::Color::White();
};

class LookPreferences;

class Settings : public engine::Component {
  HG_COMPONENT(Settings)
  HG_FIELDS

 public:
  engine::Ref<engine::Slider> volumeSlider;
  engine::Ref<engine::Text> percentageText;
  engine::Ref<engine::Image> lowQualityText, mediumQualityText, highQualityText;
  PresetPicture lowHiglight, lowSimple;
  PresetPicture mediumHilight, mediumSimple;
  PresetPicture highHilight, highSimple;

  // Mouse look, a desktop habit: optional, the panel works without them.
  engine::Ref<engine::Slider> sensitivitySlider;
  engine::Ref<engine::Text> sensitivityText;
  engine::Ref<engine::Image> invertYPicture;
  /// The match's look, told at once when the player changes it there.
  engine::Ref<LookPreferences> look;

  void SetQuality();
  void LowQuality();
  void MediumQuality();
  void HighQuality();
  void UpdateVolume();
  void UpdateSensitivity();
  void ToggleInvertY();
  /// Moves the slider as a drag would (scripts and keys use these; the slider's change does the rest).
  void SlideVolume(float value);
  void SlideSensitivity(float value);

  /// Set on the menu's instance: on the very first run the quality the menu's first-run set-up picks for the
  /// device stands, instead of being replaced by the preset's level in the same frame.
  bool yieldToFirstRun = false;

  void Awake() override;
  void Start() override;

  /// The engine quality level a stored preset name applies; -1 for a name that applies nothing.
  static int LevelOf(const std::string& preset);
  /// "Volume" x 100 in single precision, truncated toward zero: 0.999 gives 99.
  static int Percentage(float volume);

 private:
  void ShowVolume(float volume);
  void ShowLook();

  bool firstRun_ = false;
};

/// The match's mouse look as the player set it: the look component's sensitivity scaled by
/// "LookSensitivity", its vertical axis turned over by "InvertLook".
class LookPreferences : public engine::Component {
  HG_COMPONENT(LookPreferences)
  HG_FIELDS

 public:
  engine::Ref<fps::FPSLook> target;
  /// The look's own sensitivity before the player's factor.
  float baseSensitivity = 2.0f;

  /// Reads the two keys and sets the look.
  void Apply();

  void Awake() override;
  void Start() override { Apply(); }
};

/// Shows one object in place of another and back (a settings panel over the pause panel).
class PanelSwitch : public engine::Component {
  HG_COMPONENT(PanelSwitch)

 public:
  engine::Ref<engine::GameObject> panel;
  /// Hidden while the panel shows, shown again when it closes; may be empty.
  engine::Ref<engine::GameObject> under;

  void Open();
  void Close();

  /// Esc closes the panel, as it goes back one screen in the menu.
  void Update() override;
};

}  // namespace game
