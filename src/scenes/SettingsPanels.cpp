#include "scenes/SettingsPanels.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Texture.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/frontend/MainMenuScript.h"
#include "game/frontend/Settings.h"
#include "game/frontend/SoundsManager.h"
#include "game/hud/MouseDragBehaviour.h"
#include "packages/fps/FPSLook.h"
#include "scenes/content/Content.h"

namespace scenes {

using engine::GameObject;

namespace {

constexpr engine::Color kCard{0.11f, 0.15f, 0.12f, 1};
constexpr engine::Color kDarkText{0.08f, 0.1f, 0.08f, 1};
constexpr engine::Color kTrack{0, 0, 0, 0.55f};
constexpr engine::Color kTrackFill{0.45f, 0.85f, 0.35f, 1};
const game::PresetPicture kChosen{"button", {1.0f, 0.92f, 0.35f, 1}};
const game::PresetPicture kNotChosen{"button", colors::kButton};

/// A button whose caption is dark, for the light faces of switches and presets.
engine::Button& DarkButton(GameObject& parent, const std::string& name, Place place, const std::string& label,
                           engine::Component& target, const std::string& operation) {
  engine::Button& button = MakeButton(parent, name, place, label, target, operation);
  if (GameObject* caption = button.gameObject().FindChild("Label"))
    caption->GetComponent<engine::Text>()->color = kDarkText;
  return button;
}

/// A slider: a dim track that takes the pointer, a fill from the left and a handle at the value.
engine::Slider& MakeSlider(GameObject& parent, const std::string& name, Place place, float min, float max) {
  GameObject& track = MakeImage(parent, name, place, kTrack);
  auto& slider = track.AddComponent<engine::Slider>();
  slider.minValue = min;
  slider.maxValue = max;
  GameObject& fill = MakeImage(track, "Fill", {kStretch, {}, {}}, kTrackFill);
  fill.GetComponent<engine::Image>()->raycastTarget = false;
  slider.fillRect = *fill.GetComponent<engine::RectTransform>();
  GameObject& handle = MakeImage(track, "Handle", {{0, 0.5f}, {}, {22, place.size.y + 20}}, {1, 1, 1, 1});
  handle.GetComponent<engine::Image>()->raycastTarget = false;
  handle.GetComponent<engine::Image>()->sprite = "button";
  slider.handleRect = *handle.GetComponent<engine::RectTransform>();
  return slider;
}

engine::Text& RowLabel(GameObject& card, const std::string& name, const std::string& text, float y) {
  engine::Text& label = MakeLabel(card, name, {kCenter, {-330, y}, {200, 50}}, text, 28);
  label.alignment = engine::TextAlignment::MiddleLeft;
  return label;
}

/// The rows both settings panels share: quality, volume, the sound switches and the mouse look. `y` is
/// the first row's height on the card; rows go down 85 units each.
void BuildRows(GameObject& card, game::Settings& settings, game::SoundsManager& sounds, float y, bool inMatch) {
  RowLabel(card, "QualityLabel", "Quality", y);
  settings.lowQualityText = *DarkButton(card, "LowBtn", {kCenter, {-100, y}, {180, 60}}, "Low", settings, "LowQuality")
                                 .GetComponent<engine::Image>();
  settings.mediumQualityText =
      *DarkButton(card, "MediumBtn", {kCenter, {95, y}, {180, 60}}, "Medium", settings, "MediumQuality")
           .GetComponent<engine::Image>();
  settings.highQualityText =
      *DarkButton(card, "HighBtn", {kCenter, {290, y}, {180, 60}}, "High", settings, "HighQuality")
           .GetComponent<engine::Image>();
  settings.lowHiglight = settings.mediumHilight = settings.highHilight = kChosen;
  settings.lowSimple = settings.mediumSimple = settings.highSimple = kNotChosen;

  y -= 85;
  RowLabel(card, "VolumeLabel", "Volume", y);
  engine::Slider& volume = MakeSlider(card, "VolumeSlider", {kCenter, {75, y}, {380, 22}}, 0, 1);
  volume.AddListener([target = engine::Ref<game::Settings>(&settings)](float) {
    if (target) target->UpdateVolume();
  });
  settings.volumeSlider = volume;
  settings.percentageText = MakeLabel(card, "PercentageText", {kCenter, {330, y}, {110, 50}}, "0", 30);

  y -= 85;
  RowLabel(card, "AudioLabel", inMatch ? "Audio" : "Sound", y);
  sounds.musicBtn = DarkButton(card, "MusicBtn", {kCenter, {-100, y}, {180, 60}}, "Music", sounds, "MusicBtnFunc");
  if (inMatch) {
    sounds.gameSoundBtn =
        DarkButton(card, "GameSoundBtn", {kCenter, {95, y}, {180, 60}}, "Effects", sounds, "GameSoundBtnFunc");
  } else {
    sounds.soundBtn = DarkButton(card, "SoundBtn", {kCenter, {95, y}, {180, 60}}, "Sound", sounds, "SoundBtnFunc");
  }
  // The switches' faces show their state; the scene's own tint stands until the store is read.
  for (engine::Button* button : {sounds.musicBtn.Get(), sounds.soundBtn.Get(), sounds.gameSoundBtn.Get()})
    if (button) button->GetComponent<engine::Image>()->color = game::kSwitchOn;

  y -= 85;
  RowLabel(card, "LookLabel", "Mouse Look", y);
  engine::Slider& look = MakeSlider(card, "SensitivitySlider", {kCenter, {75, y}, {380, 22}},
                                    game::keys::kMinLookSensitivity, game::keys::kMaxLookSensitivity);
  look.AddListener([target = engine::Ref<game::Settings>(&settings)](float) {
    if (target) target->UpdateSensitivity();
  });
  settings.sensitivitySlider = look;
  settings.sensitivityText = MakeLabel(card, "SensitivityText", {kCenter, {330, y}, {110, 50}}, "1.0x", 30);

  y -= 85;
  settings.invertYPicture =
      *DarkButton(card, "InvertYBtn", {kCenter, {-100, y}, {180, 60}}, "Invert Y", settings, "ToggleInvertY")
           .GetComponent<engine::Image>();
}

/// A picture of the match behind the layout editor: a launch screenshot when the platform can read one,
/// else the colour of the ridge.
void AddMatchPicture(GameObject& screen) {
  GameObject& back = MakeImage(screen, "MatchPicture", {kStretch, {}, {}}, {0.22f, 0.35f, 0.2f, 1});
  back.GetComponent<engine::Image>()->raycastTarget = false;
  engine::Engine& engine = screen.engine();
  const std::filesystem::path file = DefaultDataDir() / "launch" / "Shot0.png";
  const auto& read = engine.application().readPicture;
  if (!read || !std::filesystem::is_regular_file(file)) return;
  std::string error;
  if (std::shared_ptr<engine::Texture> texture = read(file, error)) {
    GameObject& picture = MakeRect(back, "Picture", {kStretch, {}, {}});
    auto& raw = picture.AddComponent<engine::RawImage>();
    raw.texture = std::move(texture);
    raw.raycastTarget = false;
    // Dimmed, so the controls being placed stand out from the ones the picture shows.
    raw.color = {0.45f, 0.45f, 0.45f, 1};
  } else {
    engine.log().Warning("layout editor: " + error);
  }
}

void BuildLayoutEditor(GameObject& canvas, game::MainMenuScript& menu) {
  GameObject& screen = MakeRect(canvas, "ControlsLayout", {kStretch, {}, {}}, false);
  AddMatchPicture(screen);
  auto& editor = screen.AddComponent<game::LayoutEditor>();
  // The bar first, so a control dragged over it stays on top and can be taken back.
  GameObject& bar = MakeImage(screen, "TopBar", {{0.5f, 1}, {-134, -45}, {828, 64}}, colors::kPanel);
  bar.GetComponent<engine::Image>()->sprite = "panel";
  MakeButton(bar, "DoneBtn", {{0, 0.5f}, {90, 0}, {160, 52}}, "Done", menu, "Back");
  MakeButton(bar, "ResetBtn", {{0, 0.5f}, {290, 0}, {220, 52}}, "Reset to Default", editor, "ResetToDefault");
  engine::Button& sets =
      MakeButton(bar, "SwitchBtn", {{0, 0.5f}, {520, 0}, {220, 52}}, "Car Controls", editor, "SwitchControls");
  if (GameObject* caption = sets.gameObject().FindChild("Label"))
    editor.switchLabel = caption->GetComponent<engine::Text>();
  MakeLabel(bar, "Hint", {{0, 0.5f}, {730, 0}, {190, 52}}, "Drag into place", 22);
  // The controls sit in layers of their own, stretched like the match's HUD, so anchored positions mean
  // the same in both; the car's set is shown instead of the rest, as in the match.
  GameObject& foot = MakeRect(screen, "Controls", {kStretch, {}, {}});
  GameObject& car = MakeRect(screen, "CarControls", {kStretch, {}, {}}, false);
  editor.footControls = foot;
  editor.carControls = car;
  for (const HudControlPlace& control : HudControlPlaces()) {
    GameObject& face = MakeImage(control.inCar ? car : foot, control.name, control.place, colors::kButton);
    face.GetComponent<engine::Image>()->sprite = control.round ? "round button" : "button";
    MakeLabel(face, "Label", {kStretch, {}, {}}, control.label, 24).raycastTarget = false;
    face.AddComponent<game::MouseDragBehaviour>();
    editor.defaults.push_back({*face.GetComponent<engine::RectTransform>(), control.place.position});
  }
}

/// The clip and volume of each named sound's source.
struct NamedClip {
  const char* clip;
  float volume;
  engine::Ref<engine::AudioSource> game::SoundsManager::*field;
};
constexpr NamedClip kNamedClips[] = {
    {"Click", 0.6f, &game::SoundsManager::btnClickSoundSource},
    {"HeadShot", 0.6f, &game::SoundsManager::headshotSoundSource},
    {"HitSame", 0.5f, &game::SoundsManager::hitSameColorSoundSource},
    {"HitOther", 0.45f, &game::SoundsManager::hitOtherColorSoundSource},
    {"GameEnd", 0.7f, &game::SoundsManager::gameEndSoundSource},
};

/// The switches' manager and one source per named sound it can play.
game::SoundsManager& AddSounds(GameObject& holder, engine::AudioSource* music) {
  auto& sounds = holder.AddComponent<game::SoundsManager>();
  if (music) sounds.bgMusicSource = *music;
  for (const NamedClip& n : kNamedClips) {
    GameObject& object = holder.scene().CreateObject(std::string(n.clip) + "Sound", &holder);
    auto& source = object.AddComponent<engine::AudioSource>();
    source.clip = n.clip;
    source.volume = n.volume;
    source.playOnAwake = false;
    // The pause menu's clicks and the result's sound play while the match holds its sounds.
    source.ignoreListenerPause = true;
    sounds.*n.field = source;
  }
  return sounds;
}

/// Every button of the canvas clicks through the manager, so the sound switch silences the clicks too.
void RouteButtonClicks(GameObject& canvas, game::SoundsManager& sounds) {
  std::vector<engine::Button*> buttons;
  canvas.GetComponentsInChildren(buttons, true);
  for (engine::Button* button : buttons)
    button->AddListener([target = engine::Ref<game::SoundsManager>(&sounds)] {
      if (game::SoundsManager* manager = target.Get(); manager && manager->IsActiveAndEnabled())
        manager->Sound("BtnClick");
    });
}

GameObject* FindNamed(GameObject& root, const std::string& name) {
  if (root.name() == name) return &root;
  for (const auto& child : root.children())
    if (GameObject* found = FindNamed(*child, name)) return found;
  return nullptr;
}

}  // namespace

const std::vector<std::string>& NamedSoundClips() {
  static const std::vector<std::string> clips = [] {
    std::vector<std::string> names;
    for (const NamedClip& n : kNamedClips) names.emplace_back(n.clip);
    return names;
  }();
  return clips;
}

const std::vector<HudControlPlace>& HudControlPlaces() {
  // Where the match's HUD builder puts each control; a test holds the two together.
  static const std::vector<HudControlPlace> places = {
      {"PauseBtn", "II", {kTopRight, {-60, -60}, {90, 90}}},
      {"FireBtn", "Fire", {kBottomRight, {-140, 150}, {150, 150}}, true},
      {"ReloadBtn", "Reload", {kBottomRight, {-300, 90}, {110, 80}}},
      {"GrenadeBtn", "Grenade", {kBottomRight, {-300, 200}, {110, 90}}},
      {"FlashLightBtn", "Light", {kBottomRight, {-140, 320}, {110, 80}}},
      {"SitInButton", "Drive", {kBottomRight, {-140, 460}, {120, 120}}},
      {"AimBtn", "Aim", {kBottomRight, {-300, 310}, {110, 80}}},
      // In the car, in place of the fire control.
      {"ExitCarBtn", "Get Out", {kBottomRight, {-140, 150}, {150, 110}}, false, true},
  };
  return places;
}

void BuildMenuSettings(GameObject& canvas, game::MainMenuScript& menu, const Content& content) {
  engine::Engine& engine = canvas.engine();
  const std::vector<std::string>& named = NamedSoundClips();
  for (const SoundInfo& sound : content.sounds)
    if (sound.name == "Music" || std::find(named.begin(), named.end(), sound.name) != named.end())
      engine.audio().RegisterClip({sound.name, sound.seconds});

  // Always on, so the stored quality and volume apply as the menu opens, not only when the screen does.
  GameObject& holder = MakeRect(canvas, "Preferences", {kStretch, {}, {}});
  GameObject& musicObject = canvas.scene().CreateObject("MenuMusic", &holder);
  auto& music = musicObject.AddComponent<engine::AudioSource>();
  music.clip = "Music";
  music.loop = true;
  music.volume = 0.35f;
  music.playOnAwake = false;  // the sound switch starts it
  game::SoundsManager& sounds = AddSounds(holder, &music);
  auto& settings = holder.AddComponent<game::Settings>();
  settings.yieldToFirstRun = true;

  GameObject& screen = MakeRect(canvas, "Settings", {kStretch, {}, {}}, false);
  MakeLabel(screen, "Title", {{0.5f, 1}, {0, -70}, {700, 70}}, "Settings", 52);
  MakeButton(screen, "BackBtn", {kTopLeft, {100, -45}, {160, 56}}, "Back", menu, "Back");
  GameObject& card = MakeImage(screen, "Card", {kCenter, {0, -30}, {900, 520}}, kCard);
  card.GetComponent<engine::Image>()->sprite = "panel";
  BuildRows(card, settings, sounds, 180, false);
  MakeButton(card, "LayoutBtn", {kCenter, {190, -160}, {330, 60}}, "Controls Layout", menu, "OpenScreen",
             std::string("ControlsLayout"));

  BuildLayoutEditor(canvas, menu);
  if (GameObject* main = menu.mainScreen.Get())
    MakeButton(*main, "SettingsBtn", {{0, 0.5f}, {140, -120}, {220, 64}}, "Settings", menu, "OpenScreen",
               std::string("Settings"));
  menu.sounds = sounds;
  RouteButtonClicks(canvas, sounds);
}

void BuildMatchSettings(GameObject& canvas, GameObject& player, game::GameManager& gm) {
  // The match's controls take the layout saved in the editor.
  if (GameObject* hud = canvas.FindChild("HUD"))
    for (const HudControlPlace& control : HudControlPlaces())
      if (GameObject* found = FindNamed(*hud, control.name)) found->AddComponent<game::GetButtonPositions>();

  auto& preferences = player.AddComponent<game::LookPreferences>();
  preferences.target = player.GetComponent<fps::FPSLook>();

  engine::AudioSource* music = nullptr;
  for (const auto& root : canvas.scene().roots())
    if (root->name() == "Music") music = root->GetComponent<engine::AudioSource>();
  GameObject& holder = MakeRect(canvas, "Preferences", {kStretch, {}, {}});
  game::SoundsManager& sounds = AddSounds(holder, music);

  GameObject& panel = MakeImage(canvas, "SettingsPanel", {kStretch, {}, {}}, colors::kDim, false);
  GameObject& card = MakeImage(panel, "Card", {kCenter, {0, 0}, {900, 600}}, kCard);
  card.GetComponent<engine::Image>()->sprite = "panel";
  MakeLabel(card, "Title", {{0.5f, 1}, {0, -45}, {600, 60}}, "Settings", 40);
  auto& settings = panel.AddComponent<game::Settings>();
  settings.look = preferences;
  BuildRows(card, settings, sounds, 170, true);

  auto& toggle = holder.AddComponent<game::PanelSwitch>();
  toggle.panel = panel;
  GameObject* pause = canvas.FindChild("PausePanel");
  toggle.under = pause;
  MakeButton(card, "CloseBtn", {kCenter, {190, -170}, {330, 60}}, "Close", toggle, "Close");
  if (GameObject* pauseCard = pause ? pause->FindChild("Card") : nullptr)
    MakeButton(*pauseCard, "SettingsBtn", {kCenter, {0, -170}, {300, 60}}, "Settings", toggle, "Open");

  gm.namedSounds.player = engine::Ref<engine::Component>(&sounds);
  RouteButtonClicks(canvas, sounds);
}

}  // namespace scenes
