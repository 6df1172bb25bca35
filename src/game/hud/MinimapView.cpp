/*
 * Paints the round minimap pixel by pixel on the CPU. The disc and rim are worked out once on
 * waking and kept as a clean copy; each redraw starts from that copy, blends the icons over it,
 * puts the player's arrow on top and marks the texture as changed. Shapes test the centre of each
 * pixel in a small box and hand the hits to one blending routine, which also does the clipping.
 * Both pixel buffers are sized on waking, so the resolution must not change afterwards.
 */
#include "game/hud/MinimapView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Texture.h"
#include "game/core/DamageManager.h"
#include "game/modes/LevelManager.h"
#include "packages/creature/Animal.h"
#include "packages/minimap/Minimap.h"

namespace game {

using engine::Color;
using engine::Vec2;

namespace {

/// Base icon sizes in pixels of a 160-pixel map; they scale with the resolution.
constexpr float kDotRadius = 3.5f;
constexpr float kCarHalf = 4.0f;
constexpr float kArrowLength = 9.0f;

// Rounds to the nearest byte after clamping, so 0.5 becomes 128 and an overbright colour stops at
// 255 instead of wrapping.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

/// Edge function: which side of a->b the point p lies on.
float Edge(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

/// A pixel-space offset turned clockwise on screen by `degrees` (rows grow downwards).
Vec2 Turn(Vec2 v, float degrees) {
  // The usual rotation formula looks clockwise here because y points down: (0, -1), which is up,
  // turned by 90 gives (1, 0), which is right.
  const float r = degrees * engine::kDegToRad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

/// A pixel row or column from a position in pixels, held to just outside the texture before the cast: an icon
/// far off (or a position that is not a number) draws nothing instead of overflowing the int.
int PixelIndex(float v, int resolution) {
  // Written as a negated test so that a NaN, which fails every comparison, also ends at -1. An
  // icon wholly off the left then spans the single column -1, which Blend rejects.
  if (!(v > -1)) return -1;
  return v < static_cast<float>(resolution) ? static_cast<int>(v) : resolution;
}

}  // namespace

const engine::OpTable& MinimapView::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<MinimapView>({{"Redraw", &MinimapView::Redraw}});
  return table;
}

// The -1 results switch the target colour off: ColorOf compares species only for a target of zero
// or more.
int MinimapView::CareerTargetSpecies() {
  const LevelManager* career = LevelManager::instance.Get();
  if (!career || !career->gameObject().activeInHierarchy()) return -1;
  const int level = career->activeLevel;
  if (level < 0 || level >= static_cast<int>(career->levelEnemyNumber.size())) return -1;
  return career->levelEnemyNumber[static_cast<std::size_t>(level)];
}

int MinimapView::SpeciesOf(const engine::GameObject& object) {
  if (const auto* damage = object.GetComponent<DamageManager>()) return damage->enemyNumber;
  if (const auto* animal = object.GetComponent<creature::Animal>()) return animal->species;
  return -1;
}

void MinimapView::Awake() {
  // Clamped before anything is sized from it; the top value of 1024 already means 4 MB for each
  // pixel buffer.
  resolution = std::clamp(resolution, 16, 1024);
  texture_ = std::make_shared<engine::Texture>();
  texture_->name = "Minimap";
  // The background has to be built first: it fills the texture here, and Redraw's copy relies on
  // both buffers having the same length.
  BuildBackground();
  texture_->SetPixels(resolution, resolution, backgroundPixels_);
  if (auto* image = GetComponent<engine::RawImage>())
    image->texture = texture_;
  else
    engine().log().Error("MinimapView on '" + gameObject().Path() + "' has no RawImage to show its map in");
  if (!map) map.Reset(GetComponent<minimap::Minimap>());
}

void MinimapView::BuildBackground() {
  const int n = resolution;
  backgroundPixels_.assign(static_cast<std::size_t>(n) * n * 4, 0);
  // For 160 pixels this gives a centre of 80, an outer radius of 79.5 and a rim 3.2 wide.
  const float centre = n * 0.5f, outer = n * 0.5f - 0.5f, rimWidth = std::max(2.0f, n / 50.0f);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float d = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
      // Pixels beyond the disc keep the zeros from the assign, so the corners stay fully
      // transparent.
      if (d > outer + 0.5f) continue;
      Color c = d > outer - rimWidth ? rim : background;
      c.a *= std::clamp(outer + 0.5f - d, 0.0f, 1.0f);  // a soft outer edge
      std::uint8_t* p = &backgroundPixels_[(static_cast<std::size_t>(y) * n + x) * 4];
      p[0] = Byte(c.r), p[1] = Byte(c.g), p[2] = Byte(c.b), p[3] = Byte(c.a);
    }
}

Vec2 MinimapView::ToPixel(Vec2 mapPoint) const {
  const float centre = resolution * 0.5f;
  // Leaves out the rim, by the same width formula as BuildBackground, plus one pixel; change the
  // two together. At 160 the radius is 75.8, so the map point (1, 0) lands at (155.8, 80).
  const float inner = resolution * 0.5f - std::max(2.0f, resolution / 50.0f) - 1;
  return {centre + mapPoint.x * inner, centre - mapPoint.y * inner};
}

void MinimapView::Blend(int x, int y, Color c) {
  // The shape fillers count on this check: their boxes may reach one row or column outside the
  // texture.
  if (x < 0 || y < 0 || x >= resolution || y >= resolution || c.a <= 0) return;
  std::uint8_t* p = &texture_->pixels[(static_cast<std::size_t>(y) * resolution + x) * 4];
  const float a = std::clamp(c.a, 0.0f, 1.0f), below = p[3] / 255.0f;
  // Standard "over" blending with colours not premultiplied by alpha, hence the division by the
  // combined alpha in mix. Half opaque over half opaque gives 0.5 + 0.5 * 0.5 = 0.75.
  const float out = a + below * (1 - a);
  if (out <= 0) return;
  auto mix = [&](std::uint8_t dst, float src) { return Byte((src * a + dst / 255.0f * below * (1 - a)) / out); };
  p[0] = mix(p[0], c.r), p[1] = mix(p[1], c.g), p[2] = mix(p[2], c.b), p[3] = Byte(out);
}

void MinimapView::FillCircle(Vec2 centre, float radius, Color c) {
  const int n = resolution;
  const int x0 = PixelIndex(std::floor(centre.x - radius), n), x1 = PixelIndex(std::ceil(centre.x + radius), n);
  const int y0 = PixelIndex(std::floor(centre.y - radius), n), y1 = PixelIndex(std::ceil(centre.y + radius), n);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (std::hypot(x + 0.5f - centre.x, y + 0.5f - centre.y) <= radius) Blend(x, y, c);
}

void MinimapView::FillSquare(Vec2 centre, float half, float degrees, Color c) {
  const float reach = half * 1.5f;
  const int n = resolution;
  const int x0 = PixelIndex(centre.x - reach, n), x1 = PixelIndex(centre.x + reach, n);
  const int y0 = PixelIndex(centre.y - reach, n), y1 = PixelIndex(centre.y + reach, n);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Turns the pixel back by the angle instead of turning the rectangle, so the test below is a
      // plain comparison on each axis.
      Vec2 local = Turn(Vec2{x + 0.5f, y + 0.5f} - centre, -degrees);
      if (std::abs(local.x) <= half && std::abs(local.y) <= half * 1.4f) Blend(x, y, c);  // a car is longer than wide
    }
}

void MinimapView::FillArrow(Vec2 centre, float length, float degrees, Color c) {
  // A head pointing up (rows grow down), with a notched tail, turned clockwise by the heading.
  const Vec2 tip = centre + Turn({0, -length * 0.6f}, degrees);
  const Vec2 left = centre + Turn({-length * 0.45f, length * 0.4f}, degrees);
  const Vec2 right = centre + Turn({length * 0.45f, length * 0.4f}, degrees);
  // The notch sits above the two tail corners, which makes the outline concave, so it is filled as
  // two triangles sharing the line from tip to notch. For a length of 10 the tip is 6 up, the
  // corners 4 down and the notch 1.5 down.
  const Vec2 notch = centre + Turn({0, length * 0.15f}, degrees);
  const int n = resolution;
  // No corner lies further than about 0.6 of the length from the centre, so this box holds the
  // arrow at any heading.
  const int x0 = PixelIndex(std::floor(centre.x - length), n), x1 = PixelIndex(std::ceil(centre.x + length), n);
  const int y0 = PixelIndex(std::floor(centre.y - length), n), y1 = PixelIndex(std::ceil(centre.y + length), n);
  // Inside means all three edge values share a sign, whichever way round the corners run; zero
  // counts as inside.
  auto inside = [](Vec2 a, Vec2 b, Vec2 d, Vec2 p) {
    const float e0 = Edge(a, b, p), e1 = Edge(b, d, p), e2 = Edge(d, a, p);
    return (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
  };
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const Vec2 p{x + 0.5f, y + 0.5f};
      // A pixel on the shared line belongs to both triangles but is blended once, so a see-through
      // arrow gets no darker seam.
      if (inside(tip, left, notch, p) || inside(tip, notch, right, p)) Blend(x, y, c);
    }
}

// The first match wins: car, then friend, then target, so a friend of the target species keeps the
// friend colour. The icon's entity must not be null, which Redraw checks beforehand.
Color MinimapView::ColorOf(const minimap::MapIcon& icon, int targetSpecies) const {
  Color c = icon.data.color;
  const engine::GameObject& object = icon.entity->gameObject();
  if (icon.data.shape == minimap::MapIconShape::Car)
    c = carColor;
  else if (object.tag() == "Friend" || icon.data.name == "friend")
    c = friendColor;
  else if (targetSpecies >= 0 && SpeciesOf(object) == targetSpecies)
    c = targetColor;
  // Applied after the colour is chosen, so replaced colours fade like the icon's own.
  c.a *= icon.alpha;
  return c;
}

void MinimapView::Redraw() {
  if (!texture_) return;
  // Reset here rather than in Update, so a redraw asked for by hand also puts off the next timed
  // one by a full interval.
  sinceRedraw_ = 0;
  drawn_ = true;
  std::copy(backgroundPixels_.begin(), backgroundPixels_.end(), texture_->pixels.begin());
  const minimap::Minimap* m = map.Get();
  const float scale = resolution / 160.0f;
  const engine::GameObject* centreObject = m ? m->target.Get() : nullptr;
  if (m) {
    const int targetSpecies = CareerTargetSpecies();
    for (const minimap::MapIcon& icon : m->IconsInRange()) {
      if (!icon.entity || &icon.entity->gameObject() == centreObject) continue;  // the centre arrow stands for it
      const Vec2 at = ToPixel(icon.position);
      const Color c = ColorOf(icon, targetSpecies);
      // The floor of 0.1 keeps a zero or negative size from making the shape vanish. On a
      // 320-pixel map the scale is 2, so a car of size 1 gets a half-width of 8 pixels.
      const float size = std::max(icon.data.size, 0.1f) * scale;
      switch (icon.data.shape) {
        case minimap::MapIconShape::Car:
        case minimap::MapIconShape::Square: FillSquare(at, kCarHalf * size, icon.rotationDegrees, c); break;
        case minimap::MapIconShape::Arrow: FillArrow(at, kArrowLength * 1.1f * size, icon.rotationDegrees, c); break;
        case minimap::MapIconShape::Dot: FillCircle(at, kDotRadius * size, c); break;
      }
    }
  }
  // The player last, on top: it points up on a map that turns with it, else along its own heading.
  float heading = 0;
  if (centreObject && !(m && m->rotateWithTarget)) {
    const engine::Vec3 f = centreObject->transform().forward();
    // Taking x before z measures clockwise from +z: facing +z gives 0, up, and +x gives 90, right,
    // as Turn expects. A forward that is nearly vertical leaves the arrow pointing up.
    if (std::abs(f.x) > 1e-6f || std::abs(f.z) > 1e-6f) heading = std::atan2(f.x, f.z) * engine::kRadToDeg;
  }
  // Drawn even with no map or no target, in which case it points up.
  FillArrow(ToPixel({0, 0}), kArrowLength * 1.6f * scale, heading, playerColor);
  // The pixels were changed in place rather than through SetPixels, so the texture has to be told.
  texture_->MarkChanged();
}

void MinimapView::Update() {
  sinceRedraw_ += static_cast<float>(engine().time().deltaTime);
  // The first update draws without waiting. After a long frame there is one redraw, not several to
  // catch up.
  if (!drawn_ || sinceRedraw_ >= redrawInterval) Redraw();
}

}  // namespace game
