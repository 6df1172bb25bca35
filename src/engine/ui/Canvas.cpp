/*
 * Works out how layout units map to screen pixels and lists the UI graphics from back to front.
 * ScaleFactor reads the device screen on each call and stores nothing, and size() divides the same
 * screen by it, so both follow a resize at once. GraphicsInDrawOrder belongs to no single canvas:
 * it walks the scene hierarchies, then sorts what it found.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

const OpTable& Canvas::StaticOperations() {
  static const OpTable table = MakeOps<Canvas>({});
  return table;
}

// With a reference of 1280x720 and a match of 0.5, a 1920x1080 screen gives 1.5, and 2560x720
// gives sqrt(2 x 1), about 1.41.
float Canvas::ScaleFactor() const {
  const Screen& screen = engine().device().screen;
  // The negated comparisons also catch a NaN resolution, which `<= 0` would let through.
  if (screen.width <= 0 || screen.height <= 0 || !(referenceResolution.x > 0) || !(referenceResolution.y > 0))
    return 1.0f;
  float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.5f;
  float byWidth = static_cast<float>(screen.width) / referenceResolution.x;
  float byHeight = static_cast<float>(screen.height) / referenceResolution.y;
  // Blend in log space, so a screen twice as wide and half as high keeps a factor of 1 at m = 0.5.
  float factor = std::pow(byWidth, 1.0f - match) * std::pow(byHeight, match);
  // size() divides by this, so an overflowed or zero power must not get out.
  return std::isfinite(factor) && factor > 0 ? factor : 1.0f;
}

Vec2 Canvas::size() const {
  const Screen& screen = engine().device().screen;
  float factor = ScaleFactor();
  return {static_cast<float>(std::max(screen.width, 0)) / factor,
          static_cast<float>(std::max(screen.height, 0)) / factor};
}

void Canvas::Start() {
  if (!GetComponent<RectTransform>())
    engine().log().Error("Canvas '" + gameObject().Path() + "' has no RectTransform: nothing under it is laid out");
  if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0))
    engine().log().Error("Canvas '" + gameObject().Path() + "' has a reference resolution that is not positive");
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder(Engine& engine) {
  struct Entry {
    Graphic* graphic;
    int order;
  };
  std::vector<Entry> entries;
  // Walks active objects only; `nearest` is the closest canvas above, null once any canvas is off.
  auto walk = [&entries](auto& self, const GameObject& object, const Canvas* nearest, bool canvasesOn) -> void {
    if (!object.activeSelf() || object.destroying()) return;
    if (const Canvas* own = object.GetComponent<Canvas>()) {
      nearest = own;
      canvasesOn = canvasesOn && own->enabled();
    }
    // Graphics on the canvas's own object count too, as `nearest` was set just above.
    if (nearest && canvasesOn)
      for (Graphic* g : object.GetComponents<Graphic>())
        if (g->enabled()) entries.push_back({g, nearest->sortingOrder});
    for (const auto& child : object.children()) self(self, *child, nearest, canvasesOn);
  };
  for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
    for (const auto& root : scene->roots()) walk(walk, *root, nullptr, true);
  // Must be stable: graphics of equal order keep the walk order, in which children follow, and so
  // cover, their parent.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
  std::vector<Graphic*> graphics;
  graphics.reserve(entries.size());
  for (const Entry& e : entries) graphics.push_back(e.graphic);
  return graphics;
}

}  // namespace engine
