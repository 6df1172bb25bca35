/*
 * Turns the command line into a DesktopOptions, and a DesktopOptions into the stored values the
 * game starts a match from. ParseDesktopOptions walks the arguments once with a cursor, checks
 * each value as it is read and stops at the first bad one with its message in the error string.
 * WriteQuickStart is the second step and relies on what parsing has checked: the mode is already
 * translated to its stored name and the level is still counted from 1. The two meet only in the
 * options struct, so the store is untouched until the caller asks for it.
 */
#include "app/desktop/DesktopOptions.h"

#include <string_view>

#include "app/common/OptionCursor.h"
#include "engine/core/NumberText.h"
#include "engine/store/SavedData.h"
#include "game/core/StoredKeys.h"
#include "platform/analytics/AnalyticsUploader.h"

namespace desktop {

namespace {

// Pairs the word typed after --mode with the name written to the store. WriteQuickStart compares
// against the stored "FreeMode" text, so that spelling has to stay the same in both places.
struct ModeName {
  const char* option;
  const char* stored;
};
constexpr ModeName kModes[] = {{"career", "CareerMode"}, {"free", "FreeMode"}, {"tdm", "TDMMode"}};

}  // namespace

// The options are filled in place, so a failed parse leaves behind whatever was accepted before
// the bad argument, and sometimes the bad value itself; use them only after a true result. A
// repeated option overwrites its earlier value, except --tap, which adds to a list.
bool ParseDesktopOptions(int argc, const char* const* argv, DesktopOptions& options, std::string& error) {
  app::OptionCursor cursor(argc, argv);
  while (cursor.Next()) {
    const std::string& arg = cursor.name();
    // The target is set only after the cursor accepts the argument as a flag, and is never set
    // back to false.
    auto flag = [&](bool& target) { return cursor.Flag(error) && (target = true); };
    auto value = [&](std::string& out) { return cursor.Value(out, error); };
    // Reads into a long long and checks the range before narrowing, so a number too big for an int
    // target is refused instead of wrapping. Both limits are allowed: with 0 to 5, "5" passes and
    // "6" gives the message.
    auto whole = [&](long long low, long long high, auto& target) {
      std::string text;
      if (!value(text)) return false;
      long long parsed = 0;
      if (!engine::ParseWhole(text, parsed) || parsed < low || parsed > high) {
        error = "option " + arg + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                ", not '" + text + "'";
        return false;
      }
      target = static_cast<std::remove_reference_t<decltype(target)>>(parsed);
      return true;
    };

    std::string text;
    bool ok = true;
    if (arg == "--help" || arg == "-h") {
      ok = flag(options.help);
    } else if (arg == "--data-dir") {
      ok = value(text);
      options.dataDir = text;
      if (ok && text.empty()) {
        error = "option --data-dir needs a folder";
        ok = false;
      }
    } else if (arg == "--memory-store") {
      ok = flag(options.memoryStore);
    } else if (arg == "--ads") {
      ok = value(options.adsConfig);
      if (ok && options.adsConfig.empty()) {
        error = "option --ads needs a file";
        ok = false;
      }
    } else if (arg == "--no-ads") {
      ok = flag(options.noAds);
    } else if (arg == "--analytics-endpoint") {
      ok = value(text);
      if (ok) {
        // A bad address stops the run here with the checker's own reason. The value from the
        // environment does not pass through this check.
        if (const std::string problem = platform::CheckEndpoint(text); !problem.empty()) {
          error = "option --analytics-endpoint: " + problem;
          ok = false;
        }
        options.analyticsEndpoint = text;
      }
    } else if (arg == "--window") {
      ok = value(text);
      if (ok) {
        // Splits at the first x: "1280x720" gives "1280" and "720". Both parts must parse as whole
        // numbers, and the size must lie between 320x240 and 16384x16384, so the casts to int
        // below cannot overflow.
        auto x = text.find('x');
        long long w = 0, h = 0;
        if (x == std::string::npos || !engine::ParseWhole(std::string_view(text).substr(0, x), w) ||
            !engine::ParseWhole(std::string_view(text).substr(x + 1), h) || w < 320 || h < 240 || w > 16384 ||
            h > 16384) {
          error = "option --window takes WIDTHxHEIGHT of at least 320x240, not '" + text + "'";
          ok = false;
        } else {
          options.windowWidth = static_cast<int>(w);
          options.windowHeight = static_cast<int>(h);
        }
      }
    } else if (arg == "--fullscreen") {
      ok = flag(options.fullscreen);
    } else if (arg == "--fixed-step") {
      ok = flag(options.fixedStep);
    } else if (arg == "--stats") {
      ok = flag(options.stats);
    } else if (arg == "--script") {
      ok = value(text);
      options.script = text;
      if (ok && text.empty()) {
        error = "option --script needs a file name";
        ok = false;
      }
    } else if (arg == "--overlay") {
      ok = flag(options.overlay);
    } else if (arg == "--seed") {
      long long seed = 0;
      // The upper limit of 2^62 fits a signed long long, and with no negative values allowed the
      // cast to unsigned keeps the number as typed.
      ok = whole(0, (1LL << 62), seed);
      options.seed = static_cast<std::uint64_t>(seed);
    } else if (arg == "--quality") {
      int level = 0;
      ok = whole(0, 5, level);
      options.quality = level;
    } else if (arg == "--mode") {
      ok = value(text);
      if (ok) {
        // Cleared first so that the test after the loop sees only this argument. Without it,
        // "--mode free --mode chess" would keep the earlier mode and hide the unknown one.
        options.mode.reset();
        for (const ModeName& m : kModes)
          if (text == m.option) options.mode = m.stored;
        if (!options.mode) {
          error = "option --mode takes career, free or tdm, not '" + text + "'";
          ok = false;
        }
      }
    } else if (arg == "--level") {
      int level = 0;
      ok = whole(1, 15, level);
      options.level = level;
    } else if (arg == "--time") {
      ok = value(text);
      float seconds = 0;
      if (ok && (!engine::ParseReal(text, seconds) || seconds < 0)) {
        error = "option --time takes seconds (0 or more), not '" + text + "'";
        ok = false;
      }
      options.timeSeconds = seconds;
    } else if (arg == "--weapon") {
      int slot = 0;
      ok = whole(0, 9, slot);
      options.weapon = slot;
    } else if (arg == "--car") {
      int car = 0;
      ok = whole(0, 99, car);
      options.car = car;
    } else if (arg == "--screenshot") {
      ok = value(text);
      options.screenshot = text;
      if (ok && text.empty()) {
        error = "option --screenshot needs a file name";
        ok = false;
      }
    } else if (arg == "--frames") {
      int frames = 0;
      ok = whole(1, 100000000, frames);
      options.frames = frames;
    } else if (arg == "--tap") {
      ok = value(text);
      // The last @ is the separator, so a path may hold one itself: "Shop@2/Buy@30" is the path
      // "Shop@2/Buy" at frame 30. An @ in first place would mean an empty path and is refused.
      auto at = text.rfind('@');
      int frame = 0;
      if (ok && (at == std::string::npos || at == 0 ||
                 !engine::ParseWhole(std::string_view(text).substr(at + 1), frame) || frame < 1)) {
        error = "option --tap takes PATH@FRAME (a UI object path and a frame from 1), not '" + text + "'";
        ok = false;
      }
      if (ok) options.taps.push_back({text.substr(0, at), frame});
    } else {
      error = "unknown option '" + arg + "'";
      ok = false;
    }
    if (!ok) return false;
  }
  // Checked after the loop because options may come in any order, as in "--level 3 --mode career".
  // Without a mode WriteQuickStart writes nothing, so these choices would be silently dropped.
  if (!options.mode && (options.level || options.timeSeconds || options.weapon || options.car)) {
    error = "--level, --time, --weapon and --car need --mode";
    return false;
  }
  return true;
}

// The ranges and defaults in this text are typed by hand and also appear in the parser and in
// DesktopOptions, so a change to one has to be made in the others.
std::string DesktopUsage() {
  return R"(hunt-desktop: the hunting game in a window.

Options:
  --help                 this text
  --ads FILE             the house ad network's settings (default: data/ads.json)
  --no-ads               no ad fills at all
  --analytics-endpoint URL
                         upload the analytics events to this http:// or https:// address (default:
                         $HG_ANALYTICS_ENDPOINT; neither set: the events are only queued)
  --data-dir DIR         keep saved data in DIR (default: $XDG_DATA_HOME/<app id>, else ~/.local/share/<app id>)
  --memory-store         keep nothing: saved data lives in memory for this run only
  --window WxH           window size in pixels (default 1280x720); the window can be resized
  --fullscreen           start fullscreen (F11 toggles)
  --seed N               random seed (default: from the clock)
  --quality N            quality level 0..5 (the settings screen offers 1, 2, 3 and 5)

Quick start into a match (writes the choices as the menu does, then loads the gameplay scene):
  --mode career|free|tdm
  --level N              career level 1..15
  --time SECONDS         free-hunt time (default 120)
  --weapon SLOT          first weapon slot
  --car N                car number

Smoke runs and benchmarks:
  --frames N             quit after N frames
  --screenshot FILE      save the last frame as a PNG (with --frames, else after 120 frames), then quit
  --tap PATH@FRAME       click the middle of the UI object PATH at frame FRAME (repeatable)
  --fixed-step           advance the game 1/60 s per frame, whatever the clock says
  --stats                print frames per second, draw calls and triangles per frame at the end
  --script FILE          run an automation script (docs/automation.md) in the window, then quit; its
                         'screenshot FILE' command saves what the window shows
  --overlay              start with the frame-rate overlay shown (F3 toggles it)

Controls: mouse to look (click in the view to capture the pointer, Esc for the pause control), WASD to
move or drive, Shift to run, Space to jump (brake in the car), left button to fire, right button to aim
(the wheel steps a scope's zoom), R to reload, G grenade, F flashlight, E to enter or leave the car. F3 frame-rate overlay, F4 free camera,
F6 switches the scene's debug objects, F11 fullscreen.
)";
}

// Has to run before the game reads these keys. Without a mode the store is left as it is; with
// one, a choice that was not given keeps its stored value, apart from the time of a free hunt.
void WriteQuickStart(const DesktopOptions& options, engine::SavedData& store) {
  if (!options.mode) return;
  store.SetString(game::keys::SelectedMode, *options.mode);
  // The command line counts levels from 1 and the store from 0, so --level 5 is stored as 4.
  if (options.level) store.SetInt(game::keys::ActiveLevel, *options.level - 1);
  // The menu's time screen always writes a length before a free hunt; without one the hunt would be over
  // on its first frame.
  if (options.timeSeconds)
    store.SetFloat(game::keys::SelectedTime, *options.timeSeconds);
  else if (*options.mode == "FreeMode")
    store.SetFloat(game::keys::SelectedTime, kDefaultFreeHuntSeconds);
  // These test whether the option was given, not its value, so slot 0 and car 0 are written like
  // the others.
  if (options.weapon) store.SetInt(game::keys::SelectedWeapon, *options.weapon);
  if (options.car) store.SetInt(game::keys::SelectedCar, *options.car);
}

}  // namespace desktop
