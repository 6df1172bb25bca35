#include "scenes/CombatHudLayout.h"

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "packages/fps/FPSLook.h"
#include "packages/fps/FPSPlayer.h"
#include "packages/fps/GunScope.h"
#include "packages/fps/WeaponSet.h"
#include "scenes/SceneKit.h"

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

/// A picture that lets touches through to the look drag and the controls under it.
GameObject& Overlay(GameObject& parent, const std::string& name, Place place, Color color, bool active = true) {
  GameObject& object = MakeImage(parent, name, place, color, active);
  object.GetComponent<engine::Image>()->raycastTarget = false;
  return object;
}

engine::Text& Caption(GameObject& parent, const std::string& name, Place place, const std::string& text, int size,
                      Color color = {1, 1, 1, 1}) {
  engine::Text& label = MakeLabel(parent, name, place, text, size);
  label.color = color;
  return label;
}

/// An X of small squares around the middle of the screen, each on a dark outline; no rotation needed to draw it.
GameObject& MakeMarker(GameObject& parent, const std::string& name, Color color, float reach, float dot) {
  GameObject& marker = MakeRect(parent, name, {kCenter, {0, 0}, {2 * reach + 2 * dot, 2 * reach + 2 * dot}}, false);
  constexpr int kSteps = 3;
  for (int sx : {-1, 1})
    for (int sy : {-1, 1})
      for (int i = 0; i < kSteps; ++i) {
        const float d = reach * (0.55f + 0.45f * static_cast<float>(i) / (kSteps - 1));
        const Vec2 at{sx * d, sy * d};
        const std::string part = name + std::to_string(sx > 0) + std::to_string(sy > 0) + std::to_string(i);
        GameObject& outline = Overlay(marker, part + "Outline", {kCenter, at, {dot + 2, dot + 2}}, {0, 0, 0, 0.6f});
        Overlay(outline, part, {kCenter, {0, 0}, {dot, dot}}, color);
      }
  return marker;
}

/// The scope's mask (a round lens with a thin cross, dark around it) beneath the HUD's controls, the aim
/// control, and the GunScope that drives them.
void BuildScope(GameObject& hud, GameObject& controls, GameObject& playerInner, GameObject& camera,
                fps::WeaponSet& weapons) {
  GameObject& mask = MakeRect(hud, "ScopeOverlay", {kStretch, {}, {}}, false);
  // Just above the hurt edges, below everything else.
  std::vector<GameObject*> others;
  for (const auto& child : hud.children())
    if (child.get() != &mask && child->name() != "HurtFlash") others.push_back(child.get());
  for (GameObject* other : others) other->SetAsLastSibling();
  constexpr Color kDark{0.02f, 0.02f, 0.02f, 1};
  GameObject& lens = Overlay(mask, "Lens", {kCenter, {0, 0}, {720, 720}}, kDark);
  auto& lensImage = *lens.GetComponent<engine::Image>();
  lensImage.sprite = "scope";
  lensImage.preserveAspect = true;
  // The screen beyond the lens's square, either side.
  Overlay(mask, "Left", {kLeft, {-1000 + 280, 0}, {2000, 4000}}, kDark);
  Overlay(mask, "Right", {kRight, {1000 - 280, 0}, {2000, 4000}}, kDark);
  Overlay(mask, "CrossH", {kCenter, {0, 0}, {700, 2}}, {0, 0, 0, 0.85f});
  Overlay(mask, "CrossV", {kCenter, {0, 0}, {2, 700}}, {0, 0, 0, 0.85f});

  auto& scope = playerInner.AddComponent<fps::GunScope>();
  scope.weapons = &weapons;
  scope.look = playerInner.GetComponent<fps::FPSLook>();
  scope.camera = camera.GetComponent<engine::Camera>();
  scope.overlay = &mask;
  MakeButton(controls, "AimBtn", {kBottomRight, {-300, 310}, {110, 80}}, "Aim", scope, "ToggleAim");
}

}  // namespace

game::CombatHud& BuildCombatHud(GameObject& hud, GameObject& playerInner, GameObject& camera, fps::WeaponSet& weapons) {
  GameObject& root = MakeRect(hud, "CombatHud", {kStretch, {}, {}});
  auto& combat = root.AddComponent<game::CombatHud>();
  combat.weapons = &weapons;
  combat.player = playerInner.GetComponent<fps::FPSPlayer>();
  combat.view = &camera;

  // The hurt edges go beneath everything else of the HUD, so the controls and readouts stay clear on top of them:
  // the HUD's other parts are moved after them, keeping their order.
  GameObject& hurt = MakeRect(hud, "HurtFlash", {kStretch, {}, {}});
  std::vector<GameObject*> others;
  for (const auto& child : hud.children())
    if (child.get() != &hurt) others.push_back(child.get());
  for (GameObject* other : others) other->SetAsLastSibling();
  constexpr Color kHurt{0.85f, 0.05f, 0.04f, 0};
  combat.hurtFront = Overlay(hurt, "Front", {kTop, {0, -35}, {4000, 70}}, kHurt, false).GetComponent<engine::Image>();
  combat.hurtBehind =
      Overlay(hurt, "Behind", {kBottom, {0, 35}, {4000, 70}}, kHurt, false).GetComponent<engine::Image>();
  combat.hurtLeft = Overlay(hurt, "Left", {kLeft, {35, 0}, {70, 4000}}, kHurt, false).GetComponent<engine::Image>();
  combat.hurtRight = Overlay(hurt, "Right", {kRight, {-35, 0}, {70, 4000}}, kHurt, false).GetComponent<engine::Image>();

  // On foot only: the rounds sit between the Light control and the Fire button, the reload bar under the aim.
  GameObject* controls = hud.FindChild("Controls");
  GameObject& onFoot = controls ? *controls : root;
  // A dim plate under the figures keeps them readable over bright sky and dark cars alike.
  Overlay(onFoot, "AmmoBack", {kBottomRight, {-140, 256}, {150, 38}}, {0, 0, 0, 0.4f})
      .GetComponent<engine::Image>()
      ->sprite = "panel";
  combat.ammoText = &Caption(onFoot, "AmmoText", {kBottomRight, {-140, 256}, {240, 40}}, "", 32);
  GameObject& reload = Overlay(onFoot, "ReloadBar", {kCenter, {0, -72}, {180, 14}}, {0, 0, 0, 0.6f}, false);
  GameObject& fill = Overlay(reload, "Fill", {kStretch, {}, {}}, {1, 0.8f, 0.25f, 1});
  auto& fillImage = *fill.GetComponent<engine::Image>();
  fillImage.type = engine::Image::Type::Filled;
  fillImage.SetFillAmount(0);
  combat.reloadFill = &fillImage;
  Caption(reload, "Label", {kCenter, {0, 22}, {200, 28}}, "Reloading", 22);
  combat.reloadBar = &reload;

  combat.hitMarker = &MakeMarker(root, "HitMarker", {1, 1, 1, 1}, 24, 5);
  combat.killMarker = &MakeMarker(root, "KillMarker", {1, 0.2f, 0.15f, 1}, 32, 7);

  GameObject& warning =
      Overlay(root, "EdgeWarning", {kCenter, {0, 170}, {660, 56}}, {0.35f, 0.03f, 0.02f, 0.8f}, false);
  combat.edgeWarningText =
      &Caption(warning, "Text", {kStretch, {}, {}}, "Turn back: leaving the hunting area", 28, {1, 0.9f, 0.8f, 1});
  combat.edgeWarning = &warning;

  // The match's earnings under the stored balance the coin label keeps.
  combat.matchCoinsText =
      &Caption(hud, "MatchCoinsText", {kTopRight, {-250, -98}, {260, 30}}, "+0 this match", 22, {1, 0.85f, 0.3f, 1});

  if (GameObject* team = hud.FindChild("TdmHud")) {
    Caption(*team, "PlayerScoreCaption", {kTop, {-130, -84}, {220, 30}}, "Your team", 22, {0.6f, 0.8f, 1, 1});
    Caption(*team, "EnemyScoreCaption", {kTop, {130, -84}, {220, 30}}, "Animals", 22, {1, 0.7f, 0.4f, 1});
  }
  BuildScope(hud, controls ? *controls : root, playerInner, camera, weapons);
  return combat;
}

}  // namespace scenes
