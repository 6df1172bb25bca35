// hunt-desktop: the game in a window. Parses the options, opens an SDL2 window with an OpenGL 3.3 core
// context, builds the engine with the game's scenes and runs the frame loop: window events onto the
// engine's input, the engine's frame (which draws through its render hook), then the swap.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/desktop/ClipSynth.h"
#include "app/desktop/DesktopOptions.h"
#include "app/desktop/DevTools.h"
#include "app/desktop/Gl.h"
#include "app/desktop/InputMapper.h"
#include "app/desktop/RenderQuality.h"
#include "app/desktop/Screenshot.h"
#include "app/desktop/SdlAudioBackend.h"
#include "app/desktop/UiRenderer.h"
#include "app/desktop/WorldRenderer.h"
#include "app/headless/Automation.h"
#include "app/headless/RunnerOptions.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Engine.h"
#include "engine/ui/RectTransform.h"
#include "game/devtools/DebugObjects.h"
#include "scenes/GameScenes.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitError = 2;
constexpr int kExitNoDisplay = 3;
// Frames a screenshot run renders when --frames is not given.
constexpr int kDefaultScreenshotFrames = 120;

int Fail(const std::string& message) {
  std::cerr << "hunt-desktop: " << message << '\n';
  return kExitError;
}

/// SDL's key names, mapped to the names the game's input speaks.
std::string KeyName(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: return "Escape";
    case SDLK_SPACE: return "Space";
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return "LeftShift";
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_RETURN: return "Return";
    default: break;
  }
  if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
  if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
  return {};
}

/// Pushes a click (down and up) at the middle of a UI object, through SDL's own queue, so the tap takes
/// the same road as a real one.
bool PushTap(engine::Engine& engine, const std::string& path, int windowHeight) {
  engine::GameObject* object = engine.Find(path);
  auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return false;
  engine::Vec2 centre = rect->ScreenRect().center();
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<int>(centre.x);
    event.button.y = windowHeight - static_cast<int>(centre.y);
    SDL_PushEvent(&event);
  }
  return true;
}

bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
  desktop::DesktopOptions options;
  std::string error;
  if (!desktop::ParseDesktopOptions(argc, argv, options, error)) return Fail(error + " (see --help)");
  if (options.help) {
    std::cout << desktop::DesktopUsage();
    return kExitOk;
  }
  if (!options.screenshot.empty() && !options.frames) options.frames = kDefaultScreenshotFrames;
  std::string script;
  if (!options.script.empty()) {
    std::ifstream file(options.script, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (!file || file.bad()) return Fail("cannot read the script '" + options.script.string() + "'");
    script = text.str();
  }

  if (!HasDisplay() || SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "hunt-desktop: no display to open a window on; the game runs without one as hunt-headless "
                 "(see hunt-headless --help)\n";
    return kExitNoDisplay;
  }

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow("Antler Ridge", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.windowWidth, options.windowHeight, flags);
  if (!window) {
    std::string reason = SDL_GetError();
    SDL_Quit();
    return Fail("cannot open a window: " + reason);
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    std::string reason = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return Fail("cannot get an OpenGL 3.3 core context: " + reason);
  }
  // Smoke runs and benchmarks measure the renderer, not the display's refresh.
  SDL_GL_SetSwapInterval(options.frames ? 0 : 1);
  const char* glName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string glRenderer = glName ? glName : "";

  int exitCode = kExitOk;
  {
    engine::EngineOptions engineOptions;
    engineOptions.memoryStore = options.memoryStore;
    engineOptions.seed = options.seed
                             ? options.seed
                             : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    if (!options.memoryStore) {
      engineOptions.appFolder =
          options.dataDir.empty() ? headless::DefaultDataDir(engine::Application().identifier) : options.dataDir;
      if (engineOptions.appFolder.empty()) {
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return Fail("no data folder: neither XDG_DATA_HOME nor HOME is set; give --data-dir DIR");
      }
    }
    engine::Engine engine(engineOptions);
    engine.log().AddSink([](const engine::LogLine& line) {
      if (line.level != engine::LogLevel::Info)
        std::cerr << '[' << engine::ToString(line.level) << "] " << line.text << '\n';
    });
    std::string contentError;
    if (!scenes::RegisterGameScenes(engine, &contentError)) {
      exitCode = Fail("the game's content is not valid: " + contentError);
    }

    desktop::WorldRenderer world;
    desktop::UiRenderer ui;
    const std::filesystem::path font = desktop::UiRenderer::FindFont();
    if (exitCode == kExitOk && font.empty())
      exitCode = Fail(
          "no TrueType font found: install fonts-dejavu-core (scripts/install-deps --desktop) or set "
          "HG_FONT to a .ttf file");
    if (exitCode == kExitOk && (!world.Init(error) || !ui.Init(font, error)))
      exitCode = Fail("the renderer cannot start: " + error);

    if (exitCode == kExitOk) {
      // Sound: the synthesised clips, through SDL when there is an audio device, else silent.
      desktop::RegisterSynthesisedClips(engine.audio());
      std::string audioError;
      if (auto audio = desktop::SdlAudioBackend::Open(audioError))
        engine.audio().SetBackend(std::move(audio));
      else
        std::cerr << "hunt-desktop: no sound: " << audioError << '\n';

      if (options.quality) engine.device().quality.SetQualityLevel(*options.quality);
      desktop::WriteQuickStart(options, engine.store());
      engine.LoadSceneNow(options.quickStart() ? "GamePlay" : "Launch");

      desktop::InputMapper input(engine);
      desktop::FrameMeter meter;
      desktop::FreeFlight flight;
      bool overlay = options.overlay, freeCamera = false;
      desktop::RenderStats frameStats;
      double statsSeconds = 0;
      long long statsFrames = 0, statsDrawCalls = 0, statsTriangles = 0;
      int width = options.windowWidth, height = options.windowHeight;
      int windowWidth = width, windowHeight = height;

      auto renderFrame = [&] {
        frameStats = {};
        desktop::RenderQuality quality = desktop::RenderQuality::ForLevel(engine.device().quality.GetQualityLevel());
        std::optional<desktop::FreeCamera> eye;
        if (freeCamera) eye = flight.camera();
        desktop::View view = world.Render(engine, width, height, quality, frameStats, eye);
        ui.RenderWorldText(engine, view, width, height, frameStats);
        ui.RenderUi(engine, width, height, frameStats);
        if (overlay)
          ui.RenderOverlay(desktop::OverlayLines(engine, meter, width, height, glRenderer), width, height, frameStats);
      };
      engine.renderHook = renderFrame;

      if (!options.script.empty()) {
        // A scripted run: the script's frames draw to the window and swap; `screenshot` draws the
        // current state once more and saves it before the swap.
        headless::AutomationOptions automationOptions;
        automationOptions.screenshot = [&](const std::string& file, std::string& why) {
          renderFrame();
          return desktop::SavePng(file, desktop::ReadFramebuffer(width, height), why);
        };
        engine.renderHook = [&] {
          renderFrame();
          SDL_GL_SwapWindow(window);
          SDL_PumpEvents();
        };
        headless::Automation automation(engine, std::cout, automationOptions);
        headless::RunResult result = automation.RunScript(script, options.script.string());
        std::cout.flush();
        if (!result.ok()) {
          std::cerr << result.message << '\n';
          exitCode = result.exitCode;
        }
      }

      auto last = std::chrono::steady_clock::now();
      const auto started = last;
      int frame = 0;
      bool running = options.script.empty();
      while (running) {
        ++frame;
        for (const desktop::ScriptedTap& tap : options.taps)
          if (tap.frame == frame && !PushTap(engine, tap.path, windowHeight))
            std::cerr << "hunt-desktop: --tap: no UI object at '" << tap.path << "' on frame " << frame << '\n';

        float flyX = 0, flyY = 0;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
          switch (event.type) {
            case SDL_QUIT: running = false; break;
            case SDL_WINDOWEVENT:
              if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input.FocusLost();
                engine.SetApplicationFocus(false);
              } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                engine.SetApplicationFocus(true);
              }
              break;
            case SDL_KEYDOWN: {
              const SDL_Keycode key = event.key.keysym.sym;
              if (key == SDLK_F3 && !event.key.repeat) {
                overlay = !overlay;
              } else if (key == SDLK_F4 && !event.key.repeat) {
                freeCamera = !freeCamera;
                if (freeCamera) {
                  input.FocusLost();
                  flight.Begin(engine);
                }
              } else if (key == SDLK_F6 && !event.key.repeat) {
                if (auto* debug = engine.FindObjectOfType<game::DebugObjects>()) debug->Toggle();
              } else if (key == SDLK_F11 && !event.key.repeat) {
                const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
              } else if (!freeCamera) {
                if (std::string name = KeyName(key); !name.empty()) input.KeyDown(name, event.key.repeat != 0);
              } else if (key == SDLK_ESCAPE) {
                freeCamera = false;
              }
              break;
            }
            case SDL_KEYUP:
              if (std::string name = KeyName(event.key.keysym.sym); !name.empty()) input.KeyUp(name);
              break;
            case SDL_MOUSEMOTION:
              if (freeCamera) {
                flyX += static_cast<float>(event.motion.xrel);
                flyY += static_cast<float>(event.motion.yrel);
              } else {
                input.MouseMotion(static_cast<float>(event.motion.x) * width / windowWidth,
                                  static_cast<float>(event.motion.y) * height / windowHeight,
                                  static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel));
              }
              break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
              if (freeCamera) break;
              desktop::MouseButton button = event.button.button == SDL_BUTTON_RIGHT    ? desktop::MouseButton::Right
                                            : event.button.button == SDL_BUTTON_MIDDLE ? desktop::MouseButton::Middle
                                                                                       : desktop::MouseButton::Left;
              input.MouseButtonChanged(button, event.type == SDL_MOUSEBUTTONDOWN,
                                       static_cast<float>(event.button.x) * width / windowWidth,
                                       static_cast<float>(event.button.y) * height / windowHeight);
              break;
            }
            default: break;
          }
        }

        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        SDL_GL_GetDrawableSize(window, &width, &height);
        engine.device().screen.width = width;
        engine.device().screen.height = height;

        const auto now = std::chrono::steady_clock::now();
        const double measured = std::chrono::duration<double>(now - last).count();
        last = now;
        const double step = options.fixedStep || options.frames ? 1.0 / 60.0 : measured;

        if (freeCamera) {
          const Uint8* keys = SDL_GetKeyboardState(nullptr);
          flight.Turn(flyX, flyY);
          flight.Move(static_cast<float>(keys[SDL_SCANCODE_W]) - keys[SDL_SCANCODE_S],
                      static_cast<float>(keys[SDL_SCANCODE_D]) - keys[SDL_SCANCODE_A],
                      static_cast<float>(keys[SDL_SCANCODE_E]) - keys[SDL_SCANCODE_Q],
                      keys[SDL_SCANCODE_LSHIFT] || keys[SDL_SCANCODE_RSHIFT], static_cast<float>(measured));
        }
        SDL_SetRelativeMouseMode(input.captured() || freeCamera ? SDL_TRUE : SDL_FALSE);
        input.BeginFrame(width, height);

        try {
          engine.Frame(step);
        } catch (const std::exception& e) {
          engine.store().SetFrozen(true);
          exitCode = Fail(std::string("stopped: ") + e.what());
          break;
        }
        meter.Add(measured, frameStats);
        if (frame > 1) {
          statsSeconds += measured;
          ++statsFrames;
          statsDrawCalls += frameStats.drawCalls;
          statsTriangles += frameStats.triangles;
        }

        if (options.frames && frame >= *options.frames) {
          if (!options.screenshot.empty()) {
            desktop::Picture picture = desktop::ReadFramebuffer(width, height);
            if (!desktop::SavePng(options.screenshot, picture, error)) exitCode = Fail(error);
          }
          running = false;
        }
        SDL_GL_SwapWindow(window);
        if (engine.application().quitRequested) running = false;
      }

      if (options.stats && statsFrames > 0) {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("frames %lld, %.1f fps, %.1f draw calls and %.0f triangles per frame, %dx%d, %s (%.1f s)\n",
                    statsFrames, statsSeconds > 0 ? statsFrames / statsSeconds : 0.0,
                    static_cast<double>(statsDrawCalls) / statsFrames,
                    static_cast<double>(statsTriangles) / statsFrames, width, height, glRenderer.c_str(), wall);
      }
      engine.renderHook = nullptr;
    }
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return exitCode;
}
