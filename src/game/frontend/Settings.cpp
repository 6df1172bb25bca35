/*
 * Carries the player's quality, volume and mouse-look choices between the store, the engine and
 * the panel's widgets. A change goes to the store first, and the methods that apply or show it
 * mostly read it back from there, so that order matters. Settings shows and edits the values,
 * while LookPreferences turns the look values into the match's sensitivity and inversion, both at
 * its start and when Settings calls Apply. PanelSwitch is independent and swaps two objects'
 * visibility.
 */
#include "game/frontend/Settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Engine.h"
#include "engine/services/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/StoredKeys.h"
#include "game/frontend/SoundsManager.h"
#include "packages/fps/FPSLook.h"

namespace game {

namespace {

void Put(const engine::Ref<engine::Image>& image, const PresetPicture& picture) {
  if (engine::Image* target = image.Get()) {
    target->sprite = picture.sprite;
    target->color = picture.color;
  }
}

/// The player's factor on the look's sensitivity: what the store holds, held to the slider's range, so a
/// damaged value cannot turn the look into a spin or freeze it.
float StoredSensitivity(const engine::SavedData& store) {
  const float stored = store.GetFloat(keys::LookSensitivity, keys::kDefaultLookSensitivity);
  // Has to come before the clamp: comparisons with NaN are false, so std::clamp would hand a NaN
  // straight back.
  if (!std::isfinite(stored)) return keys::kDefaultLookSensitivity;
  return std::clamp(stored, keys::kMinLookSensitivity, keys::kMaxLookSensitivity);
}

}  // namespace

// ---- Settings ----

const engine::OpTable& Settings::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<Settings>({
      {"SetQuality", &Settings::SetQuality},
      {"LowQuality", &Settings::LowQuality},
      {"MediumQuality", &Settings::MediumQuality},
      {"HighQuality", &Settings::HighQuality},
      {"UpdateVolume", &Settings::UpdateVolume},
      {"UpdateSensitivity", &Settings::UpdateSensitivity},
      {"ToggleInvertY", &Settings::ToggleInvertY},
      {"SlideVolume", &Settings::SlideVolume},
      {"SlideSensitivity", &Settings::SlideSensitivity},
  });
  return table;
}

const engine::FieldTable& Settings::StaticFields() {
  // Neither value is a member of Settings, so the lambdas read the live engine state at each
  // query. The plus sign turns each into a plain function pointer.
  static const engine::FieldTable table = engine::MakeFields<Settings>({
      {"qualityLevel",
       +[](const Settings& s) -> engine::FieldValue { return s.engine().device().quality.GetQualityLevel(); }},
      {"listenerVolume", +[](const Settings& s) -> engine::FieldValue { return s.engine().audio().listenerVolume; }},
  });
  return table;
}

// The match is exact and case-sensitive, so "low" or an unset preset gives -1 and SetQuality then
// changes nothing.
int Settings::LevelOf(const std::string& preset) {
  if (preset == "Low") return 1;
  if (preset == "Medium") return 3;
  if (preset == "High") return 5;
  return -1;
}

int Settings::Percentage(float volume) {
  const float percent = volume * 100.0f;
  if (!std::isfinite(percent)) return 0;
  // Converting a float that does not fit an int is undefined in C++, so the value is first held to
  // plus or minus a billion. NaN and infinity have already returned 0.
  return static_cast<int>(std::trunc(std::clamp(percent, -1e9f, 1e9f)));
}

// Read in Awake because the first-run set-up writes "Start" as 1 during a Start, as MainMenu1
// does. Read in this component's own Start, the flag could already be 1 and the first run would be
// missed.
void Settings::Awake() { firstRun_ = yieldToFirstRun && engine().store().GetInt(keys::Start) != 1; }

void Settings::Start() {
  if (!firstRun_) SetQuality();
  const float volume = engine().store().GetFloat(keys::Volume, 0.0f);
  // With the sound off the listener gets 0, while the slider and label below still show the stored
  // volume: 0.5 stays at 50 and is not lost.
  engine().audio().listenerVolume = SoundsManager::StartingVolume(engine().store(), volume);
  // A notifying change could run UpdateVolume, which would put the stored volume on the listener
  // and undo the silence just set.
  if (engine::Slider* slider = volumeSlider.Get()) slider->SetValueWithoutNotify(volume);
  ShowVolume(volume);
  ShowLook();
}

// Takes the preset from the store, not from an argument, so the three buttons must save their name
// before calling it. "Medium" sets level 3, highlights the middle picture and puts the other two
// back to their simple look.
void Settings::SetQuality() {
  const std::string preset = engine().store().GetString(keys::Quality);
  const int level = LevelOf(preset);
  if (level < 0) return;  // no preset chosen yet: the engine keeps its level and the pictures stay
  engine().device().quality.SetQualityLevel(level);
  Put(lowQualityText, level == 1 ? lowHiglight : lowSimple);
  Put(mediumQualityText, level == 3 ? mediumHilight : mediumSimple);
  Put(highQualityText, level == 5 ? highHilight : highSimple);
}

void Settings::LowQuality() {
  engine().store().SetString(keys::Quality, "Low");
  SetQuality();
}
void Settings::MediumQuality() {
  engine().store().SetString(keys::Quality, "Medium");
  SetQuality();
}
void Settings::HighQuality() {
  engine().store().SetString(keys::Quality, "High");
  SetQuality();
}

// The slider is the source here: its value goes unchanged to the store, the listener and the
// label. Without a slider nothing is written.
void Settings::UpdateVolume() {
  engine::Slider* slider = volumeSlider.Get();
  if (!slider) return;
  const float volume = slider->value();
  engine().store().SetFloat(keys::Volume, volume);
  engine().audio().listenerVolume = volume;
  ShowVolume(volume);
}

void Settings::ShowVolume(float volume) {
  if (engine::Text* label = percentageText.Get()) label->text = std::to_string(Percentage(volume));
}

void Settings::UpdateSensitivity() {
  engine::Slider* slider = sensitivitySlider.Get();
  if (!slider) return;
  // The raw slider value is saved; StoredSensitivity limits it on each read. Saving must precede
  // ShowLook and Apply, since both read the store.
  engine().store().SetFloat(keys::LookSensitivity, slider->value());
  ShowLook();
  if (LookPreferences* match = look.Get()) match->Apply();
}

void Settings::ToggleInvertY() {
  auto& store = engine().store();
  // Anything but 1 counts as not inverted, so the first press on an unset or odd value switches
  // inversion on.
  store.SetInt(keys::InvertLook, store.GetInt(keys::InvertLook) == 1 ? 0 : 1);
  ShowLook();
  if (LookPreferences* match = look.Get()) match->Apply();
}

void Settings::SlideVolume(float value) {
  // The store is not written here; that is left to UpdateVolume, which reads the slider.
  if (engine::Slider* slider = volumeSlider.Get()) slider->SetValue(value);
}

void Settings::SlideSensitivity(float value) {
  if (engine::Slider* slider = sensitivitySlider.Get()) slider->SetValue(value);
}

void Settings::ShowLook() {
  const auto& store = engine().store();
  const float factor = StoredSensitivity(store);
  // The slider is set silently because UpdateSensitivity calls this method, and a notification
  // could call it again.
  if (engine::Slider* slider = sensitivitySlider.Get()) slider->SetValueWithoutNotify(factor);
  if (engine::Text* label = sensitivityText.Get()) {
    char text[16];
    // One decimal is shown, so a factor of 1.5 reads "1.5x". snprintf never writes past the
    // buffer.
    std::snprintf(text, sizeof text, "%.1fx", static_cast<double>(factor));
    label->text = text;
  }
  if (engine::Image* picture = invertYPicture.Get())
    picture->color = store.GetInt(keys::InvertLook) == 1 ? kSwitchOn : kSwitchOff;
}

// ---- LookPreferences ----

const engine::OpTable& LookPreferences::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<LookPreferences>({{"Apply", &LookPreferences::Apply}});
  return table;
}

const engine::FieldTable& LookPreferences::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<LookPreferences>({
      {"sensitivity",
       +[](const LookPreferences& p) -> engine::FieldValue { return p.target ? p.target->sensitivity : 0.0f; }},
      {"invertY", +[](const LookPreferences& p) -> engine::FieldValue { return p.target && p.target->invertY; }},
      {"baseSensitivity", &LookPreferences::baseSensitivity},
  });
  return table;
}

void LookPreferences::Awake() {
  // Must happen before the first Apply, which overwrites the look's sensitivity; taken later, the
  // base would already contain the player's factor. With no target the default base stays.
  if (const fps::FPSLook* look = target.Get()) baseSensitivity = look->sensitivity;
}

void LookPreferences::Apply() {
  fps::FPSLook* look = target.Get();
  if (!look) return;
  const auto& store = engine().store();
  // Scales from the base, not from the current value, so repeated calls do not pile up: with base
  // 2, a factor of 1.5 gives 3, and a later 0.5 gives 1, not 1.5.
  look->sensitivity = baseSensitivity * StoredSensitivity(store);
  look->invertY = store.GetInt(keys::InvertLook) == 1;
}

// ---- PanelSwitch ----

const engine::OpTable& PanelSwitch::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<PanelSwitch>({
      {"Open", &PanelSwitch::Open},
      {"Close", &PanelSwitch::Close},
  });
  return table;
}

void PanelSwitch::Open() {
  if (engine::GameObject* shown = under.Get()) shown->SetActive(false);
  if (engine::GameObject* shown = panel.Get()) shown->SetActive(true);
}

void PanelSwitch::Update() {
  const engine::GameObject* shown = panel.Get();
  // Without the visibility test, Escape would run Close while the panel is already hidden and
  // bring up the object under it.
  if (shown && shown->activeSelf() && engine().input().GetKeyDown("Escape")) Close();
}

void PanelSwitch::Close() {
  if (engine::GameObject* shown = panel.Get()) shown->SetActive(false);
  if (engine::GameObject* shown = under.Get()) shown->SetActive(true);
}

}  // namespace game
