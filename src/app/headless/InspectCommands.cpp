/*
 * Implements script commands that report or check the state of the running game, wait for game
 * time and switch slow motion. A table at the end ties the command words and argument list to a
 * handler, which receives the Automation and the parsed Command and fetches its arguments by
 * position, so the order in a row and the indexes in its handler must change together. Print
 * handlers write to a.out(). Expect handlers return silently on a match and throw
 * ExpectationFailed, with the wanted text first and the actual text second; a request that makes
 * no sense, such as an unknown field, is a ScriptError instead.
 */
#include "app/headless/InspectCommands.h"

#include <cmath>
#include <ostream>

#include "app/headless/Automation.h"
#include "app/headless/CommandArgs.h"
#include "engine/core/NumberText.h"
#include "engine/scene/Engine.h"
#include "platform/json/Json.h"

namespace headless {

namespace {

using engine::Vec3;

// Goes through the same FieldText() as the field commands, so a number looks alike in position,
// rotation and field output.
std::string Short(float value) { return engine::FieldText(value); }

std::string Triple(Vec3 v) { return "(" + Short(v.x) + ", " + Short(v.y) + ", " + Short(v.z) + ")"; }

// Reads three arguments in a row starting at `first`. The callers pass 1, since argument 0 is the
// object's path.
Vec3 Expected(const Command& c, std::size_t first) {
  return {static_cast<float>(c.Float(first)), static_cast<float>(c.Float(first + 1)),
          static_cast<float>(c.Float(first + 2))};
}

void ExistsPrint(Automation& a, const Command& c) {
  a.out() << c.Text(0) << " exists: " << (a.TryFindObject(c.Text(0)) ? "true" : "false") << '\n';
}
void ExistsExpect(Automation& a, const Command& c) {
  // TryFindObject() gives null for an absent object, which is a valid answer here; FindObject() is
  // kept for the commands that need the object.
  const bool exists = a.TryFindObject(c.Text(0)) != nullptr;
  if (exists != c.Bool(1)) throw ExpectationFailed{c.Bool(1) ? "true" : "false", exists ? "true" : "false"};
}

void PositionPrint(Automation& a, const Command& c) {
  a.out() << c.Text(0) << " position: " << Triple(a.FindObject(c.Text(0)).transform().position()) << '\n';
}
void PositionExpect(Automation& a, const Command& c) {
  // One tolerance for the distance, so "within 0.5" means what it says in every direction.
  const Vec3 actual = a.FindObject(c.Text(0)).transform().position();
  const Vec3 expected = Expected(c, 1);
  // Without a written tolerance the allowance grows with the distance from the origin, as float
  // precision gets coarser there: (300, 0, 400) has length 500 and allows 0.05. The floor of 1
  // keeps it at 0.0001 close to the origin instead of shrinking to nothing.
  const double tolerance = c.Has(4) ? c.Float(4) : 1e-4 * std::max(1.0f, engine::Length(expected));
  // A distance exactly equal to the tolerance still passes.
  if (engine::Distance(actual, expected) > tolerance)
    throw ExpectationFailed{Triple(expected), Triple(actual)};
}

/// The angle in degrees between two rotations, so that Euler angles that name the same rotation
/// (0 180 0 and 180 0 180) compare equal.
double AngleBetween(engine::Quat a, engine::Quat b) {
  // The rotation that leads from `a` to `b`; its own angle is the difference sought.
  const engine::Quat d = a.Inverse() * b;
  // For a unit quaternion this length is the sine of half the angle and w is its cosine. atan2
  // stays accurate for tiny angles, where an arc cosine loses its digits. Dropping the sign of w
  // treats q and -q as the one rotation they stand for, so the result lies between 0 and 180. A
  // quarter turn has both parts at 0.7071: atan2 gives 45 degrees, doubled to 90.
  const double vector = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
  return 2.0 * std::atan2(vector, std::fabs(double(d.w))) * 180.0 / 3.14159265358979323846;
}

void RotationPrint(Automation& a, const Command& c) {
  a.out() << c.Text(0) << " rotation: " << Triple(a.FindObject(c.Text(0)).transform().eulerAngles()) << '\n';
}
void RotationExpect(Automation& a, const Command& c) {
  const engine::Transform& transform = a.FindObject(c.Text(0)).transform();
  const Vec3 expected = Expected(c, 1);
  const double tolerance = c.Has(4) ? c.Float(4) : 0.01;  // degrees
  // The check is made on the rotations; the Euler angles serve only as readable text for the
  // failure message.
  if (AngleBetween(transform.rotation(), engine::Quat::Euler(expected)) > tolerance)
    throw ExpectationFailed{Triple(expected), Triple(transform.eulerAngles())};
}

std::string FieldList(const engine::FieldTable& table) {
  std::string list;
  // The separator goes in front of a name once the list has text, so there is none to trim at the
  // end.
  for (const engine::FieldEntry* entry : table.All()) list += (list.empty() ? "" : ", ") + entry->name;
  return list.empty() ? "none" : list;
}

const engine::FieldEntry& FindField(engine::Component& component, const std::string& className,
                                    const std::string& field) {
  // `className` only serves the message. Listing the readable fields there lets a script's writer
  // correct a misspelt name from the error alone.
  const engine::FieldEntry* entry = component.Fields().Find(field);
  if (!entry)
    throw ScriptError(className + " has no readable field '" + field + "' (it has: " +
                      FieldList(component.Fields()) + ")");
  return *entry;
}

engine::FieldValue ReadField(Automation& a, const Command& c) {
  engine::Component& component = a.FindComponent(c.Text(0), c.Text(1));
  // The entry comes from this component's own table and must be read with this same component.
  return FindField(component, c.Text(1), c.Text(2)).read(component);
}

std::string Shown(const engine::FieldValue& value) {
  const std::string text = engine::FieldText(value);
  // Quotes keep an empty text visible and tell the text "5" from the number 5.
  return std::holds_alternative<std::string>(value) ? platform::QuoteJson(text) : text;
}

void FieldPrint(Automation& a, const Command& c) {
  const engine::FieldValue value = ReadField(a, c);
  a.out() << c.Text(0) << " " << c.Text(1) << "." << c.Text(2) << ": " << engine::FieldKindName(value) << " "
          << Shown(value) << '\n';
}

/// Compares as the field's kind: exact for flags, whole numbers and texts; floats as Near().
void FieldExpect(Automation& a, const Command& c) {
  // The kind comes from the live value, and the written VALUE is then parsed to suit it. Text that
  // cannot be of that kind, such as "1" for a flag, is a ScriptError; text that parses but differs
  // is a failed expectation.
  const engine::FieldValue actual = ReadField(a, c);
  const std::string& written = c.Text(3);
  const std::string kind = engine::FieldKindName(actual);
  // Only builds the error; the branches throw it, and nothing is composed when the text is good.
  auto bad = [&] { return ScriptError(c.Text(1) + "." + c.Text(2) + " is " + kind + "; '" + written + "' is not"); };
  bool same = false;
  std::string expected = written;
  if (const bool* flag = std::get_if<bool>(&actual)) {
    if (written != "true" && written != "false") throw bad();
    same = *flag == (written == "true");
  } else if (const int* whole = std::get_if<int>(&actual)) {
    int value = 0;
    if (!engine::ParseWhole(written, value)) throw bad();
    same = *whole == value;
  } else if (std::holds_alternative<std::string>(actual)) {
    same = std::get<std::string>(actual) == written;
    // Quoted like Shown(actual), so both halves of a failure message read the same way.
    expected = platform::QuoteJson(written);
  } else {
    double value = 0;
    if (!engine::ParseReal(written, value)) throw bad();
    // Only float and double may reach this branch: std::get<double> throws for any other kind, so
    // a kind added to FieldValue needs its own branch above.
    const double number = std::holds_alternative<float>(actual) ? std::get<float>(actual) : std::get<double>(actual);
    // 4 is the position of the optional tolerance in the "field expect" row.
    same = Near(number, value, c, 4);
  }
  if (!same) throw ExpectationFailed{kind + " " + expected, kind + " " + Shown(actual)};
}

void WaitGame(Automation& a, const Command& c) { a.RunGameSeconds(c.Float(0)); }

void UrlsPrint(Automation& a, const Command&) {
  const auto& urls = a.engine().application().openedUrls;
  a.out() << "urls: " << urls.size() << '\n';
  for (const std::string& url : urls) a.out() << "  " << url << '\n';
}
void UrlsExpect(Automation& a, const Command& c) {
  const auto& urls = a.engine().application().openedUrls;
  // One address containing the text is enough, wherever it stands in the list.
  for (const std::string& url : urls)
    if (url.find(c.Text(0)) != std::string::npos) return;
  // The empty case is split off first because back() must not be called on an empty list.
  throw ExpectationFailed{"an opened address containing " + platform::QuoteJson(c.Text(0)),
                          urls.empty() ? "no address opened" : "none of the " + std::to_string(urls.size()) +
                                                                     " opened (last: " + urls.back() + ")"};
}

// Any word but "on" switches it off; the table's choice list admits only the two.
void Slowmo(Automation& a, const Command& c) { a.engine().time().slowMotionAllowed = c.Text(0) == "on"; }

}  // namespace

const std::vector<CommandEntry>& InspectCommands() {
  // The flag is false on rows whose handlers touch only the engine's application and time, and
  // true on those that look up scene objects or run frames.
  constexpr bool kSetup = false;
  constexpr bool kInScene = true;
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // stays valid.
  static const std::vector<CommandEntry> table = {
      {"exists print", {TextArg("PATH")}, "print whether an object is at PATH", kInScene, ExistsPrint},
      {"exists expect",
       {TextArg("PATH"), BoolArg("BOOL")},
       "expect an object at PATH, or none (no error when it is gone)",
       kInScene,
       ExistsExpect},
      {"position print", {TextArg("PATH")}, "print an object's world position", kInScene, PositionPrint},
      {"position expect",
       {TextArg("PATH"), FloatArg("X"), FloatArg("Y"), FloatArg("Z"), ToleranceArg()},
       "expect an object's world position (TOLERANCE: the distance allowed)",
       kInScene,
       PositionExpect},
      {"rotation print", {TextArg("PATH")}, "print an object's world rotation as Euler angles", kInScene,
       RotationPrint},
      {"rotation expect",
       {TextArg("PATH"), FloatArg("X"), FloatArg("Y"), FloatArg("Z"), ToleranceArg()},
       "expect an object's world rotation (Euler degrees; TOLERANCE: the angle allowed)",
       kInScene,
       RotationExpect},
      {"field print",
       {TextArg("PATH"), TextArg("CLASS"), TextArg("FIELD")},
       "print a component's field (PATH * finds the first live component of CLASS)",
       kInScene,
       FieldPrint},
      {"field expect",
       {TextArg("PATH"), TextArg("CLASS"), TextArg("FIELD"), TextArg("VALUE"), ToleranceArg()},
       "expect a component's field to hold VALUE",
       kInScene,
       FieldExpect},
      {"wait game",
       {FloatArg("SECONDS", 0, 1e6)},
       "run frames of the fixed step until this much game time has passed",
       kInScene,
       WaitGame},
      {"urls print", {}, "print the addresses the game asked the platform to open", kSetup, UrlsPrint},
      {"urls expect", {TextArg("TEXT")}, "expect an opened address containing TEXT", kSetup, UrlsExpect},
      {"slowmo",
       {ChoiceArg("SWITCH", {"on", "off"})},
       "let a head shot's chance of slow motion fire, or not",
       kSetup,
       Slowmo},
  };
  return table;
}

}  // namespace headless
