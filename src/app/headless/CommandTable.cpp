/*
 * Holds the core script commands and assembles the full command table that the parser checks
 * scripts against and the interpreter runs. Each table row ties the words of a command to its
 * argument shapes, a help text, whether a scene must be running, and a handler. A handler gets the
 * interpreter and the parsed command, reads its arguments by position, and works on the engine's
 * store, clock, scene, log or components. It returns normally on success, throws ExpectationFailed
 * when a checked value differs, and throws ScriptError when the command cannot be carried out.
 * Rows from the other command groups are appended after the ones defined here.
 */
#include "app/headless/CommandTable.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <ostream>

#include "app/headless/Automation.h"
#include "app/headless/CommandArgs.h"
#include "app/headless/AdCommands.h"
#include "app/headless/HuntCommands.h"
#include "app/headless/InspectCommands.h"
#include "app/headless/LayoutCommands.h"
#include "app/headless/MenuCommands.h"
#include "app/headless/PromoCommands.h"
#include "app/headless/RewardCommands.h"
#include "app/headless/SceneDump.h"
#include "app/headless/ServiceCommands.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/json/Json.h"

namespace headless {

namespace {

using engine::SavedEntry;
using engine::SavedType;

constexpr double kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr double kInt32Max = std::numeric_limits<std::int32_t>::max();
// Bounds what store set float accepts, so narrowing the parsed double to float stays in range.
constexpr double kFloatMax = std::numeric_limits<float>::max();

// ---------------------------------------------------------------------------------------------------
// Helpers shared by the commands
// ---------------------------------------------------------------------------------------------------
std::string Quoted(const std::string& text) { return platform::QuoteJson(text); }

std::optional<SavedEntry> FindEntry(const engine::SavedData& store, const std::string& key) {
  // An absent key ends here; for a present one the entries are scanned, because the type is needed
  // along with the value.
  if (!store.HasKey(key)) return std::nullopt;
  for (SavedEntry& entry : store.Entries())
    if (entry.key == key) return std::move(entry);
  return std::nullopt;
}

/// "int 500", "float 0.5", "string \"Buck\"".
std::string Describe(const SavedEntry& entry) {
  switch (entry.type) {
    case SavedType::Int: return "int " + std::to_string(entry.intValue);
    case SavedType::Float: return "float " + platform::JsonNumber(entry.floatValue);
    case SavedType::String: return "string " + Quoted(entry.stringValue);
  }
  return "?";
}

std::string Describe(const std::optional<SavedEntry>& entry) { return entry ? Describe(*entry) : "missing"; }

/// The label of an object: a Text on it, else the first one below it (a button's caption), else a
/// 3D text (a kill popup) on it or below it.
const std::string& FindText(Automation& automation, const std::string& path) {
  // The reference returned points into the component's own text, so use it before a frame or scene
  // change can alter or destroy the component.
  engine::GameObject& object = automation.FindObject(path);
  if (auto* text = object.GetComponent<engine::Text>()) return text->text;
  if (auto* text = object.GetComponentInChildren<engine::Text>(true)) return text->text;
  if (auto* text = object.GetComponentInChildren<engine::TextMesh>(true)) return text->text;
  throw ScriptError("object '" + path + "' has no Text component on it or below it (nor a 3D text)");
}

engine::Image& FindImage(Automation& automation, const std::string& path) {
  engine::GameObject& object = automation.FindObject(path);
  // Unlike FindText, this does not look below the object, so the path must name the object that
  // carries the Image itself.
  if (auto* image = object.GetComponent<engine::Image>()) return *image;
  throw ScriptError("object '" + path + "' has no Image component");
}

void ExpectBool(bool actual, bool expected) {
  if (actual != expected) throw ExpectationFailed{expected ? "true" : "false", actual ? "true" : "false"};
}

// Builds the hint shown when call names an unknown operation. An entry without arguments is a bare
// name, one of a single kind is followed by that kind in parentheses, and one with a parameter
// list gets its kinds joined by commas; a list of one opens and closes its parentheses in the same
// pass.
std::string OperationList(const engine::OpTable& table) {
  std::string list;
  for (const engine::OpEntry* entry : table.All()) {
    if (!list.empty()) list += ", ";
    list += entry->name;
    if (entry->kind != engine::ArgKind::None) list += std::string("(") + engine::ToString(entry->kind) + ")";
    for (std::size_t i = 0; i < entry->params.size(); ++i)
      list += std::string(i == 0 ? "(" : ", ") + engine::ToString(entry->params[i]) + (i + 1 == entry->params.size() ? ")" : "");
  }
  return list.empty() ? "none" : list;
}

void WriteOut(Automation& automation, const Command& command, std::size_t fileIndex, const std::string& text) {
  if (!command.Has(fileIndex)) {
    automation.out() << text;
    return;
  }
  const std::string& path = command.Text(fileIndex);
  // Binary mode keeps line ends as they are in the text, and an existing file is replaced.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  // A failed open skips the write and leaves the stream in its failed state, so the one check
  // after it covers both cases.
  if (file) file << text;
  if (!file) throw ScriptError("cannot write '" + path + "'");
}

// ---------------------------------------------------------------------------------------------------
// The commands
// ---------------------------------------------------------------------------------------------------
/// The key of a store write; one the store would refuse (a NUL byte in it) is a script error.
std::string StoreKey(const Command& c) {
  // Used by the three set commands alone; delete, print and the expectations pass the key on as
  // written.
  std::string key = c.Text(0);
  if (std::string problem = engine::KeyProblem(key); !problem.empty()) throw ScriptError(problem);
  return key;
}

void StoreSetInt(Automation& a, const Command& c) {
  a.engine().store().SetInt(StoreKey(c), static_cast<std::int32_t>(c.Int(1)));
}
void StoreSetFloat(Automation& a, const Command& c) {
  // The value is rounded to the nearest float here: 0.1 is stored about 1.5e-9 off, which store
  // expect float absorbs with its default tolerance of 1e-5.
  a.engine().store().SetFloat(StoreKey(c), static_cast<float>(c.Float(1)));
}
void StoreSetString(Automation& a, const Command& c) { a.engine().store().SetString(StoreKey(c), c.Text(1)); }

void StoreDelete(Automation& a, const Command& c) { a.engine().store().DeleteKey(c.Text(0)); }

void StorePrint(Automation& a, const Command& c) {
  a.out() << c.Text(0) << ": " << Describe(FindEntry(a.engine().store(), c.Text(0))) << '\n';
}

void StoreExpectInt(Automation& a, const Command& c) {
  auto entry = FindEntry(a.engine().store(), c.Text(0));
  auto expected = static_cast<std::int32_t>(c.Int(1));
  // The type must match as well as the number, so a stored float 5 fails an expected int 5. A
  // missing key fails too and is shown as missing.
  if (!entry || entry->type != SavedType::Int || entry->intValue != expected)
    throw ExpectationFailed{"int " + std::to_string(expected), Describe(entry)};
}

void StoreExpectFloat(Automation& a, const Command& c) {
  auto entry = FindEntry(a.engine().store(), c.Text(0));
  // Without a given tolerance the allowed gap grows with the expected value: 1e-5 up to 1, but
  // 0.005 for an expected 500. The stored type must be float; an int of the same value fails.
  if (!entry || entry->type != SavedType::Float || !Near(entry->floatValue, c.Float(1), c, 2))
    throw ExpectationFailed{"float " + FormatNumber(c.Float(1)), Describe(entry)};
}

void StoreExpectString(Automation& a, const Command& c) {
  auto entry = FindEntry(a.engine().store(), c.Text(0));
  if (!entry || entry->type != SavedType::String || entry->stringValue != c.Text(1))
    throw ExpectationFailed{"string " + Quoted(c.Text(1)), Describe(entry)};
}

void StoreExpectMissing(Automation& a, const Command& c) {
  auto entry = FindEntry(a.engine().store(), c.Text(0));
  if (entry) throw ExpectationFailed{"missing", Describe(entry)};
}

void ClockSet(Automation& a, const Command& c) {
  engine::LocalDateTime when;
  engine::LocalClock::Parse(c.Text(0), when);  // checked when the script was parsed
  // The date is paired with unscaled time, which a time scale of 0 does not stop.
  a.engine().clock().Set(when, a.engine().time().unscaledTime);
}

void DeviceMemory(Automation& a, const Command& c) {
  a.engine().device().systemMemorySize = static_cast<int>(c.Int(0));
}

void Network(Automation& a, const Command& c) {
  using engine::NetworkReachability;
  const std::string& kind = c.Text(0);
  a.engine().application().internetReachability = kind == "none" ? NetworkReachability::NotReachable
                                                  : kind == "carrier"
                                                      ? NetworkReachability::ReachableViaCarrierDataNetwork
                                                      : NetworkReachability::ReachableViaLocalAreaNetwork;
}

void Seed(Automation& a, const Command& c) { a.engine().random().Seed(static_cast<std::uint64_t>(c.Int(0))); }

void Screen(Automation& a, const Command& c) {
  a.engine().device().screen.width = static_cast<int>(c.Int(0));
  a.engine().device().screen.height = static_cast<int>(c.Int(1));
}

// Loads in place, before the next command runs. The command is marked as setup because starting
// the first scene just before replacing it would load that scene for nothing.
void SceneLoad(Automation& a, const Command& c) { a.engine().LoadSceneNow(c.Text(0)); }
// The active scene stays until a frame has run, so a script needs frames 1 or similar between
// scene queue and a scene expect for the new scene.
void SceneQueue(Automation& a, const Command& c) { a.engine().LoadScene(c.Text(0)); }
void ScenePrint(Automation& a, const Command&) { a.out() << "scene: " << a.engine().activeSceneName() << '\n'; }
void SceneExpect(Automation& a, const Command& c) {
  if (a.engine().activeSceneName() != c.Text(0)) throw ExpectationFailed{c.Text(0), a.engine().activeSceneName()};
}

// The table caps N at kMaxFrames, which fits an int, so no check is needed when the command runs.
void Frames(Automation& a, const Command& c) { a.engine().RunFrames(static_cast<int>(c.Int(0)), a.step()); }
void Seconds(Automation& a, const Command& c) { a.RunRealSeconds(c.Float(0)); }
// The table keeps the step between 1e-4 and 1 s; RunRealSeconds divides by it, so it must not
// reach 0. A new step holds for later commands until it is changed again.
void Step(Automation& a, const Command& c) { a.SetStep(c.Float(0)); }

void TimescalePrint(Automation& a, const Command&) {
  a.out() << "timescale: " << FormatNumber(a.engine().time().timeScale) << '\n';
}
void TimescaleExpect(Automation& a, const Command& c) {
  double actual = a.engine().time().timeScale;
  if (!Near(actual, c.Float(0), c, 1)) throw ExpectationFailed{FormatNumber(c.Float(0)), FormatNumber(actual)};
}

void Tap(Automation& a, const Command& c) {
  engine::GameObject& object = a.FindObject(c.Text(0));
  std::string why;
  // A tap that does not arrive is an error, not a failed expectation, so it stops the script with
  // kExitError and freezes the store.
  if (!a.engine().eventSystem().Tap(object, &why))
    throw ScriptError("the tap did not reach '" + c.Text(0) + "': " + (why.empty() ? "no reason given" : why));
}

/// The words after the operation's name, each one argument.
std::vector<std::string> CallArgs(const Command& c) { return c.Has(3) ? c.args[3].words : std::vector<std::string>{}; }

/// An operation of several arguments: each word converted to its kind, a 3D position as three numbers.
void CallSeveral(engine::Component& component, const engine::OpEntry& entry,
                 const std::vector<std::string>& words, const std::string& signature) {
  std::string kinds;
  for (engine::ArgKind kind : entry.params) kinds += std::string(kinds.empty() ? "" : ", ") + engine::ToString(kind);
  if (words.size() != entry.params.size())
    throw ScriptError(signature + " takes " + std::to_string(entry.params.size()) + " arguments (" + kinds +
                      "), got " + std::to_string(words.size()));
  // All words are converted before the call, so a bad one leaves the component untouched.
  std::vector<engine::OpArg> converted(words.size());
  for (std::size_t i = 0; i < words.size(); ++i)
    if (!engine::ConvertArg(engine::OpArg(words[i]), entry.params[i], converted[i]))
      throw ScriptError(signature + " takes " + kinds + "; argument " + std::to_string(i + 1) + " '" + words[i] +
                        "' is not " + engine::ToString(entry.params[i]));
  entry.callWith(component, converted);
}

// Finds the component and the operation, checks the words against what the operation declares, and
// calls it. A mismatch throws with the expected form, so nothing is called with a wrong count or
// kind.
void Call(Automation& a, const Command& c) {
  const std::string& className = c.Text(1);
  const std::string& operation = c.Text(2);
  engine::Component& component = a.FindComponent(c.Text(0), className);
  const engine::OpEntry* entry = component.Operations().Find(operation);
  if (!entry)
    throw ScriptError(className + " has no operation '" + operation +
                      "' (it has: " + OperationList(component.Operations()) + ")");
  std::string signature = className + "." + entry->name;
  const std::vector<std::string> words = CallArgs(c);
  // Operations with a parameter list leave here and are called directly through their entry; the
  // checks below serve those of no or one argument.
  if (entry->TakesSeveral()) return CallSeveral(component, *entry, words, signature);
  if (entry->kind == engine::ArgKind::None && !words.empty()) throw ScriptError(signature + " takes no argument");
  if (entry->kind != engine::ArgKind::None && words.empty())
    throw ScriptError(signature + " takes " + engine::ToString(entry->kind) + " argument");
  // By now a word list is either rightly empty or meant for one argument. An unquoted name such as
  // Big Buck arrives as two words and stops here; in quotes it is one.
  if (words.size() > 1)
    throw ScriptError(signature + " takes one " + engine::ToString(entry->kind) + " argument, got " +
                      std::to_string(words.size()) + " (quote an argument with blanks)");
  engine::OpArg argument;
  if (!words.empty() && !engine::ConvertArg(engine::OpArg(words[0]), entry->kind, argument))
    throw ScriptError(signature + " takes " + engine::ToString(entry->kind) + " argument, got '" + words[0] + "'");
  // Checked ahead of the call so the message names the inactive object instead of the general
  // failure below.
  if (entry->routine && !component.gameObject().activeInHierarchy())
    throw ScriptError(signature + " starts a routine, which cannot run on the inactive object '" +
                      component.gameObject().Path() + "'");
  if (!a.engine().CallOperation(component, entry->name, argument))
    throw ScriptError(signature + " could not be called");
}

void TextPrint(Automation& a, const Command& c) {
  a.out() << c.Text(0) << ": " << Quoted(FindText(a, c.Text(0))) << '\n';
}
// The comparison is exact, with case and blanks counting; both sides are quoted in the failure so
// that stray blanks show.
void TextExpect(Automation& a, const Command& c) {
  const std::string& actual = FindText(a, c.Text(0));
  if (actual != c.Text(1)) throw ExpectationFailed{Quoted(c.Text(1)), Quoted(actual)};
}

void ActivePrint(Automation& a, const Command& c) {
  a.out() << c.Text(0) << " active: " << (a.FindObject(c.Text(0)).activeInHierarchy() ? "true" : "false") << '\n';
}
void ActiveExpect(Automation& a, const Command& c) {
  ExpectBool(a.FindObject(c.Text(0)).activeInHierarchy(), c.Bool(1));
}
// The object's own flag, apart from its parents: an active child of an inactive parent prints true
// here and false with active print.
void ActiveSelfPrint(Automation& a, const Command& c) {
  a.out() << c.Text(0) << " activeself: " << (a.FindObject(c.Text(0)).activeSelf() ? "true" : "false") << '\n';
}
void ActiveSelfExpect(Automation& a, const Command& c) { ExpectBool(a.FindObject(c.Text(0)).activeSelf(), c.Bool(1)); }

void FillPrint(Automation& a, const Command& c) {
  a.out() << c.Text(0) << " fill: " << platform::JsonNumber(FindImage(a, c.Text(0)).fillAmount()) << '\n';
}
void FillExpect(Automation& a, const Command& c) {
  // The fill is a float compared as a double: 0.3 reads back about 1.2e-8 off, well inside the
  // default 1e-5.
  float actual = FindImage(a, c.Text(0)).fillAmount();
  if (!Near(actual, c.Float(1), c, 2)) throw ExpectationFailed{FormatNumber(c.Float(1)), platform::JsonNumber(actual)};
}

void LogExpect(Automation& a, const Command& c) {
  // Searches the recorded lines, which pile up across commands until log clear, so an old line can
  // satisfy a later expectation.
  if (a.engine().log().Contains(c.Text(0))) return;
  std::size_t lines = a.engine().log().Recorded().size();
  throw ExpectationFailed{"a log line containing " + Quoted(c.Text(0)),
                          "none of the " + std::to_string(lines) + " recorded lines"};
}

/// How many recorded lines contain the text.
std::size_t LinesWith(Automation& a, const std::string& text) {
  std::size_t count = 0;
  // Counts lines, not occurrences: a line holding the text twice adds one.
  for (const engine::LogLine& line : a.engine().log().Recorded())
    if (line.text.find(text) != std::string::npos) ++count;
  return count;
}

void LogExpectNot(Automation& a, const Command& c) {
  for (const engine::LogLine& line : a.engine().log().Recorded())
    if (line.text.find(c.Text(0)) != std::string::npos)
      throw ExpectationFailed{"no log line containing " + Quoted(c.Text(0)),
                              "[" + std::string(engine::ToString(line.level)) + "] " + line.text};
}

void LogCount(Automation& a, const Command& c) {
  const std::size_t count = LinesWith(a, c.Text(0));
  // N is exact, so a line logged once too often fails as well as one that is absent; the count is
  // widened to compare with the signed argument.
  if (static_cast<long long>(count) != c.Int(1))
    throw ExpectationFailed{std::to_string(c.Int(1)) + " log lines containing " + Quoted(c.Text(0)),
                            std::to_string(count)};
}

void LogClear(Automation& a, const Command&) { a.engine().log().ClearRecorded(); }

// The JSON is built in full before WriteOut opens the file, so a failure while building leaves an
// existing file alone.
void DumpScene(Automation& a, const Command& c) { WriteOut(a, c, 0, SceneJson(a.engine())); }
void DumpStore(Automation& a, const Command& c) { WriteOut(a, c, 0, StoreJson(a.engine().store())); }

void Screenshot(Automation& a, const Command& c) {
  if (!a.options().screenshot)
    throw ScriptError("screenshots need a window: run the script with hunt-desktop --script");
  std::string error;
  // The callback's own error text becomes the script error; the file name is printed only after
  // success.
  if (!a.options().screenshot(c.Text(0), error)) throw ScriptError(error);
  a.out() << "screenshot: " << c.Text(0) << '\n';
}

// Without text an empty line is printed, which can separate parts of the output.
void Print(Automation& a, const Command& c) { a.out() << (c.Has(0) ? c.Text(0) : std::string()) << '\n'; }

// Each row lists the command words, argument shapes, help, scene flag and handler. Handlers read
// arguments by position, so reordering or inserting shapes means changing the handler's indexes
// too; for store expect float the tolerance is argument 2, the index passed to Near. Ranges set
// here are also what the handlers' casts rely on, so widening one calls for a look at its cast.
std::vector<CommandEntry> BuildTable() {
  // Commands that prepare the world before the first frame do not start the first scene.
  constexpr bool kSetup = false;
  // Makes Run load the first scene before the handler when none is active, so lookups by path have
  // a scene to search.
  constexpr bool kInScene = true;
  return {
      {"store set int", {TextArg("KEY"), IntArg("VALUE", kInt32Min, kInt32Max)}, "store an int", kSetup, StoreSetInt},
      {"store set float",
       {TextArg("KEY"), FloatArg("VALUE", -kFloatMax, kFloatMax)},
       "store a float",
       kSetup,
       StoreSetFloat},
      {"store set string", {TextArg("KEY"), TextArg("VALUE")}, "store a string", kSetup, StoreSetString},
      {"store delete", {TextArg("KEY")}, "remove a key and its value", kSetup, StoreDelete},
      {"store print", {TextArg("KEY")}, "print a key's type and value", kSetup, StorePrint},
      {"store expect int",
       {TextArg("KEY"), IntArg("VALUE", kInt32Min, kInt32Max)},
       "expect a key to hold this int",
       kSetup,
       StoreExpectInt},
      {"store expect float",
       {TextArg("KEY"), FloatArg("VALUE"), ToleranceArg()},
       "expect a key to hold this float",
       kSetup,
       StoreExpectFloat},
      {"store expect string",
       {TextArg("KEY"), TextArg("VALUE")},
       "expect a key to hold this string",
       kSetup,
       StoreExpectString},
      {"store expect missing", {TextArg("KEY")}, "expect a key not to be stored", kSetup, StoreExpectMissing},
      {"clock set",
       {Shape("WHEN", ArgType::DateTime)},
       "set the local clock (\"YYYY-MM-DD HH:MM[:SS]\")",
       kSetup,
       ClockSet},
      {"device memory", {IntArg("MB", 1, 1 << 20)}, "set the device's memory size in MB", kSetup, DeviceMemory},
      {"network", {ChoiceArg("KIND", {"none", "carrier", "wifi"})}, "set the network reachability", kSetup, Network},
      {"seed",
       {IntArg("N", 0, static_cast<double>(std::numeric_limits<std::int64_t>::max()))},
       "seed the random source",
       kSetup,
       Seed},
      {"screen",
       {IntArg("WIDTH", 1, 16384), IntArg("HEIGHT", 1, 16384)},
       "set the screen size in pixels",
       kSetup,
       Screen},
      {"scene load", {SceneArg()}, "load a scene at once, as a fresh start of it", kSetup, SceneLoad},
      {"scene queue", {SceneArg()}, "ask for a scene load, done at the end of the next frame", kInScene, SceneQueue},
      {"scene print", {}, "print the active scene's name", kInScene, ScenePrint},
      {"scene expect", {SceneArg()}, "expect the active scene", kInScene, SceneExpect},
      {"frames", {IntArg("N", 0, kMaxFrames)}, "run N frames of the fixed step", kInScene, Frames},
      {"seconds",
       {FloatArg("SECONDS", 0, 1e6)},
       "run frames of the fixed step for this much real time",
       kInScene,
       Seconds},
      {"step", {FloatArg("SECONDS", 1e-4, 1)}, "change the fixed step of frames and seconds", kSetup, Step},
      {"timescale print", {}, "print the time scale", kSetup, TimescalePrint},
      {"timescale expect", {FloatArg("VALUE"), ToleranceArg()}, "expect the time scale", kSetup, TimescaleExpect},
      {"tap", {TextArg("PATH")}, "tap the object at PATH through the pointer path", kInScene, Tap},
      {"call",
       {TextArg("PATH"), TextArg("CLASS"), TextArg("OPERATION"), Optional(Rest(TextArg("ARG")))},
       "call a component operation with its arguments (PATH * finds the first live component of CLASS)",
       kInScene,
       Call},
      {"text print", {TextArg("PATH")}, "print a label's text", kInScene, TextPrint},
      {"text expect", {TextArg("PATH"), TextArg("TEXT")}, "expect a label's text", kInScene, TextExpect},
      {"active print", {TextArg("PATH")}, "print whether an object is active in the hierarchy", kInScene, ActivePrint},
      {"active expect",
       {TextArg("PATH"), BoolArg("BOOL")},
       "expect an object's active state in the hierarchy",
       kInScene,
       ActiveExpect},
      {"activeself print", {TextArg("PATH")}, "print an object's own active flag", kInScene, ActiveSelfPrint},
      {"activeself expect",
       {TextArg("PATH"), BoolArg("BOOL")},
       "expect an object's own active flag",
       kInScene,
       ActiveSelfExpect},
      {"fill print", {TextArg("PATH")}, "print an image's fill fraction", kInScene, FillPrint},
      {"fill expect",
       {TextArg("PATH"), FloatArg("VALUE"), ToleranceArg()},
       "expect an image's fill fraction",
       kInScene,
       FillExpect},
      {"log expect", {TextArg("TEXT")}, "expect a recorded log line containing TEXT", kSetup, LogExpect},
      {"log expect-not", {TextArg("TEXT")}, "expect no recorded log line containing TEXT", kSetup, LogExpectNot},
      {"log count",
       {TextArg("TEXT"), IntArg("N", 0, 1e9)},
       "expect exactly N recorded log lines containing TEXT",
       kSetup,
       LogCount},
      {"log clear", {}, "forget the recorded log lines", kSetup, LogClear},
      {"dump scene",
       {Optional(TextArg("FILE"))},
       "write the object tree as JSON (to FILE or stdout)",
       kInScene,
       DumpScene},
      {"dump store",
       {Optional(TextArg("FILE"))},
       "write every stored key as JSON (to FILE or stdout)",
       kSetup,
       DumpStore},
      {"print", {Optional(Rest(TextArg("TEXT")))}, "print the text", kSetup, Print},
      {"screenshot", {TextArg("FILE")}, "save the window as a PNG (hunt-desktop only)", kInScene, Screenshot},
  };
}

}  // namespace

const std::vector<CommandEntry>& CommandTable() {
  // Built on the first call and not changed after, so references and pointers into the table hold
  // until the program ends.
  static const std::vector<CommandEntry> table = [] {
    std::vector<CommandEntry> all = BuildTable();
    // Rows are copied in after the core ones. A new group of commands can be used in scripts only
    // once it is appended here.
    for (const CommandEntry& entry : InspectCommands()) all.push_back(entry);
    for (const CommandEntry& entry : HuntCommands()) all.push_back(entry);
    for (const CommandEntry& entry : MenuCommands()) all.push_back(entry);
    for (const CommandEntry& entry : RewardCommands()) all.push_back(entry);
    for (const CommandEntry& entry : LayoutCommands()) all.push_back(entry);
    for (const CommandEntry& entry : PromoCommands()) all.push_back(entry);
    for (const CommandEntry& entry : ServiceCommands()) all.push_back(entry);
    for (const CommandEntry& entry : AdCommands()) all.push_back(entry);
    return all;
  }();
  return table;
}

}  // namespace headless
