/*
 * Drives the cross-promotion banners, their image cache and the device bridge's toasts from a
 * script. Settings such as the feed address, the installed packages and the toast board are stored
 * in the promo code's shared state, where they outlast the command that set them. Banner commands
 * use the scene's IAS_Manager; because its downloads and clean-ups finish on another thread,
 * RunUntil() keeps frames going until they are done or a limit in wall time is reached. The feed
 * must be set before the manager that should use it is made.
 */
#include "app/headless/PromoCommands.h"

#include <chrono>
#include <cmath>
#include <ostream>
#include <thread>

#include "app/headless/Automation.h"
#include "app/headless/CommandArgs.h"
#include "engine/core/LocalClock.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Application.h"
#include "game/promo/IAS_Handler.h"
#include "game/promo/IAS_Manager.h"
#include "game/promo/ImageCache.h"
#include "game/promo/JarLoader.h"
#include "game/promo/PromoNet.h"
#include "platform/apps/Toast.h"
#include "platform/http/Http.h"
#include "platform/json/Json.h"

namespace headless {

namespace {

using game::promo::IAS_Manager;

IAS_Manager& Manager() {
  // Turns a missing manager into a script error, so callers may use the reference unchecked.
  if (!IAS_Manager::Instance) throw ScriptError("no cross-promotion manager in this scene");
  return *IAS_Manager::Instance;
}

// Any other word means the main set; the choice list in the table lets only the two through.
bool Backscreen(const Command& c, std::size_t i) { return c.Text(i) == "backscreen"; }

void Feed(Automation& a, const Command& c) {
  // Checked before anything is stored, so a bad address leaves the earlier feed in place.
  if (!platform::IsWebUrl(c.Text(0))) throw ScriptError("not an http or https URL: " + c.Text(0));
  game::promo::PromoFeedOverride() = c.Text(0);
  // The runner has no network until a script asks for it, so plain runs never wait on one.
  if (!game::promo::PromoHttp()) game::promo::PromoHttp() = platform::MakeCurlHttpClient(a.engine().mainThread());
}

void Installed(Automation&, const Command& c) {
  std::vector<std::string> names;
  const std::string& list = c.Has(0) ? c.Text(0) : std::string();
  // A missing comma is clamped to the end of the text, which makes the last name end there and
  // then stops the loop. Empty parts are dropped: "a,,b" cuts at 1, 2 and 4 and gives a and b. An
  // empty list takes one pass, adds nothing and so clears the installed packages.
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    if (comma > start) names.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  game::promo::JarLoader::ScriptedPackages() = std::move(names);
}

/// Runs frames, giving the download thread real time, until `done` or `seconds` of wall time pass.
void RunUntil(Automation& a, double seconds, const std::function<bool()>& done, const std::string& what) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The condition is tested before the clock, so something already ready succeeds without a frame,
  // even with a limit of 0 seconds.
  while (!done()) {
    // Measured on the steady clock, so "promo clock days" cannot stretch or cut the limit.
    if (std::chrono::steady_clock::now() > until)
      throw ScriptError(what + " not ready after " + platform::JsonNumber(seconds) + " s");
    // Game time moves on by one step per pass however long the pass really takes, so the game time
    // spent waiting can differ from the wall time.
    a.engine().Frame(a.step());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void Wait(Automation& a, const Command& c) {
  const bool back = Backscreen(c, 0);
  RunUntil(
      a, c.Float(1),
      [back] {
        // Read anew on each pass instead of through Manager(): frames run in between, and a
        // manager that does not exist yet counts as not ready, not as an error.
        const IAS_Manager* m = IAS_Manager::Instance;
        return m && (back ? m->Backscreen_IASReady() : m->Main_IASReady());
      },
      back ? "the back-screen banners" : "the main banners");
}

void BannersPrint(Automation& a, const Command& c) {
  IAS_Manager& m = Manager();
  const bool back = Backscreen(c, 0);
  const std::size_t count = back ? m.Backscreen_BannerURLs.size() : m.Main_BannerURLs.size();
  a.out() << (back ? "backscreen" : "main") << " banners: " << count << (
      (back ? m.Backscreen_IASReady() : m.Main_IASReady()) ? " (ready)" : " (not ready)") << '\n';
  // Banner numbers start at 1, both in the output and in the manager's getters.
  for (std::size_t i = 1; i <= count; ++i) {
    const auto texture = m.GetAdTexture(static_cast<int>(i), back);
    a.out() << "  " << i << " " << platform::QuoteJson(m.GetAdURL(static_cast<int>(i), back)) << " "
            << (texture ? std::to_string(texture->width) + "x" + std::to_string(texture->height) : "no image")
            << '\n';
  }
}

void BannerExpect(Automation&, const Command& c) {
  IAS_Manager& m = Manager();
  const bool back = Backscreen(c, 0);
  // The link is compared before the image, so a wrong address is reported as such even when the
  // image is missing too.
  const std::string actual = m.GetAdURL(static_cast<int>(c.Int(1)), back);
  if (actual != c.Text(2)) throw ExpectationFailed{c.Text(2), actual};
  if (!m.GetAdTexture(static_cast<int>(c.Int(1)), back)) throw ExpectationFailed{"an image", "no image"};
}

void CachePrint(Automation& a, const Command&) {
  const auto folder = a.engine().application().persistentDataPath();
  const auto files = game::promo::ListCacheFiles(folder);
  a.out() << "promo cache: " << files.size() << " files\n";
  for (const auto& file : files) {
    // lastUse counts ticks while the clock works in seconds. Both sides are made double first, so
    // the fraction of a second is not cut off by a whole-number division.
    const double seconds = static_cast<double>(file.lastUse) / static_cast<double>(game::promo::kTicksPerSecond);
    a.out() << "  " << file.name << " " << engine::LocalClock::FromSeconds(seconds).ToString() << '\n';
  }
}

void ClockDays(Automation& a, const Command& c) {
  engine::LocalClock& clock = a.engine().clock();
  // The days are added to the clock's present reading, so repeated commands add up: 2 days put it
  // 172800 seconds ahead, and a negative number moves it back.
  const double now = clock.NowSeconds() + c.Float(0) * 24 * 3600;
  clock.Set(engine::LocalClock::FromSeconds(now), a.engine().time().unscaledTime);
}

void Clean(Automation& a, const Command&) {
  IAS_Manager& m = Manager();
  m.CleanOldCacheData();
  // The clean-up runs on the download thread after whatever is queued there, an earlier clean-up included.
  RunUntil(a, 10, [&m] { return m.cleanupsFinished() >= m.cleanupsStarted(); }, "the cache clean-up");
}

void Click(Automation& a, const Command& c) {
  const bool back = Backscreen(c, 0);
  game::promo::IAS_Handler* found = nullptr;
  a.engine().ForEachObject([&](engine::GameObject& o) {
    auto* view = o.GetComponent<game::promo::IAS_Handler>();
    // The visit goes through all objects, so `!found` keeps the first match. Views that are not
    // active in the scene are left out, as a player could not tap them.
    if (!found && view && view->backscreen_ad == back && view->bannerID == c.Int(1) && o.activeInHierarchy())
      found = view;
  });
  if (!found) throw ScriptError("no banner " + std::to_string(c.Int(1)) + " of that set in this scene");
  // Calls the view's press handler directly, without pointer events, so something lying on top of
  // the banner does not block it.
  found->FncBtnPress();
}

/// The runner's toasts: kept for scripts to read, drawn nowhere. The desktop brings its own, drawn ones.
platform::ToastBoard& RunnerToasts() {
  // JarLoader keeps only a pointer to the board; being static, the board stays alive as long as
  // that pointer may be used.
  static platform::ToastBoard board;
  return board;
}

void Bridge(Automation& a, const Command& c) {
  const std::string& what = c.Text(0);
  game::promo::JarLoader::DensityEngine() = &a.engine();
  // The toasts the program came with (the desktop's), so that "missing" and then "ready" gives them back.
  static platform::ToastBoard* programs = nullptr;
  // Must run before "missing" clears the pointer, or the program's board would be lost. With the
  // desktop's board in place, "missing" remembers it and sets null, and "ready" then puts the same
  // board back. When there was none, "ready" supplies the runner's own.
  if (!programs && game::promo::JarLoader::Toasts()) programs = game::promo::JarLoader::Toasts();
  if (what == "ready") {
    game::promo::JarLoader::Toasts() = programs ? programs : &RunnerToasts();
  } else if (what == "missing") {
    game::promo::JarLoader::Toasts() = nullptr;
  } else {
    // Only the two log words get here, and they leave the toasts as they are.
    game::promo::JarLoader::LoggingEnabled = what == "log-on";
  }
}

void ToastShow(Automation& a, const Command& c) {
  // The show, cancel and bridge commands each set the engine themselves, so none depends on
  // another having run first.
  game::promo::JarLoader::DensityEngine() = &a.engine();
  game::promo::JarLoader::DisplayToastMessage(c.Text(0));
}

void ToastCancel(Automation& a, const Command&) {
  game::promo::JarLoader::DensityEngine() = &a.engine();
  game::promo::JarLoader::CancelToastMessage();
}

/// `toast: "TEXT" (N s left)` or `toast: none`.
std::string ToastNow(Automation& a) {
  const platform::ToastBoard* board = game::promo::JarLoader::Toasts();
  const double now = a.engine().time().unscaledTime;
  // A missing board and a board with nothing on show both read as no toast. Past the check below,
  // the board is therefore known to exist.
  const auto text = board ? board->Current(now) : std::nullopt;
  if (!text) return "none";
  // Rounded up to tenths, so a toast still on show does not read as 0: 0.04 s is shown as 0.1, and
  // 4.23 s as 4.3.
  return platform::QuoteJson(*text) + " (" + platform::JsonNumber(std::ceil(board->SecondsLeft(now) * 10) / 10) +
         " s left)";
}

void ToastPrint(Automation& a, const Command&) { a.out() << "toast: " << ToastNow(a) << '\n'; }

void ToastExpect(Automation& a, const Command& c) {
  const platform::ToastBoard* board = game::promo::JarLoader::Toasts();
  const auto text = board ? board->Current(a.engine().time().unscaledTime) : std::nullopt;
  // Compared as plain text, without the quotes and remaining time that "promo toast print" adds.
  const std::string actual = text ? *text : "none";
  if (actual != c.Text(0)) throw ExpectationFailed{c.Text(0), actual};
}

// These words must match the ones compared in Backscreen() and Bridge(). Both functions treat an
// unknown word as their last case, so a word added here needs a branch there.
const std::vector<std::string> kSets = {"main", "backscreen"};
const std::vector<std::string> kBridge = {"ready", "missing", "log-on", "log-off"};

}  // namespace

const std::vector<CommandEntry>& PromoCommands() {
  // The flag is true on rows that need the scene's manager or its banner views, and false on those
  // that work on shared settings, the clock, the cache folder or the toasts, which a script may
  // use before a scene is loaded.
  static const std::vector<CommandEntry> table = {
      {"promo feed", {TextArg("URL")}, "download the banner feeds of managers made from now on from URL", false, Feed},
      {"promo installed",
       {Optional(TextArg("LIST"))},
       "set the installed apps the bridge answers: package names separated by commas (none: empty)",
       false,
       Installed},
      {"promo wait",
       {ChoiceArg("SET", kSets), FloatArg("SECONDS", 0, 120)},
       "run frames until the manager's SET is ready, failing after SECONDS of wall time",
       true,
       Wait},
      {"promo banners print", {ChoiceArg("SET", kSets)}, "print each banner of SET: index, link, image size", true,
       BannersPrint},
      {"promo banner expect",
       {ChoiceArg("SET", kSets), IntArg("INDEX", 1, 100), TextArg("URL")},
       "expect banner INDEX of SET to link to URL and have its image",
       true,
       BannerExpect},
      {"promo cache print", {}, "print the image cache's files with their last use", false, CachePrint},
      {"promo clock days", {FloatArg("DAYS", -3650, 3650)}, "move the local clock on by DAYS days", false, ClockDays},
      {"promo clean", {}, "run the manager's clean-up of images unused for 30 days", true, Clean},
      {"promo click",
       {ChoiceArg("SET", kSets), IntArg("INDEX", 1, 100)},
       "tap the banner view of SET with INDEX",
       true,
       Click},
      {"promo bridge",
       {ChoiceArg("STATE", kBridge)},
       "the device bridge: its toasts ready or missing; its diagnostic lines logged (log-on) or not",
       false,
       Bridge},
      {"promo toast show", {TextArg("TEXT")}, "show TEXT as a toast for 5 seconds through the bridge", false,
       ToastShow},
      {"promo toast cancel", {}, "take the toast on show down through the bridge", false, ToastCancel},
      {"promo toast print", {}, "print the toast on show and its seconds left, or none", false, ToastPrint},
      {"promo toast expect", {TextArg("TEXT")}, "expect the toast on show to read TEXT (none: no toast)", false,
       ToastExpect},
  };
  return table;
}

}  // namespace headless
