#pragma once
// What the player needs to know in a fight, kept up to date each frame: the rounds in the gun and in reserve,
// the reload's progress, a mark on a hit (another on a kill), a red edge toward whoever hurt the player, a
// warning near the edge of the hunting area, and the coins earned in this match.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
namespace fps {
class FPSPlayer;
class WeaponSet;
}  // namespace fps

namespace game {

/// On the HUD. Every readout is optional; the public state below mirrors what is on screen, for scripts.
class CombatHud : public engine::Component {
  HG_COMPONENT(CombatHud)
  HG_FIELDS

  engine::Ref<fps::WeaponSet> weapons;
  engine::Ref<fps::FPSPlayer> player;
  /// Whose heading the hurt edge is measured from (the player's camera).
  engine::Ref<engine::GameObject> view;

  /// "12 / 72": loaded / in reserve, for the gun in hand; empty with none.
  engine::Ref<engine::Text> ammoText;
  /// Shown while the gun in hand reloads; its fill grows with the reload.
  engine::Ref<engine::GameObject> reloadBar;
  engine::Ref<engine::Image> reloadFill;
  engine::Ref<engine::GameObject> hitMarker, killMarker;
  /// The four edges of the screen (attacker ahead, behind, to the left, to the right).
  engine::Ref<engine::Image> hurtFront, hurtBehind, hurtLeft, hurtRight;
  engine::Ref<engine::GameObject> edgeWarning;
  engine::Ref<engine::Text> edgeWarningText;
  /// "+35 this match", beside the coin label's stored balance.
  engine::Ref<engine::Text> matchCoinsText;

  /// Real seconds a mark stays up.
  float hitMarkerSeconds = 0.3f;
  float killMarkerSeconds = 0.7f;
  float hurtSeconds = 0.9f;
  /// How near (metres, across the ground) a level-fail volume must be for the warning.
  float edgeWarningDistance = 30.0f;

  // What shows now.
  bool reloadShown = false;
  float reloadProgress = 0;
  /// "", "hit" or "kill".
  std::string marker;
  int hitsShown = 0;
  int killsShown = 0;
  /// "", "front", "behind", "left" or "right".
  std::string hurtSide;
  bool edgeWarningShown = false;
  /// Metres to the nearest level-fail volume; -1 when there is none or nothing to watch.
  float edgeDistance = -1;
  int matchCoins = 0;

  /// A round struck something alive; `killed` when it died of it.
  void ShowHit(bool killed);
  /// Which edge an attacker at `from` lies beyond, seen from `eye` looking along `forward`.
  static std::string SideOf(engine::Vec3 eye, engine::Vec3 forward, engine::Vec3 from);

  void Start() override;
  void Update() override;

 private:
  struct Footprint {
    engine::Vec2 min, max;
    /// Lies wholly inside the ground the player may walk (the lake), not at the edge of the map.
    bool inland = false;
  };
  void ShowAmmo();
  void ShowHurt(double now);
  void ShowEdge();
  void ShowCoins();
  /// The player on foot, or the car being driven; null when neither.
  engine::GameObject* Watched() const;

  std::vector<Footprint> failAreas_;
  int coinsAtStart_ = 0;
  int timesHitSeen_ = 0;
  double markerUntil_ = 0;
  double hurtUntil_ = 0;
};

}  // namespace game
