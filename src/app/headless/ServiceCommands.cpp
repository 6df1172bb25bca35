/*
 * Builds the command table through which a script reads the player services and checks them. Each
 * handler fetches the services from the automation's engine and reads its arguments by position,
 * so the argument lists in the table and the indexes in the handlers must agree. Printing handlers
 * write to the automation's output. Expecting handlers return quietly on a match and otherwise
 * throw ExpectationFailed with the wanted value first and the found one second.
 */
#include "app/headless/ServiceCommands.h"

#include <ostream>
#include <sstream>
#include <string>

#include "app/headless/Automation.h"
#include "app/headless/CommandArgs.h"
#include "engine/scene/Engine.h"
#include "platform/services/PlayerServices.h"

namespace headless {

namespace {

platform::PlayerServices& Services(Automation& a) { return platform::PlayerServices::Of(a.engine()); }

/// "EVENT P1=V1 P2=V2" from the command's words; a value cannot hold a blank.
platform::AnalyticsEvent Wanted(const Command& c) {
  // Starts with no parameters, so a bare EVENT matches only an event logged without any.
  platform::AnalyticsEvent event{c.Text(0), {}};
  if (!c.Has(1)) return event;
  // The rest argument arrives as one text joined by blanks, and stream extraction splits it again
  // without yielding empty words. Quotes do not survive this: "mode=very hard" becomes two words,
  // and "hard" is then rejected.
  std::istringstream words(c.Text(1));
  for (std::string word; words >> word;) {
    // The first '=' divides the word, so "a=b=c" gives parameter "a" with value "b=c", and "a="
    // gives an empty value. "=c" and "a" throw when the command runs, since the parser sees only
    // text.
    const std::size_t eq = word.find('=');
    if (eq == std::string::npos || eq == 0) throw ScriptError("'" + word + "' is not PARAM=VALUE");
    event.params.push_back({word.substr(0, eq), word.substr(eq + 1)});
  }
  return event;
}

void AnalyticsPrint(Automation& a, const Command&) {
  const auto logged = Services(a).analytics().Logged();
  a.out() << "analytics: " << logged.size() << " events\n";
  for (const auto& event : logged) a.out() << "  " << platform::Describe(event) << '\n';
}

void AnalyticsExpect(Automation& a, const Command& c) {
  const platform::AnalyticsEvent wanted = Wanted(c);
  const auto logged = Services(a).analytics().Logged();
  std::string sameName;
  for (const auto& event : logged) {
    if (event == wanted) return;
    // Keeps the last event in the list with the right name, so a failure can show how its
    // parameters differed.
    if (event.name == wanted.name) sameName = platform::Describe(event);
  }
  throw ExpectationFailed{platform::Describe(wanted), sameName.empty() ? "no such event" : sameName};
}

// Compares names alone, whatever the parameters; each comparison adds 0 or 1 to the count.
void AnalyticsCount(Automation& a, const Command& c) {
  long long count = 0;
  for (const auto& event : Services(a).analytics().Logged()) count += event.name == c.Text(0);
  if (count != c.Int(1)) throw ExpectationFailed{std::to_string(c.Int(1)), std::to_string(count)};
}

void RemindersPrint(Automation& a, const Command&) {
  const auto& pending = Services(a).notifications().pending();
  a.out() << "reminders: " << pending.size() << " pending\n";
  for (const auto& r : pending)
    a.out() << "  in " << r.delay.count() / 3600 << " h: \"" << r.text << "\" (" << r.title << ", " << r.smallIcon
            << ", " << r.largeIcon << ", " << r.customData << ")\n";
}

void RemindersExpect(Automation& a, const Command& c) {
  // The cast makes the unsigned size comparable with the signed script argument.
  const auto count = static_cast<long long>(Services(a).notifications().pending().size());
  if (count != c.Int(0)) throw ExpectationFailed{std::to_string(c.Int(0)), std::to_string(count)};
}

void ReviewPrint(Automation& a, const Command&) {
  a.out() << "review: " << Services(a).review().requests() << " requested, " << Services(a).review().launches()
          << " launched\n";
}

void ReviewExpect(Automation& a, const Command& c) {
  // Checks requests alone; a differing number of launches does not fail the command.
  const int requests = Services(a).review().requests();
  if (requests != c.Int(0)) throw ExpectationFailed{std::to_string(c.Int(0)), std::to_string(requests)};
}

void NewRun(Automation& a, const Command&) { Services(a).runFlags.clear(); }

}  // namespace

const std::vector<CommandEntry>& ServiceCommands() {
  // Built on the first call and kept until the program ends, so the returned reference stays good.
  // The flag before each handler is needsScene: it is false for "app new-run", which can therefore
  // run before the first scene starts.
  static const std::vector<CommandEntry> table = {
      {"analytics print", {}, "print every analytics event logged in this run", true, AnalyticsPrint},
      {"analytics expect",
       {TextArg("EVENT"), Optional(Rest(TextArg("PARAM=VALUE...")))},
       "expect an event named EVENT logged with exactly these parameters, in this order",
       true,
       AnalyticsExpect},
      {"analytics count",
       {TextArg("EVENT"), IntArg("COUNT", 0, 1e9)},
       "expect COUNT events named EVENT logged in this run",
       true,
       AnalyticsCount},
      {"reminders print", {}, "print the pending reminders", true, RemindersPrint},
      {"reminders expect", {IntArg("COUNT", 0, 1000)}, "expect COUNT reminders pending", true, RemindersExpect},
      {"review print", {}, "print how many review flows were requested and launched", true, ReviewPrint},
      {"review expect", {IntArg("REQUESTS", 0, 1000)}, "expect REQUESTS review flows requested", true, ReviewExpect},
      {"app new-run",
       {},
       "forget what lives for one run of the app (the launch rate check's flag), as a new launch would",
       false,
       NewRun},
  };
  return table;
}

}  // namespace headless
