#pragma once
// The HUD minimap's picture: a small round map redrawn a few times a second from the minimap's icons.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Engine;
class GameObject;
class RawImage;
struct Texture;
}  // namespace engine

namespace minimap {
class Minimap;
struct MapIcon;
}  // namespace minimap

namespace game {

/// On the HUD object that has the RawImage and the minimap::Minimap. Draws a round map into the image's texture:
/// a dark see-through disc with a rim, the player as an arrow at the centre (pointing the way the player faces),
/// the car as a small square, friends as blue arrows and animals as dots, the career level's target species in
/// its own colour. Pixels are RGBA8 with rows from the top, as engine::Texture keeps them.
class MinimapView : public engine::Component {
  HG_COMPONENT(MinimapView)

  /// Empty: the Minimap on this object.
  engine::Ref<minimap::Minimap> map;
  /// Edge of the square texture, pixels.
  int resolution = 160;
  /// Game seconds between redraws.
  float redrawInterval = 0.2f;

  engine::Color background{0.04f, 0.07f, 0.05f, 0.62f};
  engine::Color rim{0.85f, 0.85f, 0.8f, 0.9f};
  engine::Color playerColor{1, 1, 1, 1};
  engine::Color targetColor{0.95f, 0.2f, 0.15f, 1};
  engine::Color friendColor{0.25f, 0.55f, 0.95f, 1};
  engine::Color carColor{0.95f, 0.8f, 0.25f, 1};

  /// The texture drawn into (made on Awake and handed to the RawImage).
  const std::shared_ptr<engine::Texture>& texture() const { return texture_; }
  /// Redraws now, whatever the interval.
  void Redraw();
  /// Pixel the map-local point (-1..1, +y up) lands on: column and row from the top-left corner.
  engine::Vec2 ToPixel(engine::Vec2 mapPoint) const;
  /// The species the career level being played asks for, or -1 outside a career match.
  static int CareerTargetSpecies();
  /// The species of an animal object, NPC animals included, by its DamageManager or Animal (-1 for anything else).
  static int SpeciesOf(const engine::GameObject& object);

  void Awake() override;
  void Update() override;

 private:
  void BuildBackground();
  void Blend(int x, int y, engine::Color color);
  void FillCircle(engine::Vec2 centre, float radius, engine::Color color);
  void FillSquare(engine::Vec2 centre, float half, float degrees, engine::Color color);
  void FillArrow(engine::Vec2 centre, float length, float degrees, engine::Color color);
  /// The colour an icon is drawn in: target, friend or car colours over the icon's own.
  engine::Color ColorOf(const minimap::MapIcon& icon, int targetSpecies) const;

  std::shared_ptr<engine::Texture> texture_;
  std::vector<std::uint8_t> backgroundPixels_;
  float sinceRedraw_ = 0;
  bool drawn_ = false;
};

}  // namespace game
