/*
 * Checks content that has already been read for links between files. CheckContent first tests the
 * map's level-fail volumes against the terrain, then the levels' start guns against the gun list,
 * then the sound names the code uses against the catalogue. It stops at the first failure and
 * leaves one message in `error`. The volume test goes through CanBeTouched, which samples the
 * ground under the part of the footprint that lies in the walk area.
 */
#include "scenes/content/ContentChecks.h"

#include <algorithm>

#include "scenes/content/ContentReader.h"

namespace scenes {

namespace {

/// Overlaps thinner than this do not count: the terrain the scene stands on is the sampled ground, a little
/// off the exact height function.
constexpr float kTouchMargin = 0.1f;
/// Ground samples per side of a volume's footprint.
constexpr int kTouchSamples = 48;

/// "data/map.json", as the readers name a file in their messages.
std::string ContentFileName(const std::string& folderName, const std::string& name) {
  return folderName.empty() ? name : folderName + "/" + name;
}

}  // namespace

bool CanBeTouched(const MapInfo& map, const BoxInfo& volume, float bodyHeight) {
  // `centre.y` is an offset from the ground, not a world height: ground 5, `centre.y` 1 and
  // `size.y` 4 give a volume from 4 to 8.
  const float base = map.GroundHeight(volume.centre.x, volume.centre.z) + volume.centre.y;
  const float bottom = base - volume.size.y / 2, top = base + volume.size.y / 2;
  const AreaXZ walk = map.WalkArea();
  const float x0 = std::max(volume.centre.x - volume.size.x / 2, walk.minX);
  const float x1 = std::min(volume.centre.x + volume.size.x / 2, walk.maxX);
  const float z0 = std::max(volume.centre.z - volume.size.z / 2, walk.minZ);
  const float z1 = std::min(volume.centre.z + volume.size.z / 2, walk.maxZ);
  // The footprint misses the walk area. Equal edges pass, leaving a line or a point to sample.
  if (x0 > x1 || z0 > z1) return false;
  // Both ends are included, so the edges themselves are sampled.
  for (int i = 0; i <= kTouchSamples; ++i)
    for (int j = 0; j <= kTouchSamples; ++j) {
      const float x = x0 + (x1 - x0) * static_cast<float>(i) / kTouchSamples;
      const float z = z0 + (z1 - z0) * static_cast<float>(j) / kTouchSamples;
      const float ground = map.GroundHeight(x, z);
      // A body spans `ground` to `ground + bodyHeight`. For a volume from 4 to 8 and a height of
      // 2, the ground must lie between 2.1 and 7.9.
      if (ground < top - kTouchMargin && ground + bodyHeight > bottom + kTouchMargin) return true;
    }
  return false;
}

bool CheckContent(const std::string& folderName, const Content& content, std::string& error) {
  // Testing the tallest body is enough: whatever a shorter one touches from the same ground, the
  // tallest touches too.
  float tallest = MapInfo::kPlayerHeight;
  for (const CarInfo& car : content.cars) tallest = std::max(tallest, car.size.y);
  const MapInfo& map = content.map;
  for (std::size_t i = 0; i < map.levelFailVolumes.size(); ++i) {
    const BoxInfo& volume = map.levelFailVolumes[i];
    if (CanBeTouched(map, volume, tallest)) continue;
    error = ContentFileName(folderName, "map.json") + ": " + Indexed("levelFailVolumes", i) + ": centre " +
            FormatPoint(volume.centre) + ", size " + FormatPoint(volume.size) +
            ": no player or car on the ground can touch it";
    return false;
  }
  for (std::size_t i = 0; i < content.levels.size(); ++i) {
    const int gun = content.levels[i].startGun;
    // Zero or a negative slot skips the lookup, so such a level passes without a gun.
    if (gun > 0 && !content.FindGun(gun)) {
      error = ContentFileName(folderName, "levels.json") + ": " + Indexed("levels", i) + ".startGun: " +
              std::to_string(gun) + " is no gun's slot in weapons.json";
      return false;
    }
  }
  for (const char* name : kSoundsTheCodePlays) {
    const bool listed = std::any_of(content.sounds.begin(), content.sounds.end(),
                                    [&](const SoundInfo& sound) { return sound.name == name; });
    if (listed) continue;
    error = ContentFileName(folderName, "sounds.json") + ": clips: no \"" + name + "\", a sound the game plays";
    return false;
  }
  return true;
}

}  // namespace scenes
