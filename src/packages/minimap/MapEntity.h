#pragma once
// What the minimap shows for an object: its icon, and the icon's removal with a short fade.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace minimap {

/// How the renderer draws an icon. Arrow and Car point along the entity's heading.
enum class MapIconShape { Dot, Arrow, Square, Car };

/// The look of one map icon.
struct MapIconData {
  std::string name;
  engine::Color color = engine::Color::White();
  /// Relative to the renderer's base icon size.
  float size = 1;
  MapIconShape shape = MapIconShape::Dot;
};

/// On anything shown on the map. An entity shows while its object is active, the component enabled, `visible`
/// set and the icon not removed. Removing the icon keeps the component: RestoreIcon shows it again (a car's
/// icon comes back when the player leaves it).
class MapEntity : public engine::Component {
  HG_COMPONENT(MapEntity)

  MapIconData icon;
  /// Hides the icon for now without removing it.
  bool visible = true;
  /// Game seconds a non-immediate removal fades over.
  float fadeSeconds = 0.5f;

  /// Removes the icon: at once when `immediate`, else it fades out over fadeSeconds of game time first (a second
  /// non-immediate call keeps the fade going; an immediate one ends it).
  void RemoveIcon(bool immediate = false);
  /// Undoes a removal, finished or fading, at full opacity.
  void RestoreIcon();
  /// True once the icon is gone (a fade has finished, or the removal was immediate).
  bool removed() const { return removed_; }
  /// True while a removal fades the icon out.
  bool fading() const { return fading_; }
  /// The icon's opacity, 1 normally, falling to 0 over a fade.
  float alpha() const { return alpha_; }
  /// True when the map draws this entity now.
  bool shown() const;

  void Update() override;

 private:
  void FadeOutIcon() { RemoveIcon(false); }
  void RemoveIconNow() { RemoveIcon(true); }

  float alpha_ = 1;
  bool fading_ = false;
  bool removed_ = false;
};

}  // namespace minimap
