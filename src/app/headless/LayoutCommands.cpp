/*
 * Drags HUD controls with simulated pointer events, and prints or checks where they ended up. All
 * three commands find the control by its path and need a RectTransform on it. A drag goes through
 * the event system as a press, several moves and a release, so the game reacts as it would to a
 * finger; the other two read the anchored position and local scale straight from the rectangle.
 */
#include "app/headless/LayoutCommands.h"

#include <cmath>
#include <ostream>
#include <string>

#include "app/headless/Automation.h"
#include "app/headless/CommandArgs.h"
#include "engine/scene/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace headless {

namespace {

// A pointer of its own, so a drag never mixes with a tap the script left held.
constexpr int kDragPointer = 41;
// Moves the drag is split into: more than one, as a finger's motion comes in several events.
constexpr int kDragSteps = 4;

// Throws for an object without a RectTransform, so callers may use the result unchecked.
engine::RectTransform& RectAt(Automation& a, const std::string& path) {
  auto* rect = a.FindObject(path).GetComponent<engine::RectTransform>();
  if (!rect) throw ScriptError(path + " is not a UI rectangle");
  return *rect;
}

struct Layout {
  engine::Vec2 position;
  engine::Vec3 scale;
};

Layout Read(Automation& a, const std::string& path) {
  engine::RectTransform& rect = RectAt(a, path);
  return {rect.anchoredPosition, rect.transform().localScale()};
}

std::string Describe(const Layout& l) {
  return "position " + FormatNumber(l.position.x) + " " + FormatNumber(l.position.y) + ", scale " +
         FormatNumber(l.scale.x) + " " + FormatNumber(l.scale.y) + " " + FormatNumber(l.scale.z);
}

// Climbs from the object hit to its root, so a press that lands on a child, such as a label on the
// control, counts as reaching it. A null `hit` is false.
bool Within(engine::GameObject* hit, const engine::GameObject& control) {
  for (; hit; hit = hit->parent())
    if (hit == &control) return true;
  return false;
}

void Drag(Automation& a, const Command& c) {
  engine::GameObject& control = a.FindObject(c.Text(0));
  engine::RectTransform& rect = RectAt(a, c.Text(0));
  if (!control.activeInHierarchy()) throw ScriptError(c.Text(0) + " is not shown");
  engine::EventSystem& events = a.engine().eventSystem();
  const engine::Vec2 start = rect.ScreenRect().center();
  // Tested before anything is sent, so a covered control fails the script without leaving the drag
  // pointer pressed.
  if (!Within(events.RaycastTop(start), control))
    throw ScriptError("the drag did not reach '" + c.Text(0) + "': something else lies on top of it");
  const engine::Vec2 delta{static_cast<float>(c.Float(1)), static_cast<float>(c.Float(2))};
  events.Send({engine::PointerAction::Down, start, kDragPointer});
  // The moves are even shares of the whole drag: DX 100 and DY 0 reach 25, 50, 75 and 100 pixels
  // from the start. The division is done in float, as whole numbers would give 0 until the last
  // step.
  for (int i = 1; i <= kDragSteps; ++i)
    events.Send({engine::PointerAction::Move, start + delta * (static_cast<float>(i) / kDragSteps), kDragPointer});
  // Released exactly where the last move ended, so the release adds no motion of its own.
  events.Send({engine::PointerAction::Up, start + delta, kDragPointer});
}

void ControlPrint(Automation& a, const Command& c) {
  a.out() << c.Text(0) << ": " << Describe(Read(a, c.Text(0))) << '\n';
}

void ControlExpect(Automation& a, const Command& c) {
  const Layout actual = Read(a, c.Text(0));
  const Layout expected{
      {static_cast<float>(c.Float(1)), static_cast<float>(c.Float(2))},
      {static_cast<float>(c.Float(3)), static_cast<float>(c.Float(4)), static_cast<float>(c.Float(5))}};
  // Both arrays must list the numbers in the same order, as they are compared by index.
  const double values[] = {actual.position.x, actual.position.y, actual.scale.x, actual.scale.y, actual.scale.z};
  const double wanted[] = {expected.position.x, expected.position.y, expected.scale.x, expected.scale.y,
                           expected.scale.z};
  // The tolerance, argument 6, applies to each number by itself and not to a combined distance:
  // with 0.5, a position off by 0.4 in both X and Y passes.
  for (int i = 0; i < 5; ++i)
    if (!Near(values[i], wanted[i], c, 6)) throw ExpectationFailed{Describe(expected), Describe(actual)};
}

}  // namespace

const std::vector<CommandEntry>& LayoutCommands() {
  // The handlers take their arguments by position, so the columns here and the indexes there must
  // stay in step.
  static const std::vector<CommandEntry> table = {
      {"control drag",
       {TextArg("PATH"), FloatArg("DX", -1e5, 1e5), FloatArg("DY", -1e5, 1e5)},
       "drag the control at PATH by DX, DY screen pixels through the pointer path (press at its middle)",
       true,
       Drag},
      {"control print", {TextArg("PATH")}, "print a control's anchored position and scale", true, ControlPrint},
      {"control expect",
       {TextArg("PATH"), FloatArg("X"), FloatArg("Y"), FloatArg("SX"), FloatArg("SY"), FloatArg("SZ"), ToleranceArg()},
       "expect a control's anchored position X, Y and scale SX, SY, SZ",
       true,
       ControlExpect},
  };
  return table;
}

}  // namespace headless
