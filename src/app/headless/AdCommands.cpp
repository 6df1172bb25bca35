/*
 * Lets a script steer the simulated ad network, act as the player on the ad on screen, and check
 * what the ad manager holds or has shown. The table at the end ties each command's words and
 * arguments to a handler, which looks up the live network or manager when it runs. Print and
 * expect commands share one text builder, so printed text, without its label, can be used as the
 * expectation. A command that cannot be carried out throws ScriptError, and a mismatch throws
 * ExpectationFailed with the wanted and actual text.
 */
#include "app/headless/AdCommands.h"

#include <ostream>
#include <string>

#include "app/headless/Automation.h"
#include "app/headless/CommandArgs.h"
#include "engine/scene/Engine.h"
#include "game/services/AdmobManager.h"
#include "platform/ads/SimulatedAdNetwork.h"

namespace headless {

namespace {

using platform::ads::SimulatedAdNetwork;

// Null both when no network is active and when the active one is of another type, so callers can
// treat the two cases alike.
SimulatedAdNetwork* TryHouse() { return dynamic_cast<SimulatedAdNetwork*>(platform::ads::ActiveNetwork()); }

// For commands that make no sense without the simulated network: it throws instead of returning
// null, so callers use the result unchecked.
SimulatedAdNetwork& House() {
  SimulatedAdNetwork* house = TryHouse();
  if (!house) throw ScriptError("no house ad network is running");
  return *house;
}

// Looked up on each call rather than kept, so a command does not hold on to a manager from an
// earlier one.
game::AdmobManager& Manager() {
  game::AdmobManager* m = game::AdmobManager::instance.Get();
  if (!m) throw ScriptError("no ad manager is live");
  return *m;
}

/// "interstitial=0,2 app-open=yes banner=1 rewarded=0,1 rewarded-interstitial=no": the slots holding an
/// ad the network would show now (a banner: the slot whose view is on screen).
std::string Slots() {
  // Needs a live manager but not the simulated network; without the latter the banner part simply
  // reads "none".
  game::AdmobManager& m = Manager();
  platform::ads::AdNetwork& net = m.network();
  // The counter advances for empty slots too, so the numbers are slot positions: if slots 0 and 2
  // are showable and 1 is empty, the result is "0,2".
  auto list = [&](std::initializer_list<platform::ads::AdHandle> ads) {
    std::string out;
    int k = 0;
    for (auto ad : ads) {
      if (ad && net.CanShow(ad)) out += (out.empty() ? "" : ",") + std::to_string(k);
      ++k;
    }
    return out.empty() ? std::string("none") : out;
  };
  // Names a single slot: if several of the manager's banners are visible, the last match wins. A
  // visible banner that belongs to none of the three views leaves "none".
  std::string banner = "none";
  if (SimulatedAdNetwork* house = TryHouse()) {
    const platform::ads::AdHandle views[] = {m.bannerView0, m.bannerView1, m.bannerView2};
    for (const auto& shown : house->VisibleBanners())
      for (int k = 0; k < 3; ++k)
        if (views[k] == shown.banner) banner = std::to_string(k);
  }
  return "interstitial=" + list({m.interstitial0, m.interstitial1, m.interstitial2}) +
         " app-open=" + (m.appOpenAd && net.CanShow(m.appOpenAd) ? "yes" : "no") + " banner=" + banner +
         " rewarded=" + list({m.rewardedAd0, m.rewardedAd1, m.rewardedAd2}) + " rewarded-interstitial=" +
         (m.rewardedInterstitialAd0 && net.CanShow(m.rewardedInterstitialAd0) ? "yes" : "no");
}

// The format comes first, followed by a space, because ScreenExpect cuts the text at the first
// space to get the format alone.
std::string OnScreen() {
  const auto& on = House().onScreen();
  if (!on) return "none";
  return std::string(platform::ads::ToString(on->format)) + " " + on->unitId + (on->finished ? " finished" : "");
}

// The table's choices for RULE must be names ParseFillRule knows, or the command throws. Leaving
// out FAILS gives the default count, not the unit's previous one.
void Rule(Automation&, const Command& c) {
  platform::ads::UnitRule rule;
  if (!platform::ads::ParseFillRule(c.Text(1), rule.fill)) throw ScriptError("no fill rule " + c.Text(1));
  if (c.Has(2)) rule.failCount = static_cast<int>(c.Int(2));
  // SetRule receives a whole rule, so the unit's latency is carried over here; otherwise changing
  // how it fills would undo an earlier "ads latency".
  if (auto kept = House().config().units.find(c.Text(0)); kept != House().config().units.end())
    rule.latencySeconds = kept->second.latencySeconds;
  House().SetRule(c.Text(0), rule);
}

// The counterpart of Rule: it starts from the unit's existing rule and changes only the seconds,
// so the fill rule and failure count stay. A unit without one gets the defaults.
void Latency(Automation&, const Command& c) {
  platform::ads::UnitRule rule;
  if (auto kept = House().config().units.find(c.Text(0)); kept != House().config().units.end()) rule = kept->second;
  rule.latencySeconds = c.Float(1);
  House().SetRule(c.Text(0), rule);
}

void Switch(bool on) {
  // Without a house network nothing fills anyway: switching off is then already done.
  if (SimulatedAdNetwork* house = TryHouse()) return house->SetEnabled(on);
  // Switching on must fail loudly, since a script that asks for fills would otherwise carry on
  // without them.
  if (on) throw ScriptError("no house ad network is running");
}

// Here and in the next two handlers a false result becomes an error, so a script stops at a step
// that had no effect.
void Close(Automation&, const Command&) {
  if (!House().CloseOnScreen()) throw ScriptError("ads close: no ad on screen");
}
void Finish(Automation&, const Command&) {
  if (!House().FinishOnScreen()) throw ScriptError("ads finish: no video on screen, or it has finished");
}
void Click(Automation&, const Command&) {
  if (!House().ClickOnScreen()) throw ScriptError("ads click: no ad on screen");
}

void ScreenPrint(Automation& a, const Command&) { a.out() << "ad on screen: " << OnScreen() << '\n'; }
void ScreenExpect(Automation&, const Command& c) {
  const std::string actual = OnScreen();
  // The format alone matches, or the whole line.
  const std::string format = actual.substr(0, actual.find(' '));
  // With "none" there is no space, so the format equals the whole text and either comparison
  // accepts it.
  if (c.Text(0) != actual && c.Text(0) != format) throw ExpectationFailed{c.Text(0), actual};
}

void SlotsPrint(Automation& a, const Command&) { a.out() << "ad slots: " << Slots() << '\n'; }
// Compares the entire line, so an expectation must list every slot group in the printed order,
// including those that read "none" or "no".
void SlotsExpect(Automation&, const Command& c) {
  const std::string actual = Slots();
  if (c.Text(0) != actual) throw ExpectationFailed{c.Text(0), actual};
}

// Keeps the log's order and its repeats, so an ad shown twice is listed twice. These commands
// never clear the log, so an expectation has to cover everything it holds.
std::string ShownText() {
  std::string all;
  for (const auto& s : Manager().shownLog()) all += (all.empty() ? "" : ", ") + s;
  return all.empty() ? "none" : all;
}
void ShownPrint(Automation& a, const Command&) { a.out() << "ads shown: " << ShownText() << '\n'; }
void ShownExpect(Automation&, const Command& c) {
  const std::string actual = ShownText();
  if (c.Text(0) != actual) throw ExpectationFailed{c.Text(0), actual};
}

// The flag is written after the call, so it ends up matching the argument whatever the call does
// to it.
void Focus(Automation& a, bool focused) {
  a.engine().SetApplicationFocus(focused);
  a.engine().application().isFocused = focused;
}

}  // namespace

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid. Argument positions count from 0 after the command words: in "ads rule", UNIT is 0, RULE
// is 1 and FAILS is 2, and the handlers must be changed along with the order here. Lambdas adapt
// Switch and Focus, which take a bool instead of the parsed command.
const std::vector<CommandEntry>& AdCommands() {
  static const std::vector<CommandEntry> table = {
      {"ads rule",
       {TextArg("UNIT"), ChoiceArg("RULE", {"fills", "fails", "failsThenFills", "never"}),
        Optional(IntArg("FAILS", 0, platform::ads::AdsConfig::kMaxFailCount))},
       "how the house network answers UNIT from now on (failsThenFills: FAILS failures first)", false, Rule},
      {"ads latency",
       {TextArg("UNIT"), FloatArg("SECONDS", 0, platform::ads::AdsConfig::kMaxSeconds)},
       "how long loads of UNIT take", false, Latency},
      {"ads on", {}, "let the house network fill again", false, [](Automation&, const Command&) { Switch(true); }},
      {"ads off", {}, "no ad fills from now on (as --no-ads)", false,
       [](Automation&, const Command&) { Switch(false); }},
      {"ads close", {}, "the player closes the ad on screen (a video before its end earns nothing)", true, Close},
      {"ads finish", {}, "the video on screen runs to its end and pays its reward", true, Finish},
      {"ads click", {}, "the player taps the ad on screen", true, Click},
      {"ads screen print", {}, "print the full-screen ad on screen: format, unit, finished", true, ScreenPrint},
      {"ads screen expect", {TextArg("WHAT")}, "expect the ad on screen by format (or the printed line), or none",
       true, ScreenExpect},
      {"ads slots print", {}, "print the ad manager's slots that hold a showable ad", true, SlotsPrint},
      {"ads slots expect", {TextArg("SLOTS")}, "expect the slots line as printed", true, SlotsExpect},
      {"ads shown print", {}, "print the ads the manager has shown, in order", true, ShownPrint},
      {"ads shown expect", {TextArg("LIST")}, "expect the shown list as printed", true, ShownExpect},
      {"focus lose", {}, "the app loses the focus (goes to the background)", true,
       [](Automation& a, const Command&) { Focus(a, false); }},
      {"focus gain", {}, "the app gets the focus back (the foreground)", true,
       [](Automation& a, const Command&) { Focus(a, true); }},
  };
  return table;
}

}  // namespace headless
