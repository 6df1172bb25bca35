#pragma once
// The game in a window: the SDL2 window and GL context, the engine with the game's scenes, the renderers,
// the sound and the input mapping, and the loop that runs them.
#include <SDL.h>

#include <memory>
#include <string>

#include "app/desktop/DesktopOptions.h"
#include "app/desktop/DevTools.h"
#include "app/desktop/RenderStats.h"
#include "platform/ads/SimulatedAdNetwork.h"

namespace engine {
class Engine;
}

namespace desktop {

class InputMapper;
class UiRenderer;
class WorldRenderer;

/// Exit statuses of hunt-desktop.
inline constexpr int kDesktopOk = 0;
inline constexpr int kDesktopFailed = 1;  // a script's expectation did not hold
inline constexpr int kDesktopError = 2;   // a bad command line, content, renderer or script
inline constexpr int kDesktopNoDisplay = 3;

/// One run of the desktop game. Start() opens everything, Run() plays until the window closes (or the
/// frames, or the script, are done); what Start() opened is closed in reverse order on destruction.
class DesktopGame {
 public:
  explicit DesktopGame(DesktopOptions options);
  ~DesktopGame();
  DesktopGame(const DesktopGame&) = delete;
  DesktopGame& operator=(const DesktopGame&) = delete;

  /// Opens the window, the GL context, the engine, the renderers and the sound; kDesktopOk when all is
  /// ready, else the exit status (the reason is on standard error).
  int Start();
  /// The frame loop, or the script when one was given; the exit status.
  int Run();

 private:
  /// Draws the frame: the world, the 3D text, the UI, the overlay.
  void Render();
  int RunScript();
  int RunLoop();
  /// One window event; false when it asks the game to quit.
  bool HandleEvent(const SDL_Event& event);
  void HandleKey(const SDL_KeyboardEvent& key);
  /// Pushes a click at the middle of a UI object through SDL's own queue, as a real click would come.
  bool PushTap(const std::string& path);
  void PrintStats(double wallSeconds) const;

  DesktopOptions options_;
  std::string script_;
  bool sdlUp_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::string glRenderer_;

  std::unique_ptr<engine::Engine> engine_;
  /// The house ad network; it answers on its own thread and goes before the engine.
  std::unique_ptr<platform::ads::SimulatedAdNetwork> ads_;
  std::unique_ptr<WorldRenderer> world_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<InputMapper> input_;

  // Window pixels (events) and drawable pixels (rendering, the engine's screen), which differ on high-DPI
  // displays.
  int windowWidth_ = 0, windowHeight_ = 0;
  int width_ = 0, height_ = 0;

  FrameMeter meter_;
  RenderStats frameStats_;
  bool overlay_ = false;
  bool freeCamera_ = false;
  FreeFlight flight_;
  float flyX_ = 0, flyY_ = 0;

  // Totals for --stats, from the second frame on (the first carries the start-up).
  double statsSeconds_ = 0;
  long long statsFrames_ = 0, statsDrawCalls_ = 0, statsTriangles_ = 0;
};

}  // namespace desktop
