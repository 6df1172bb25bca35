#include "scenes/content/LooksAndSounds.h"

#include <algorithm>

namespace scenes {

namespace {

/// The desktop build makes every clip at start; a runaway list would stall it.
constexpr std::size_t kMaxClips = 256;

/// A length in seconds, checked as Between does, kept at the file's own precision so the catalogue gives the
/// audio system exactly the length written.
double Seconds(ObjectFields& fields, std::string_view key, float min, float max) {
  const float checked = fields.Between(key, min, max);
  if (!fields.reader().ok()) return checked;
  const platform::JsonValue* value = fields.Required(key);
  return value ? value->AsNumber(checked) : checked;
}

}  // namespace

GunLook ReadGunLook(ObjectFields look) {
  GunLook out;
  out.hold = look.Vector("hold");
  out.receiver = look.Size("receiver", 1);
  out.barrelLength = look.Between("barrelLength", 0, 2);
  out.barrelWidth = look.Between("barrelWidth", 0.001f, 0.2f);
  out.stockLength = look.Between("stockLength", 0, 1);
  out.gripHeight = look.Between("gripHeight", 0, 0.5f);
  out.magazineHeight = look.Between("magazineHeight", 0, 0.5f);
  out.scopeLength = look.Between("scopeLength", 0, 1);
  out.pumpLength = look.Between("pumpLength", 0, 1);
  out.metal = look.Colour("metal");
  out.furniture = look.Colour("furniture");
  // Held beyond the near clip and in front of the eye, or the gun would be cut or out of sight.
  if (look.reader().ok() && !(out.hold.z > 0.1f && out.hold.z < 2))
    look.reader().Fail(look.PathOf("hold"), FormatPoint(out.hold) + ", its z must lie between 0.1 and 2");
  look.Finish();
  return out;
}

double ReadShotSeconds(ObjectFields& gun) { return Seconds(gun, "shotSeconds", 0.05f, 10); }

void ReadSounds(ObjectFields& root, Content& content) {
  ContentReader& reader = root.reader();
  auto known = [&](const std::string& name) {
    return std::any_of(content.sounds.begin(), content.sounds.end(),
                       [&](const SoundInfo& sound) { return sound.name == name; });
  };
  const auto& clips = root.Array("clips", 1, kMaxClips);
  for (std::size_t i = 0; i < clips.size() && reader.ok(); ++i) {
    ObjectFields entry(reader, clips[i], Indexed(root.PathOf("clips"), i));
    SoundInfo sound;
    sound.name = entry.String("name");
    sound.seconds = Seconds(entry, "seconds", 0.01f, 600);
    entry.Finish();
    if (!reader.ok()) return;
    if (known(sound.name)) {
      reader.Fail(entry.PathOf("name"), "\"" + sound.name + "\" is used by an earlier clip");
      return;
    }
    for (const GunInfo& gun : content.guns) {
      if (sound.name == "Shot_" + gun.name) {
        reader.Fail(entry.PathOf("name"), "\"" + sound.name + "\" is the shot of the gun \"" + gun.name +
                                              "\": its shotSeconds in weapons.json");
        return;
      }
    }
    content.sounds.push_back(std::move(sound));
  }
  for (const GunInfo& gun : content.guns) content.sounds.push_back({"Shot_" + gun.name, gun.shotSeconds});
}

}  // namespace scenes
