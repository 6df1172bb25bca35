#pragma once
// The game's named sounds ("BtnClick", "HeadShot", "HitSameColorSound" ...) as the match calls them. The
// switches and the sources belong to the front end's SoundsManager, which sits above the match's hooks;
// the hooks reach it by its operations' names.
#include <string>

#include "engine/core/Handle.h"

namespace engine {
class Component;
}
namespace game {

class GameManager;

/// A component whose "Sound" and "SoundNew" operations play a named sound while their switch is on.
struct NamedSounds {
  engine::Ref<engine::Component> player;

  /// Plays `name` while music and sounds are on; nothing when no player is set.
  void Sound(const std::string& name) const;
  /// Plays `name` while the gameplay effects are on.
  void SoundNew(const std::string& name) const;
};

/// The player's rounds that strike something alive sound its side: a friend of the team match is the
/// player's own colour, anything else the other.
void InstallHitSounds(GameManager& gm);

}  // namespace game
