#pragma once
// Two parts of the content read on their own: how each gun looks in the hand (the "look" of a gun in
// weapons.json) and the sound catalogue (sounds.json plus each gun's shot).
#include "scenes/content/Content.h"
#include "scenes/content/ContentReader.h"

namespace scenes {

/// A gun's "look" object.
GunLook ReadGunLook(ObjectFields look);

/// A gun's "shotSeconds": the length of its shot in the sound catalogue.
double ReadShotSeconds(ObjectFields& gun);

/// Reads sounds.json's clips into content.sounds, then adds each gun's shot ("Shot_" + name, its shotSeconds), so a
/// gun's sound is written once, in its weapons.json entry. The guns must be read first.
void ReadSounds(ObjectFields& root, Content& content);

}  // namespace scenes
