/*
 * Turns the state of the fight into screen readouts. Hits arrive through a callback hooked onto
 * the weapon set at start, while ammunition, injuries, distance to the fail volumes and coins are
 * polled every frame. Injuries and coins are judged against values remembered at start, so that
 * start has to come first. Each mark carries an end time in unscaled seconds, and the update
 * clears it once that time has passed. Public fields are set along with the widgets, and still
 * hold when a widget is missing.
 */
#include "game/hud/CombatHud.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/StoredKeys.h"
#include "game/core/TriggerVolumes.h"
#include "packages/fps/FPSMovement.h"
#include "packages/fps/FPSPlayer.h"
#include "packages/fps/Weapon.h"
#include "packages/fps/WeaponSet.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/VehicleManager.h"

namespace game {

using engine::GameObject;
using engine::Vec3;

namespace {

// Switches only on a real change, because the readouts call this every frame.
void Show(engine::GameObject* object, bool on) {
  if (object && object->activeSelf() != on) object->SetActive(on);
}

void SetText(engine::Text* label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

const engine::OpTable& CombatHud::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<CombatHud>({});
  return table;
}

const engine::FieldTable& CombatHud::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<CombatHud>({
      {"reloadShown", &CombatHud::reloadShown},
      {"reloadProgress", &CombatHud::reloadProgress},
      {"marker", &CombatHud::marker},
      {"hitsShown", &CombatHud::hitsShown},
      {"killsShown", &CombatHud::killsShown},
      {"hurtSide", &CombatHud::hurtSide},
      {"edgeWarningShown", &CombatHud::edgeWarningShown},
      {"edgeDistance", &CombatHud::edgeDistance},
      {"matchCoins", &CombatHud::matchCoins},
  });
  return table;
}

void CombatHud::Start() {
  // The baseline for the match's earnings: 200 here and 235 later shows as +35.
  coinsAtStart_ = static_cast<int>(engine().store().GetInt(keys::Coins));
  // Injuries counted before the HUD started are taken as seen, so they do not redden the edge on
  // the first frame.
  if (fps::FPSPlayer* hurt = player.Get()) timesHitSeen_ = hurt->timesHit;
  if (fps::WeaponSet* set = weapons.Get()) {
    // The handler already there is kept and called first, so other listeners go on hearing hits.
    // The new one holds a Ref instead of a bare pointer, since the weapon set may outlive this
    // HUD.
    auto previous = set->onHit;
    set->onHit = [hud = engine::Ref<CombatHud>(this), previous](const pkg::DamageInfo& hit, bool killed) {
      if (previous) previous(hit, killed);
      if (CombatHud* self = hud.Get()) self->ShowHit(killed);
    };
  }
  // The level-fail volumes do not move: their ground footprints are read once. One inside the walking bounds is
  // water, not the way out of the map.
  const fps::FPSMovement* walker = player ? player->gameObject().GetComponent<fps::FPSMovement>() : nullptr;
  for (LevelFailed* volume : engine().FindObjectsOfType<LevelFailed>(true))
    for (auto* box : volume->gameObject().GetComponents<engine::BoxCollider>()) {
      const engine::Aabb bounds = box->Bounds();
      // Height is dropped: in these 2D corners y holds the world's z.
      Footprint area{{bounds.min.x, bounds.min.z}, {bounds.max.x, bounds.max.z}};
      if (walker && walker->bounds) {
        const fps::MoveBounds& walk = *walker->bounds;
        // All four sides must lie strictly within the bounds. For bounds from -100 to 100 on both
        // axes, a box from 20 to 60 is inland, while one from 90 to 140 is not.
        area.inland =
            area.min.x > walk.min.x && area.max.x < walk.max.x && area.min.y > walk.min.y && area.max.y < walk.max.y;
      }
      failAreas_.push_back(area);
    }
  Show(hitMarker.Get(), false);
  Show(killMarker.Get(), false);
  // Fills every readout at once, so nothing left over from the scene shows before the first
  // regular update.
  Update();
}

void CombatHud::ShowHit(bool killed) {
  const double now = engine().time().unscaledTime;
  // A kill's mark is not cut short by a stray pellet's plain hit.
  const bool keepKill = marker == "kill" && now < markerUntil_ && !killed;
  if (killed) ++killsShown;
  // A kill adds to both counters, and a hit that leaves the kill mark standing is still counted.
  ++hitsShown;
  if (!keepKill) {
    marker = killed ? "kill" : "hit";
    // A kill at 10.0 s holds its mark until 10.7 by default; a plain hit at 10.2 changes neither
    // the mark nor that time, but a second kill extends it.
    markerUntil_ = now + (killed ? killMarkerSeconds : hitMarkerSeconds);
  }
  Show(hitMarker.Get(), marker == "hit");
  Show(killMarker.Get(), marker == "kill");
}

void CombatHud::Update() {
  const double now = engine().time().unscaledTime;
  if (!marker.empty() && now >= markerUntil_) {
    marker.clear();
    Show(hitMarker.Get(), false);
    Show(killMarker.Get(), false);
  }
  ShowAmmo();
  ShowHurt(now);
  ShowEdge();
  ShowCoins();
}

void CombatHud::ShowAmmo() {
  fps::WeaponSet* set = weapons.Get();
  fps::Weapon* gun = set ? set->CurrentWeapon() : nullptr;
  // A grenade is treated as no gun: the label goes blank and the reload bar stays hidden.
  if (gun && gun->isGrenade) gun = nullptr;
  // With a magazine of 30, seven rounds show amber (28 against 30) and eight show white (32).
  if (engine::Text* label = ammoText.Get()) {
    label->text = gun ? std::to_string(gun->clip) + " / " + std::to_string(gun->ammo) : "";
    // Red when the gun is dry, amber when a quarter or less is left.
    if (gun && gun->clip <= 0)
      label->color = {1, 0.3f, 0.25f, 1};
    else if (gun && gun->clip * 4 <= gun->magazineSize)
      label->color = {1, 0.75f, 0.2f, 1};
    else
      label->color = {1, 1, 1, 1};
  }
  reloadShown = gun && gun->reloading;
  // The gun is read only when reloadShown is true, which already implies it is not null.
  reloadProgress = reloadShown ? gun->ReloadProgress() : 0;
  Show(reloadBar.Get(), reloadShown);
  if (engine::Image* fill = reloadFill.Get()) fill->SetFillAmount(reloadProgress);
}

std::string CombatHud::SideOf(Vec3 eye, Vec3 forward, Vec3 from) {
  const float fx = forward.x, fz = forward.z, tx = from.x - eye.x, tz = from.z - eye.z;
  // Looking straight up or down, or an attacker on the very same spot, gives no direction on the
  // ground; front is the fallback.
  if (std::hypot(fx, fz) < 1e-5f || std::hypot(tx, tz) < 1e-5f) return "front";
  // Signed angle from the heading to the attacker, positive to the right.
  const float degrees = std::atan2(fz * tx - fx * tz, fx * tx + fz * tz) * engine::kRadToDeg;
  // Facing +z with the attacker toward +x gives +90, so right. Exactly 45 still counts as front
  // and exactly 135 as behind.
  if (std::abs(degrees) <= 45) return "front";
  if (std::abs(degrees) >= 135) return "behind";
  return degrees > 0 ? "right" : "left";
}

void CombatHud::ShowHurt(double now) {
  // Works from a counter, so several injuries between two frames make one flash, aimed at the last
  // of them.
  if (fps::FPSPlayer* hurt = player.Get(); hurt && hurt->timesHit != timesHitSeen_) {
    timesHitSeen_ = hurt->timesHit;
    const GameObject* eye = view ? view.Get() : &hurt->gameObject();
    hurtSide = SideOf(eye->transform().position(), eye->transform().forward(), hurt->lastHitFrom);
    hurtUntil_ = now + hurtSeconds;
  }
  if (!hurtSide.empty() && now >= hurtUntil_) hurtSide.clear();
  // Runs from 1 down to 0. With 0.45 of 0.9 s left it is 0.5, giving the attacker's edge an alpha
  // of 0.375 and the others 0.1. A zero duration is caught before the division.
  const float fade = hurtSide.empty() || hurtSeconds <= 0 ? 0 : static_cast<float>((hurtUntil_ - now) / hurtSeconds);
  const std::pair<engine::Image*, const char*> edges[] = {
      {hurtFront.Get(), "front"}, {hurtBehind.Get(), "behind"}, {hurtLeft.Get(), "left"}, {hurtRight.Get(), "right"}};
  for (const auto& [edge, side] : edges) {
    if (!edge) continue;
    // The whole rim reddens a little; the attacker's side strongly.
    edge->color.a = fade * (hurtSide == side ? 0.75f : 0.2f);
    Show(&edge->gameObject(), fade > 0);
  }
}

// A dead player on an active object gives null without trying the car; the car is looked at only
// when the player's object is missing or inactive.
GameObject* CombatHud::Watched() const {
  if (fps::FPSPlayer* who = player.Get(); who && who->gameObject().activeInHierarchy())
    return who->dead ? nullptr : &who->gameObject();
  if (auto* vehicles = vehicle::VehicleManager::Find(engine()))
    if (vehicle::CarController* car = vehicles->activePlayerVehicle.Get(); car && car->gameObject().activeInHierarchy())
      return &car->gameObject();
  return nullptr;
}

void CombatHud::ShowEdge() {
  edgeDistance = -1;
  bool water = false;
  if (const GameObject* who = Watched(); who && !failAreas_.empty()) {
    const Vec3 p = who->transform().position();
    for (const Footprint& area : failAreas_) {
      // Distance to a rectangle: each axis gives zero between its sides, else the gap to the
      // nearer one. Being 6 m off in x and 8 m off in z gives 10 m; standing inside gives 0, which
      // still warns.
      const float dx = std::max({area.min.x - p.x, 0.0f, p.x - area.max.x});
      const float dz = std::max({area.min.y - p.z, 0.0f, p.z - area.max.y});
      const float d = std::hypot(dx, dz);
      if (edgeDistance < 0 || d < edgeDistance) {
        edgeDistance = d;
        water = area.inland;
      }
    }
  }
  edgeWarningShown = edgeDistance >= 0 && edgeDistance < edgeWarningDistance;
  Show(edgeWarning.Get(), edgeWarningShown);
  if (edgeWarningShown) {
    // Rounded up, so 0.2 m reads as 1 m and 0 appears only inside the volume.
    const std::string metres = std::to_string(static_cast<int>(std::ceil(edgeDistance))) + " m";
    SetText(edgeWarningText.Get(), water ? "Turn back: deep water ahead (" + metres + ")"
                                         : "Turn back: leaving the hunting area (" + metres + ")");
  }
}

void CombatHud::ShowCoins() {
  matchCoins = static_cast<int>(engine().store().GetInt(keys::Coins)) - coinsAtStart_;
  // Only the plus sign is added by hand; a loss brings its own minus from to_string.
  SetText(matchCoinsText.Get(), (matchCoins >= 0 ? "+" : "") + std::to_string(matchCoins) + " this match");
}

}  // namespace game
