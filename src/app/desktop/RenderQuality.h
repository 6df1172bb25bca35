#pragma once
// How much the renderer draws at each quality level of the settings screen.
namespace desktop {

/// Levels 0..5 ("Very Low" .. "Ultra"); the game offers 1, 2, 3 and 5.
struct RenderQuality {
  /// Objects farther than this from the camera are not drawn; the far clip is held to it too.
  float drawDistance = 400.0f;
  /// Share of vegetation (trees, bushes) drawn, 0..1, picked steadily per object so nothing flickers.
  float vegetationDensity = 1.0f;
  /// The 3D scene renders at this fraction of the window's pixels and is scaled up; the UI is always sharp.
  float resolutionScale = 1.0f;
  /// Distance fog as the scene sets it; off draws the scene clear to the draw distance.
  bool fog = true;
  /// Point and spot lights (the flashlight, muzzle flashes, blasts) lit per pixel, the nearest first. Never 0:
  /// night levels are played by flashlight at every quality.
  int localLights = 4;
  /// Terrain grid cells merged per side (1 full detail).
  int terrainStep = 1;

  static RenderQuality ForLevel(int level) {
    RenderQuality q;
    switch (level <= 0 ? 0 : level) {
      case 0:
      case 1: q = {140.0f, 0.35f, 0.6f, true, 1, 4}; break;
      case 2: q = {220.0f, 0.6f, 0.8f, true, 2, 2}; break;
      case 3: q = {320.0f, 0.85f, 1.0f, true, 4, 1}; break;
      case 4: q = {420.0f, 1.0f, 1.0f, true, 4, 1}; break;
      default: q = {600.0f, 1.0f, 1.0f, true, 4, 1}; break;
    }
    return q;
  }
};

}  // namespace desktop
