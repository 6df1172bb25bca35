#pragma once
// Mouse and keyboard onto the game's own controls: the UI pointer, the movement and look axes, and keys
// that press the on-screen controls when they are shown.
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Engine;
class Button;
class Camera;
}  // namespace engine

namespace fps {
class Crosshair;
class GunScope;
}  // namespace fps

namespace desktop {

enum class MouseButton { Left, Right, Middle };

/// Takes the window's events (window pixels, origin top-left) and feeds the engine's Input before each
/// frame. Two states: in play with the pointer captured (mouse look, the left button fires, the right
/// button zooms), or free (the pointer clicks and drags UI widgets, so every on-screen control also works
/// with the mouse). A click on the 3D view during play (on foot, no panel open: when the crosshair shows)
/// captures the pointer; Esc, a paused game, an open panel, the car or another scene releases it. Getting out of
/// a car that was entered during mouse look takes the pointer back at once, so the look works without a click.
class InputMapper {
 public:
  explicit InputMapper(engine::Engine& engine) : engine_(engine) {}

  void KeyDown(std::string_view key, bool repeat);
  void KeyUp(std::string_view key);
  void MouseMotion(float x, float y, float dx, float dy);
  void MouseButtonChanged(MouseButton button, bool down, float x, float y);
  /// The wheel turned (positive away from the player): while aiming, the scope's magnification steps.
  void MouseWheel(float steps);
  /// A finger of a touch screen (SDL's touch events), in window pixels: a UI pointer of its own, so fingers
  /// press and drag controls (the layout editor's) side by side with the mouse. `action` is a PointerAction.
  void Finger(int action, long long fingerId, float x, float y);
  /// The window lost focus: keys and buttons are released, the pointer too.
  void FocusLost();
  /// Before each engine frame: movement axes from the held keys, look axes from this frame's motion,
  /// the held fire button; leaves play mode when the game no longer is in play.
  void BeginFrame(int windowWidth, int windowHeight);

  /// The pointer should be captured (relative mouse mode) now.
  bool captured() const { return captured_; }

  /// Look degrees per pixel of mouse motion, before the look component's own sensitivity.
  float lookPerPixel = 0.06f;
  /// Field of view while the right button aims, as a share of the camera's own, in a scene with no GunScope
  /// (there the gun in hand sets it).
  float zoomShare = 0.5f;

  /// Clicks the named on-screen control when it is shown and can be pressed; false otherwise.
  bool PressControl(std::string_view name);

 private:
  bool InPlay();
  void SetCaptured(bool on);
  void SetZoom(bool on);
  void QueuePointer(int action, float x, float y);

  engine::Engine& engine_;
  bool captured_ = false;
  // The pointer was let go for the car: on foot again, the look picks up where it left off.
  bool recaptureAfterCar_ = false;
  bool up_ = false, down_ = false, left_ = false, right_ = false;
  bool fireHeld_ = false;
  // A click quicker than a frame is down and up before the frame sees it: it still fires once.
  bool firePending_ = false;
  float motionX_ = 0, motionY_ = 0;
  float lastX_ = 0, lastY_ = 0;
  int windowHeight_ = 720;
  bool leftPointerDown_ = false;
  engine::Ref<engine::Button> fireButton_;
  engine::Ref<fps::Crosshair> crosshair_;
  engine::Ref<engine::Camera> zoomed_;
  engine::Ref<fps::GunScope> scope_;
  float zoomedFrom_ = 60;
};

}  // namespace desktop
