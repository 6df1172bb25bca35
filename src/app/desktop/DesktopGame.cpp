/*
 * Runs the game in an SDL window with an OpenGL context. Start has to succeed before Run: it
 * brings up the window, engine, services, renderers, sound and input, each after the things it
 * needs. Run then plays a script or loops over events, one engine step and a buffer swap. Drawing
 * is reached through the engine's renderHook, which calls Render; that leaves its counts in
 * frameStats_ for the loop to add up. Window size and drawable size are kept apart, because
 * pointer events arrive in one and the game works in the other.
 */
#include "app/desktop/DesktopGame.h"

#include "app/desktop/AdScreenView.h"
#include "scenes/content/Content.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/common/AppFolder.h"
#include "app/common/ScriptRunner.h"
#include "app/desktop/ClipSynth.h"
#include "app/desktop/Gl.h"
#include "app/desktop/InputMapper.h"
#include "app/desktop/DesktopPlayerServices.h"
#include "app/desktop/PlatformServices.h"
#include "app/desktop/PromoBackend.h"
#include "app/desktop/RenderQuality.h"
#include "app/desktop/Screenshot.h"
#include "app/desktop/SdlAudioBackend.h"
#include "app/desktop/UiRenderer.h"
#include "app/desktop/WorldRenderer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Engine.h"
#include "engine/ui/RectTransform.h"
#include "game/devtools/DebugObjects.h"
#include "game/promo/IAS_Manager.h"
#include "scenes/GameScenes.h"

namespace desktop {

namespace {

/// Frames a screenshot run renders when --frames is not given.
constexpr int kDefaultScreenshotFrames = 120;
// Seconds the game advances per frame in repeatable runs: 120 frames are 2 seconds of game time,
// however long they take to draw.
constexpr double kFixedStep = 1.0 / 60.0;

int Fail(const std::string& message) {
  std::cerr << "hunt-desktop: " << message << '\n';
  return kDesktopError;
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
  // SDL's letter and digit keycodes are consecutive, so the offset picks the character: SDLK_c -
  // SDLK_a is 2, and 'A' + 2 is 'C'. Letters are capitals whether or not Shift is held.
  if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
  if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
  // An empty name marks a key the game does not use; callers drop the event.
  return {};
}

// A variable that is set but empty counts as no display.
bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

DesktopGame::DesktopGame(DesktopOptions options) : options_(std::move(options)) {
  // The loop saves the screenshot on its last frame, so a run that wants one needs a frame count.
  // Having a count also selects the fixed step and turns vsync off.
  if (!options_.screenshot.empty() && !options_.frames) options_.frames = kDefaultScreenshotFrames;
  overlay_ = options_.overlay;
}

// Start can return early at many points, so the engine, context, window and SDL are tested first,
// and resetting an empty pointer does nothing. The hook is cleared first because it captures this
// and draws with ui_ and world_.
DesktopGame::~DesktopGame() {
  // GL objects go while their context is current; the engine's sources go before the audio device.
  if (engine_) engine_->renderHook = nullptr;
  input_.reset();
  ui_.reset();
  world_.reset();
  RemovePromoBackend();
  // The active network is a raw pointer to what ads_ owns, so it is withdrawn before that object
  // is destroyed.
  platform::ads::SetActiveNetwork(nullptr);
  ads_.reset();
  engine_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlUp_) SDL_Quit();
}

int DesktopGame::Start() {
  if (!options_.script.empty()) {
    std::ifstream file(options_.script, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // A file that cannot be opened leaves `file` failed. An empty script sets the fail bit on
    // `text` instead, so it is accepted, and Run then takes the ordinary loop because it tests the
    // option and not the text.
    if (!file || file.bad()) return Fail("cannot read the script '" + options_.script.string() + "'");
    script_ = text.str();
  }

  // SDL_Init is not tried without a display. Both cases return kDesktopNoDisplay, so a caller can
  // tell them from the other failures, which return kDesktopError.
  if (!HasDisplay() || SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "hunt-desktop: no display to open a window on; the game runs without one as hunt-headless "
                 "(see hunt-headless --help)\n";
    return kDesktopNoDisplay;
  }
  sdlUp_ = true;

  // SDL reads these attributes while creating the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // With high DPI allowed, a window of 800x600 units may have 1600x1200 pixels to draw on. That is
  // why both sizes are queried and pointer positions are scaled.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Antler Ridge", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.windowWidth,
                             options_.windowHeight, flags);
  if (!window_) return Fail(std::string("cannot open a window: ") + SDL_GetError());
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) return Fail(std::string("cannot get an OpenGL 3.3 core context: ") + SDL_GetError());
  // Smoke runs and benchmarks measure the renderer, not the display's refresh.
  SDL_GL_SetSwapInterval(options_.frames || !options_.script.empty() ? 0 : 1);
  // glGetString may return null, which a std::string cannot be built from.
  const char* glName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  glRenderer_ = glName ? glName : "";
  SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
  SDL_GL_GetDrawableSize(window_, &width_, &height_);

  engine::EngineOptions engineOptions;
  engineOptions.memoryStore = options_.memoryStore;
  engineOptions.seed = options_.seed
                           ? options_.seed
                           : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  // The app folder is the same with a memory store: only the store stays off the disk.
  engineOptions.appFolder = app::ResolveAppFolder(options_.dataDir, engine::Application().identifier);
  // A missing folder stops the start only when saves go to disk.
  if (engineOptions.appFolder.empty() && !options_.memoryStore)
    return Fail("no data folder: neither XDG_DATA_HOME nor HOME is set; give --data-dir DIR");
  engine_ = std::make_unique<engine::Engine>(engineOptions);
  // Info lines are dropped and the rest go to stderr, which keeps stdout for script output and
  // statistics.
  engine_->log().AddSink([](const engine::LogLine& line) {
    if (line.level != engine::LogLevel::Info)
      std::cerr << '[' << engine::ToString(line.level) << "] " << line.text << '\n';
  });
  // A second copy on the same save would play on and lose what it does: it says so and stops.
  if (engine_->store().Status().problem == engine::SaveProblem::InUse) {
    // The message box waits for a click, so runs with a frame count, script or screenshot get only
    // the text on stderr; unattended, they would hang.
    const std::string why = "the save in " + engineOptions.appFolder.string() +
                            " is in use by another copy of the game; close that one first (or use --memory-store)";
    // A player who started the game from a menu has no console: the window says it too.
    if (!options_.frames && options_.script.empty() && options_.screenshot.empty())
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Antler Ridge is already running",
                               ("Antler Ridge is already running: " + why + ".").c_str(), window_);
    return Fail(why);
  }
  // Scripted runs record the addresses the game opens rather than start a browser.
  InstallPlatformServices(engine_->application(), options_.script.empty());
  InstallPromoBackend(*engine_);
  InstallDesktopPlayerServices(*engine_, options_.memoryStore ? std::filesystem::path() : engineOptions.appFolder,
                               options_.analyticsEndpoint);
  std::string error;
  std::shared_ptr<const scenes::Content> content;
  if (!scenes::RegisterGameScenes(*engine_, &error, &content)) return Fail("the game's content is not valid: " + error);

  const std::filesystem::path font = UiRenderer::FindFont();
  if (font.empty())
    return Fail(
        "no TrueType font found: install fonts-dejavu-core (scripts/install-deps --desktop) or set HG_FONT to a "
        ".ttf file");
  world_ = std::make_unique<WorldRenderer>();
  ui_ = std::make_unique<UiRenderer>();
  // Both need the GL context to be current. If the world renderer fails, the UI renderer is not
  // started, so `error` still tells of the first failure.
  if (!world_->Init(error) || !ui_->Init(font, error)) return Fail("the renderer cannot start: " + error);

  // Sound: the catalogue's clips synthesised, through SDL when there is an audio device, else silent.
  std::vector<engine::AudioClipInfo> catalogue;
  for (const scenes::SoundInfo& sound : content->sounds) catalogue.push_back({sound.name, sound.seconds});
  // Done before a device is opened and whether or not that succeeds: the engine needs the clip
  // lengths to end sources on time even in silence.
  RegisterSynthesisedClips(engine_->audio(), catalogue);
  if (auto audio = SdlAudioBackend::Open(catalogue, error))
    engine_->audio().SetBackend(std::move(audio));
  else
    std::cerr << "hunt-desktop: no sound: " << error << '\n';

  if (options_.quality) engine_->device().quality.SetQualityLevel(*options_.quality);
  engine_->device().screen.width = width_;
  engine_->device().screen.height = height_;
  WriteQuickStart(options_, engine_->store());
  ads_ = platform::ads::StartHouseNetwork(
      engine_->mainThread(), engine_->log(),
      options_.adsConfig.empty() ? (scenes::DefaultDataDir() / "ads.json").string() : options_.adsConfig, options_.noAds);
  if (!options_.script.empty() || options_.frames) ads_->SetSettled(true);  // scripted runs repeat
  platform::ads::SetActiveNetwork(ads_.get());
  AddAdScreenView(*engine_, *ads_);
  // The scene loads only after the services, sound, screen size, quick-start data and ads are in
  // place, so code that runs during the load finds them ready.
  engine_->LoadSceneNow(options_.quickStart() ? "GamePlay" : "Launch");
  input_ = std::make_unique<InputMapper>(*engine_);
  engine_->renderHook = [this] { Render(); };
  return kDesktopOk;
}

// Draws from back to front, each pass over the one before: world, text placed with the world's
// view, UI, toast, overlay. It does not swap, so a caller can still read the finished picture from
// the framebuffer.
void DesktopGame::Render() {
  frameStats_ = {};
  const RenderQuality quality = RenderQuality::ForLevel(engine_->device().quality.GetQualityLevel());
  // Left empty, it leaves the choice of view to the world renderer; the free camera fills it.
  std::optional<FreeCamera> eye;
  if (freeCamera_) eye = flight_.camera();
  const View view = world_->Render(*engine_, width_, height_, quality, frameStats_, eye);
  ui_->RenderWorldText(*engine_, view, width_, height_, frameStats_);
  ui_->RenderUi(*engine_, width_, height_, frameStats_);
  if (const auto toast = CurrentToast(*engine_)) ui_->RenderToast(*toast, width_, height_, frameStats_);
  if (overlay_)
    ui_->RenderOverlay(OverlayLines(*engine_, meter_, width_, height_, glRenderer_), width_, height_, frameStats_);
}

int DesktopGame::Run() { return options_.script.empty() ? RunLoop() : RunScript(); }

int DesktopGame::RunScript() {
  // The script's frames draw to the window and swap; `screenshot` draws the current state once more and
  // saves it before the swap.
  app::ScriptRun run{script_, options_.script.string(), [this](const std::string& file, std::string& why) {
                       // Drawn afresh because a swap leaves the back buffer's contents undefined.
                       Render();
                       return SavePng(file, ReadFramebuffer(width_, height_), why);
                     }};
  // Replaces the hook set in Start, since here the script runner drives the frames and RunLoop's
  // swap is never reached. Pumping keeps the window responsive, but the events are not handed to
  // input_, so stray clicks do not disturb the script.
  engine_->renderHook = [this] {
    Render();
    SDL_GL_SwapWindow(window_);
    SDL_PumpEvents();
  };
  const app::ScriptOutcome result = app::RunAutomationScript(*engine_, std::cout, run);
  // Flushed first so that the script's output comes before the message when both streams go to one
  // place.
  std::cout.flush();
  if (result.exitCode != 0) std::cerr << result.message << '\n';
  return result.exitCode;
}

int DesktopGame::RunLoop() {
  int exitCode = kDesktopOk;
  auto last = std::chrono::steady_clock::now();
  const auto started = last;
  // Frames count from 1, so a limit of 120 runs frames 1 to 120.
  for (int frame = 1;; ++frame) {
    // Taps join SDL's queue before it is drained below, so they take effect in this same frame and
    // by the same route as real clicks.
    for (const ScriptedTap& tap : options_.taps)
      if (tap.frame == frame && !PushTap(tap.path))
        std::cerr << "hunt-desktop: --tap: no UI object at '" << tap.path << "' on frame " << frame << '\n';

    // HandleEvent stands to the left of &&, so events queued behind a quit are still handled, and
    // a later true cannot undo the false.
    bool running = true;
    // Mouse movement is summed over the frame's events and applied once: xrel 3 and then 4 turn
    // the camera by 7.
    flyX_ = flyY_ = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event)) running = HandleEvent(event) && running;
    if (!running) break;

    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    engine_->device().screen.width = width_;
    engine_->device().screen.height = height_;

    const auto now = std::chrono::steady_clock::now();
    const double measured = std::chrono::duration<double>(now - last).count();
    last = now;
    // Runs of a set number of frames are repeatable: the game advances a fixed step whatever the clock says.
    const double step = options_.fixedStep || options_.frames ? kFixedStep : measured;

    if (freeCamera_) {
      const Uint8* keys = SDL_GetKeyboardState(nullptr);
      flight_.Turn(flyX_, flyY_);
      // Key states are 0 or 1, so each difference is 1, -1, or 0 when both or neither are held.
      // The flight uses measured time, so its speed stays the same when the game runs on a fixed
      // step.
      flight_.Move(static_cast<float>(keys[SDL_SCANCODE_W]) - keys[SDL_SCANCODE_S],
                   static_cast<float>(keys[SDL_SCANCODE_D]) - keys[SDL_SCANCODE_A],
                   static_cast<float>(keys[SDL_SCANCODE_E]) - keys[SDL_SCANCODE_Q],
                   keys[SDL_SCANCODE_LSHIFT] || keys[SDL_SCANCODE_RSHIFT], static_cast<float>(measured));
    }
    // Relative mode hides the pointer and keeps movement coming where it would otherwise stop at
    // the window's edge.
    SDL_SetRelativeMouseMode(input_->captured() || freeCamera_ ? SDL_TRUE : SDL_FALSE);
    input_->BeginFrame(width_, height_);

    try {
      engine_->Frame(step);
    } catch (const std::exception& e) {
      // What the store would record after this is not a state the game could reach on its own.
      engine_->store().SetFrozen(true);
      // Leaves the loop without a swap; the statistics are still printed.
      exitCode = Fail(std::string("stopped: ") + e.what());
      break;
    }
    meter_.Add(measured, frameStats_);
    // Frame 1 is left out: its measured time covers only the taps and events since the loop began,
    // not a drawn frame.
    if (frame > 1) {
      statsSeconds_ += measured;
      ++statsFrames_;
      statsDrawCalls_ += frameStats_.drawCalls;
      statsTriangles_ += frameStats_.triangles;
    }

    const bool lastFrame = options_.frames && frame >= *options_.frames;
    // Read before the swap, while the back buffer still holds this frame. A run that quits before
    // its last frame saves no picture.
    if (lastFrame && !options_.screenshot.empty()) {
      std::string error;
      if (!SavePng(options_.screenshot, ReadFramebuffer(width_, height_), error)) exitCode = Fail(error);
    }
    SDL_GL_SwapWindow(window_);
    if (lastFrame || engine_->application().quitRequested) break;
  }
  if (options_.stats) PrintStats(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  return exitCode;
}

bool DesktopGame::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: return false;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Another window gets the key releases from now on, so held keys must be let go here or
        // they would stay down.
        input_->FocusLost();
        engine_->SetApplicationFocus(false);
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        engine_->SetApplicationFocus(true);
      }
      break;
    case SDL_KEYDOWN: HandleKey(event.key); break;
    case SDL_KEYUP:
      if (std::string name = KeyName(event.key.keysym.sym); !name.empty()) input_->KeyUp(name);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const engine::PointerAction action = event.type == SDL_FINGERDOWN   ? engine::PointerAction::Down
                                           : event.type == SDL_FINGERUP ? engine::PointerAction::Up
                                                                        : engine::PointerAction::Move;
      // SDL gives finger positions as fractions of the window: 0.5 on a drawable 1920 pixels wide
      // is 960.
      input_->Finger(static_cast<int>(action), static_cast<long long>(event.tfinger.fingerId),
                     event.tfinger.x * static_cast<float>(width_), event.tfinger.y * static_cast<float>(height_));
      break;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // a finger, already taken as one
      if (freeCamera_) {
        flyX_ += static_cast<float>(event.motion.xrel);
        flyY_ += static_cast<float>(event.motion.yrel);
      } else {
        // Window units become drawable pixels: x 100 in a window 800 wide with 1600 pixels gives
        // 200. The relative movement is passed on unscaled.
        input_->MouseMotion(static_cast<float>(event.motion.x) * width_ / windowWidth_,
                            static_cast<float>(event.motion.y) * height_ / windowHeight_,
                            static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel));
      }
      break;
    case SDL_MOUSEWHEEL:
      if (!freeCamera_) input_->MouseWheel(static_cast<float>(event.wheel.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL can also report a finger as a mouse button; taking both would press twice.
      if (freeCamera_ || event.button.which == SDL_TOUCH_MOUSEID) break;
      const MouseButton button = event.button.button == SDL_BUTTON_RIGHT    ? MouseButton::Right
                                 : event.button.button == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                                                            : MouseButton::Left;
      input_->MouseButtonChanged(button, event.type == SDL_MOUSEBUTTONDOWN,
                                 static_cast<float>(event.button.x) * width_ / windowWidth_,
                                 static_cast<float>(event.button.y) * height_ / windowHeight_);
      break;
    }
    default: break;
  }
  return true;
}

void DesktopGame::HandleKey(const SDL_KeyboardEvent& key) {
  const SDL_Keycode code = key.keysym.sym;
  // Keeps a held function key from toggling over and over. Its repeats fall through to KeyName,
  // which has no name for it.
  const bool fresh = key.repeat == 0;
  if (code == SDLK_F3 && fresh) {
    overlay_ = !overlay_;
    game::promo::IAS_Manager::developerTools = overlay_;
  } else if (code == SDLK_F4 && fresh) {
    freeCamera_ = !freeCamera_;
    if (freeCamera_) {
      input_->FocusLost();  // the game's keys and buttons let go while the camera flies
      flight_.Begin(*engine_);
    }
  } else if (code == SDLK_F6 && fresh) {
    if (auto* debug = engine_->FindObjectOfType<game::DebugObjects>()) debug->Toggle();
  } else if (code == SDLK_F11 && fresh) {
    // The flag has more than one bit, and a match on any of them counts as full screen.
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else if (freeCamera_) {
    // The game does not get this press; other keys are dropped here too, so flying with W does not
    // also move the player.
    if (code == SDLK_ESCAPE) freeCamera_ = false;
  } else if (std::string name = KeyName(code); !name.empty()) {
    input_->KeyDown(name, !fresh);
  }
}

// Queues a left click at the centre of the UI object at `path`. Returns false, with nothing
// queued, if there is no such object or it has no RectTransform.
bool DesktopGame::PushTap(const std::string& path) {
  engine::GameObject* object = engine_->Find(path);
  auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return false;
  // UI pixels are drawable pixels from the bottom; window events count window pixels from the top.
  const engine::Vec2 centre = rect->ScreenRect().center();
  // With 1600x1200 pixels on an 800x600 window both factors are 0.5: centre (400, 900) becomes x
  // 200 and y (1200 - 900) * 0.5 = 150. HandleEvent scales this back up.
  const float toWindowX = static_cast<float>(windowWidth_) / static_cast<float>(width_);
  const float toWindowY = static_cast<float>(windowHeight_) / static_cast<float>(height_);
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    // Zeroing leaves `which` at 0, so HandleEvent does not mistake the click for a finger.
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<int>(centre.x * toWindowX);
    event.button.y = static_cast<int>((static_cast<float>(height_) - centre.y) * toWindowY);
    SDL_PushEvent(&event);
  }
  return true;
}

void DesktopGame::PrintStats(double wallSeconds) const {
  // Avoids dividing by zero when the run ended within its first frame. A full run of 120 frames
  // reports 119; the wall time at the end of the line includes the first.
  if (statsFrames_ == 0) return;
  const double frames = static_cast<double>(statsFrames_);
  std::printf("frames %lld, %.1f fps, %.1f draw calls and %.0f triangles per frame, %dx%d, %s (%.1f s)\n", statsFrames_,
              statsSeconds_ > 0 ? frames / statsSeconds_ : 0.0, static_cast<double>(statsDrawCalls_) / frames,
              static_cast<double>(statsTriangles_) / frames, width_, height_, glRenderer_.c_str(), wallSeconds);
}

}  // namespace desktop
