#include "app/desktop/InputMapper.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "packages/fps/Crosshair.h"
#include "packages/fps/GunScope.h"

namespace desktop {

namespace {

/// Keys that press an on-screen control, in the order they are tried; E enters or leaves the car.
struct KeyControl {
  std::string_view key;
  std::string_view controls[2];
};
constexpr KeyControl kKeyControls[] = {
    {"R", {"ReloadBtn", {}}},
    {"G", {"GrenadeBtn", {}}},
    {"F", {"FlashLightBtn", {}}},
    {"E", {"SitInButton", "ExitCarBtn"}},
    {"Escape", {"PauseBtn", "ResumeBtn"}},
};

engine::Button* FindShownButton(engine::Engine& engine, std::string_view name) {
  engine::Button* found = nullptr;
  engine.ForEachObject([&](engine::GameObject& object) {
    if (found || object.name() != name || !object.activeInHierarchy() || object.destroying()) return;
    if (auto* button = object.GetComponent<engine::Button>(); button && button->IsInteractable()) found = button;
  });
  return found;
}

}  // namespace

bool InputMapper::PressControl(std::string_view name) {
  engine::Button* button = FindShownButton(engine_, name);
  if (!button) return false;
  button->Click();
  return true;
}

bool InputMapper::InPlay() {
  if (engine_.activeSceneName() != "GamePlay" || engine_.time().timeScale <= 0) return false;
  // The crosshair knows when the player is on foot with no briefing, pause or result panel open: only
  // then does the mouse look rather than click.
  fps::Crosshair* crosshair = crosshair_.Get();
  if (!crosshair) crosshair_.Reset(crosshair = engine_.FindObjectOfType<fps::Crosshair>());
  return !crosshair || crosshair->ShouldShow();
}

void InputMapper::SetCaptured(bool on) {
  if (captured_ == on) return;
  captured_ = on;
  if (!on) {
    fireHeld_ = firePending_ = false;
    SetZoom(false);
  }
  motionX_ = motionY_ = 0;
}

void InputMapper::SetZoom(bool on) {
  fps::GunScope* scope = scope_.Get();
  if (!scope || !scope->IsActiveAndEnabled()) scope_.Reset(scope = engine_.FindObjectOfType<fps::GunScope>());
  if (scope) {
    // The gun in hand knows how far it magnifies and whether it has a scope.
    if (on)
      scope->StartAim();
    else
      scope->StopAim();
    return;
  }
  if (engine::Camera* camera = zoomed_.Get()) camera->fieldOfView = zoomedFrom_;
  zoomed_.Reset();
  if (!on) return;
  if (engine::Camera* camera = engine::Camera::Main(engine_)) {
    zoomed_.Reset(camera);
    zoomedFrom_ = camera->fieldOfView;
    camera->fieldOfView = zoomedFrom_ * zoomShare;
  }
}

void InputMapper::KeyDown(std::string_view key, bool repeat) {
  if (repeat) return;
  engine_.input().QueueKey(std::string(key), true);
  if (key == "W" || key == "Up") up_ = true;
  if (key == "S" || key == "Down") down_ = true;
  if (key == "A" || key == "Left") left_ = true;
  if (key == "D" || key == "Right") right_ = true;
  for (const KeyControl& entry : kKeyControls) {
    if (entry.key != key) continue;
    for (std::string_view control : entry.controls)
      if (!control.empty() && PressControl(control)) break;
  }
  // Esc always hands the pointer back, so the pause panel can be clicked.
  if (key == "Escape") {
    recaptureAfterCar_ = false;
    SetCaptured(false);
  }
}

void InputMapper::KeyUp(std::string_view key) {
  engine_.input().QueueKey(std::string(key), false);
  if (key == "W" || key == "Up") up_ = false;
  if (key == "S" || key == "Down") down_ = false;
  if (key == "A" || key == "Left") left_ = false;
  if (key == "D" || key == "Right") right_ = false;
}

void InputMapper::QueuePointer(int action, float x, float y) {
  // The UI's screen space has its origin at the bottom-left.
  engine_.input().QueuePointer(
      {static_cast<engine::PointerAction>(action), {x, static_cast<float>(windowHeight_) - y}, 0});
}

void InputMapper::Finger(int action, long long fingerId, float x, float y) {
  // The mouse is pointer 0; fingers count from 1.
  const int id = 1 + static_cast<int>(static_cast<unsigned long long>(fingerId) % 0x3fffffffULL);
  engine_.input().QueuePointer(
      {static_cast<engine::PointerAction>(action), {x, static_cast<float>(windowHeight_) - y}, id});
}

void InputMapper::MouseMotion(float x, float y, float dx, float dy) {
  lastX_ = x;
  lastY_ = y;
  if (captured_) {
    motionX_ += dx;
    motionY_ += dy;
  } else if (leftPointerDown_) {
    QueuePointer(static_cast<int>(engine::PointerAction::Move), x, y);
  }
}

void InputMapper::MouseButtonChanged(MouseButton button, bool down, float x, float y) {
  lastX_ = x;
  lastY_ = y;
  if (captured_) {
    if (button == MouseButton::Left) {
      fireHeld_ = down;
      if (down) firePending_ = true;
      engine_.input().QueueKey("Mouse0", down);
    } else if (button == MouseButton::Right) {
      SetZoom(down);
      engine_.input().QueueKey("Mouse1", down);
    }
    return;
  }
  if (button != MouseButton::Left) return;
  if (down) {
    const engine::Vec2 uiPoint{x, static_cast<float>(windowHeight_) - y};
    if (InPlay() && !engine_.eventSystem().RaycastTop(uiPoint)) {
      // A click on the open view starts mouse look; it does not fire.
      SetCaptured(true);
      return;
    }
    leftPointerDown_ = true;
    QueuePointer(static_cast<int>(engine::PointerAction::Down), x, y);
  } else if (leftPointerDown_) {
    leftPointerDown_ = false;
    QueuePointer(static_cast<int>(engine::PointerAction::Up), x, y);
  }
}

void InputMapper::MouseWheel(float steps) {
  if (!captured_ || steps == 0) return;
  if (fps::GunScope* scope = scope_.Get(); scope && scope->aiming) scope->StepZoom(steps > 0 ? 1 : -1);
}

void InputMapper::FocusLost() {
  for (std::string_view key :
       {"W", "A", "S", "D", "Up", "Down", "Left", "Right", "LeftShift", "Space", "Mouse0", "Mouse1"})
    engine_.input().QueueKey(std::string(key), false);
  up_ = down_ = left_ = right_ = false;
  recaptureAfterCar_ = false;
  if (leftPointerDown_) {
    leftPointerDown_ = false;
    QueuePointer(static_cast<int>(engine::PointerAction::Up), lastX_, lastY_);
  }
  SetCaptured(false);
}

void InputMapper::BeginFrame(int /*windowWidth*/, int windowHeight) {
  windowHeight_ = windowHeight;
  if (captured_ && !InPlay()) {
    recaptureAfterCar_ = FindShownButton(engine_, "ExitCarBtn") != nullptr;
    SetCaptured(false);
  } else if (recaptureAfterCar_ && !FindShownButton(engine_, "ExitCarBtn")) {
    // Out of the car: back to mouse look when play goes on (not into a pause or a result panel).
    recaptureAfterCar_ = false;
    if (InPlay()) SetCaptured(true);
  }
  engine::Input& input = engine_.input();
  input.SetAxis("Horizontal", static_cast<float>(right_) - static_cast<float>(left_));
  input.SetAxis("Vertical", static_cast<float>(up_) - static_cast<float>(down_));
  // Window y grows downward, and the look axis is positive upward.
  input.SetAxis("Mouse X", captured_ ? motionX_ * lookPerPixel : 0.0f);
  input.SetAxis("Mouse Y", captured_ ? -motionY_ * lookPerPixel : 0.0f);
  motionX_ = motionY_ = 0;
  // Holding the button keeps firing; the gun's own fire rate paces the shots.
  if (fireHeld_ || firePending_) {
    firePending_ = false;
    engine::Button* fire = fireButton_.Get();
    if (!fire || !fire->IsInteractable()) fireButton_.Reset(fire = FindShownButton(engine_, "FireBtn"));
    if (fire) fire->Click();
  }
}

}  // namespace desktop
