#pragma once
// Checks across the content files, once every file has been read on its own: what one file asks of another
// or of the game's code.
#include <filesystem>
#include <string>

#include "scenes/content/Content.h"

namespace scenes {

/// The sounds the game's code plays by name; each must be in the sound catalogue.
inline constexpr const char* kSoundsTheCodePlays[] = {"HeadShot", "Grenade", "Reload",   "Empty",   "Click",   "Music",
                                                      "EngineHum", "HitSame", "HitOther", "GameEnd", "Growl"};

/// True when a player, or a car (whichever stands taller), on the ground somewhere in the walk area can
/// overlap `volume`, a level-fail volume placed as the scene places it: its centre's height above the ground
/// at its centre.
bool CanBeTouched(const MapInfo& map, const BoxInfo& volume, float bodyHeight);

/// Every level-fail volume can be touched by a player or a car; every level's start gun is a gun; every sound the
/// code plays is catalogued.
/// False with one message naming the file and the entry.
bool CheckContent(const std::string& folderName, const Content& content, std::string& error);

}  // namespace scenes
