#pragma once
// A play mode as the match controller sees it. The three mode controllers (career levels, free hunt,
// team match) implement it; the gameplay scene's builder hands the match controller the one named by
// "SelectedMode", and every step that differs by mode goes through it, so the mode's name is stored and
// passed but never branched on. It lives with the match controller, which calls it: the modes build on
// the core, never the other way round.
#include <string_view>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

class GameManager;

/// What a result panel shows of the match so far.
struct MatchFigures {
  /// Counted kills; in the team match the player's team's score.
  int kills = 0;
  int headShots = 0;
  /// The other side's score (the team match's animals); 0 where no one scores against the player.
  int enemyScore = 0;
};

/// The interface of the mode controllers; each is a component on its mode's root object.
class MatchMode : public engine::Component {
 public:
  /// The value of "SelectedMode" that chooses this mode: "CareerMode", "FreeMode" or "TDMMode".
  virtual std::string_view ModeName() const = 0;

  /// The match starts: shows the mode's root object and its HUD pieces.
  virtual void ShowMode(GameManager& gm) = 0;
  /// The briefing has been read (the match controller's OK).
  virtual void OK() = 0;

  /// An animal of the creature package died at `where`; pays its kill and counts it as the mode does.
  virtual void AnimalKilled(GameManager& gm, engine::Vec3 where, int species) = 0;
  /// An NPC of the first-person package died at `where`; its faction tells the team match's sides apart.
  virtual void NpcKilled(GameManager& gm, engine::Vec3 where, int species, int faction) = 0;
  /// A killing head shot (its own popup and coins are paid by the hook).
  virtual void HeadShot() = 0;
  /// The player's character died.
  virtual void PlayerDied() = 0;

  /// The revive a rewarded ad grants, before the player is restarted: undoes the mode's own death or
  /// time-up state. False when the mode revives the player by itself and the grant changes nothing.
  virtual bool PrepareRevive(GameManager& gm) = 0;
  /// After the restart of a revive.
  virtual void FinishRevive(GameManager&) {}

  /// The counters the result panels show.
  virtual MatchFigures Figures() const = 0;
  /// The mode plays the numbered career levels: a level can be skipped, and a night level is dark.
  virtual bool PlaysLevels() const { return false; }
};

}  // namespace game
