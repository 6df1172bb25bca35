#pragma once
// A full-screen fade from dark to clear that plays each time its object is switched on (getting into or out
// of the car). It never takes a tap, so the controls under it work while it plays.
#include "engine/scene/Component.h"

namespace game {

/// On an object with an engine::Image stretched over the screen.
class ScreenFade : public engine::Component {
  HG_COMPONENT(ScreenFade)

  /// Opacity at the start of the fade.
  float startAlpha = 0.85f;
  /// Real-time seconds from startAlpha to clear, so a paused game still finishes its fade.
  float seconds = 0.6f;

  /// The opacity now (0 once the fade has played).
  float alpha() const { return alpha_; }

  void OnEnable() override;
  void Update() override;

 private:
  void Apply();
  float alpha_ = 0;
};

}  // namespace game
