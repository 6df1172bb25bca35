// Timed routines, delayed calls and the frame's clocks: when each kind of wait resumes, what holds
// while the game is paused, and when a routine ends with its object.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"

using namespace engine;

namespace {

/// Lines of what happened, each tagged with the frame it happened in ("name@frame").
struct Journal {
  // Must be set before the first Note, which reads the current frame number through it.
  Engine* engine = nullptr;
  std::vector<std::string> lines;
  void Note(const std::string& what) { lines.push_back(what + "@" + std::to_string(engine->time().frameCount)); }
  // Hands over the lines and leaves the list empty, so the next check sees just what happened
  // since. Tests also call it to discard notes from their setup.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

/// Notes "name>", waits, then notes "name<".
template <class Wait>
Routine Around(Journal* journal, std::string name, Wait wait) {
  // The name and the wait are parameters by value, so the coroutine keeps its own copies while
  // suspended; references to the caller's temporaries would dangle by the time it resumes. The
  // journal is held by pointer and must outlive the routine.
  journal->Note(name + ">");
  co_await wait;
  journal->Note(name + "<");
}

/// A component with operations to call by name, a routine operation and frame notes on request.
class Host : public Component {
  HG_COMPONENT(Host)

  Journal* journal = nullptr;
  bool notePhases = false;
  // Runs once, in the next Update, which lets a test start routines from inside a frame's update
  // phase.
  std::function<void(Host&)> onUpdate;

  void Mark() { journal->Note("Mark"); }
  void MarkInt(int value) { journal->Note("MarkInt " + std::to_string(value)); }
  // Has no end of its own: it notes tick0 when started and one more tick per resumed frame. The
  // number of lines therefore tells how many frames it lived through, and it keeps counting as
  // running until something stops it.
  Routine Ticker() {
    for (int i = 0;; ++i) {
      journal->Note("tick" + std::to_string(i));
      co_await NextFrame{};
    }
  }
  // Same as Ticker but for the label, so that a test running both can tell which one was stopped.
  Routine Tocker() {
    for (int i = 0;; ++i) {
      journal->Note("tock" + std::to_string(i));
      co_await NextFrame{};
    }
  }

  void Update() override {
    if (notePhases) journal->Note("Update");
    // The member is emptied before the callback runs, so the callback fires once and could set a
    // successor without having it wiped afterwards.
    if (onUpdate) std::exchange(onUpdate, {})(*this);
  }
  void LateUpdate() override {
    if (notePhases) journal->Note("LateUpdate");
  }
};

// These strings are the names that Invoke, StartCoroutine and CallOperation look up. Ticker and
// Tocker return a Routine and can be started by name; Mark is found as an operation but refused as
// a routine. The table is built on the first call and shared from then on.
const OpTable& Host::StaticOperations() {
  static const OpTable table = MakeOps<Host>({
      {"Mark", &Host::Mark},
      {"MarkInt", &Host::MarkInt},
      {"Ticker", &Host::Ticker},
      {"Tocker", &Host::Tocker},
  });
  return table;
}

class RoutineTest : public ::testing::Test {
 protected:
  // The order matters: the journal needs its engine before anything is noted, and a scene must be
  // active before MakeHost can create an object in it. Recording is switched on because tests
  // search the log for error texts.
  RoutineTest() {
    journal.engine = &engine;
    engine.log().SetRecording(true);
    engine.AddScene({"Empty", [](Scene&) {}});
    engine.LoadSceneNow("Empty");
    host = &MakeHost("Host");
  }

  // The journal is attached after the component has been added, so a Host must not note anything
  // while it is being added.
  Host& MakeHost(const std::string& name, GameObject* parent = nullptr) {
    Host& made = engine.activeScene().CreateObject(name, parent).AddComponent<Host>();
    made.journal = &journal;
    return made;
  }

  Journal journal;  // declared before the engine, so it outlives the objects that write to it
  Engine engine;
  Host* host = nullptr;
};

TEST_F(RoutineTest, StartingARoutineRunsItAtOnceUpToItsFirstWait) {
  // The first note is already present when StartCoroutine returns, with no frame run, hence frame
  // 0. Zero is the id of a failed start, so a started routine must have another.
  RoutineId id = host->StartCoroutine(Around(&journal, "r", WaitForSeconds(1)));
  EXPECT_NE(id, 0);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"r>@0"}));
  EXPECT_EQ(engine.RunningRoutineCount(), 1u);

  host->StartCoroutine(Around(&journal, "now", WaitUntil([] { return true; })));  // nothing to wait for
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"now>@0", "now<@0"}));
}

TEST_F(RoutineTest, AGameTimeWaitResumesOnTheFrameItsTimeIsReached) {
  host->StartCoroutine(Around(&journal, "r", WaitForSeconds(1)));
  journal.Take();
  // One second of game time is reached on the 60th frame, so after 59 the routine must still be
  // waiting.
  engine.RunFrames(59);
  EXPECT_TRUE(journal.lines.empty());
  engine.RunFrames(1);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"r<@60"}));
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

// The start function begins one piece of work due after one second; heldWhilePaused says whether a
// time scale of zero keeps it from running.
struct PauseCase {
  const char* name;
  std::function<void(Host&, Journal&)> start;
  bool heldWhilePaused;
};

TEST_F(RoutineTest, GameTimeWaitsAndDelayedCallsHoldWhileTheTimeScaleIsZero) {
  const PauseCase cases[] = {
      {"game-time wait", [](Host& h, Journal& j) { h.StartCoroutine(Around(&j, "r", WaitForSeconds(1))); }, true},
      {"delayed call", [](Host& h, Journal&) { h.Invoke("Mark", 1); }, true},
      {"real-time wait", [](Host& h, Journal& j) { h.StartCoroutine(Around(&j, "r", WaitForSecondsRealtime(1))); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.start(*host, journal);
    journal.Take();
    engine.time().timeScale = 0;
    // Three seconds of real time pass while game time stands still, which is ample for the
    // one-second real-time wait and adds nothing to the other two.
    engine.RunSeconds(3);
    EXPECT_EQ(journal.lines.empty(), c.heldWhilePaused);
    engine.time().timeScale = 1;
    // A held wait still has its full second to go, so slightly more than a second is run. The
    // real-time case noted its line during the pause and it has not been taken yet, so each case
    // ends with exactly one line.
    engine.RunSeconds(1.05);
    EXPECT_EQ(journal.Take().size(), 1u) << "it ran once it was due";
  }
}

TEST_F(RoutineTest, NextFrameAndEndOfFrameWaitsResumeInTheirPhase) {
  host->notePhases = true;
  engine.RunFrames(1);
  // Both routines start from within Update of frame 2, so their first notes come between that
  // frame's Update and LateUpdate. The end-of-frame wait resumes after LateUpdate of the same
  // frame; the next-frame wait resumes in frame 3, after Update and before LateUpdate.
  host->onUpdate = [this](Host& h) {
    h.StartCoroutine(Around(&journal, "next", NextFrame{}));
    h.StartCoroutine(Around(&journal, "eof", WaitForEndOfFrame{}));
  };
  journal.Take();
  engine.RunFrames(2);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"Update@2", "next>@2", "eof>@2", "LateUpdate@2", "eof<@2",
                                                      "Update@3", "next<@3", "LateUpdate@3"}));
}

TEST_F(RoutineTest, AnEndOfFrameWaitBegunAtTheEndOfAFrameWaitsForTheNextOne) {
  struct Twice {
    static Routine Run(Journal* j) {
      co_await WaitForEndOfFrame{};
      j->Note("first");
      // This wait begins while the end-of-frame phase of frame 1 is running. If that phase also
      // served waits added during it, "second" would be noted at frame 1 instead of 2.
      co_await WaitForEndOfFrame{};
      j->Note("second");
    }
  };
  host->StartCoroutine(Twice::Run(&journal));
  engine.RunFrames(2);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"first@1", "second@2"}));
}

TEST_F(RoutineTest, WaitUntilResumesInTheFirstRoutinePhaseItsConditionHolds) {
  bool ready = false;
  host->StartCoroutine(Around(&journal, "r", WaitUntil([&] { return ready; })));
  journal.Take();
  engine.RunFrames(3);
  EXPECT_TRUE(journal.lines.empty());
  // The flag changes between frames, which resumes nothing by itself: the condition is tested
  // again during frame 4, and the routine goes on there.
  ready = true;
  engine.RunFrames(1);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"r<@4"}));
}

// With zero frames the loop body is skipped and the child runs through without suspending.
Routine Child(Journal* j, int frames) {
  j->Note("child>");
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  j->Note("child<");
}

Routine Parent(Journal* j, int childFrames) {
  j->Note("parent>");
  co_await Child(j, childFrames);
  j->Note("parent<");
}

TEST_F(RoutineTest, ANestedRoutineRunsToItsEndBeforeItsCallerGoesOn) {
  host->StartCoroutine(Parent(&journal, 2));
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"parent>@0", "child>@0"}));
  engine.RunFrames(1);
  EXPECT_TRUE(journal.lines.empty());
  engine.RunFrames(1);
  // The caller goes on in the same frame in which the child ends; returning from a nested routine
  // costs no extra frame.
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"child<@2", "parent<@2"}));

  host->StartCoroutine(Parent(&journal, 0));  // a child with no wait does not suspend its caller
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"parent>@2", "child>@2", "child<@2", "parent<@2"}));
}

struct EndCase {
  const char* name;
  std::function<void(Engine&, Host&, RoutineId)> act;
  // Counts the ticks after the action. Three means that the routine survived, which disabling the
  // component allows; deactivating or stopping gives none.
  std::size_t ticksInThreeFrames;  // a destroy waits for the end of the frame, so one more tick runs
};

TEST_F(RoutineTest, ARoutineEndsWithItsObject) {
  const EndCase cases[] = {
      {"object deactivated", [](Engine&, Host& h, RoutineId) { h.gameObject().SetActive(false); }, 0},
      {"parent deactivated", [](Engine&, Host& h, RoutineId) { h.gameObject().parent()->SetActive(false); }, 0},
      {"object destroyed", [](Engine& e, Host& h, RoutineId) { e.Destroy(h.gameObject()); }, 1},
      {"parent destroyed", [](Engine& e, Host& h, RoutineId) { e.Destroy(*h.gameObject().parent()); }, 1},
      {"component destroyed", [](Engine& e, Host& h, RoutineId) { e.Destroy(h); }, 1},
      {"stopped by id", [](Engine&, Host& h, RoutineId id) { h.StopCoroutine(id); }, 0},
      {"all stopped", [](Engine&, Host& h, RoutineId) { h.StopAllCoroutines(); }, 0},
      {"component disabled", [](Engine&, Host& h, RoutineId) { h.SetEnabled(false); }, 3},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& parent = engine.activeScene().CreateObject("Parent" + std::to_string(n));
    // Turns false once the parent is destroyed. The plain reference cannot tell, and the cleanup
    // below must not use it in the case that destroys the parent itself.
    Ref<GameObject> parentRef(parent);
    Host& h = MakeHost("Child" + std::to_string(n++), &parent);
    RoutineId id = h.StartCoroutine(h.Ticker());
    // Lets the ticker resume once before the action, proving nothing by its notes, which are
    // discarded so that counting starts with the action.
    engine.RunFrames(1);
    journal.Take();
    c.act(engine, h, id);
    engine.RunFrames(3);
    EXPECT_EQ(journal.Take().size(), c.ticksInThreeFrames);
    EXPECT_EQ(engine.RunningRoutineCount(), c.ticksInThreeFrames == 3 ? 1u : 0u);
    if (parentRef) engine.Destroy(parent);
    // Destruction takes effect at the end of a frame, so one is run here. In the disabled case
    // this is what finally ends the ticker, together with its parent.
    engine.RunFrames(1);
    journal.Take();
  }
}

TEST_F(RoutineTest, AReactivatedObjectDoesNotResumeItsRoutines) {
  host->StartCoroutine(host->Ticker());
  // Deactivation ends the routine rather than pausing it. Had it been paused, the two frames below
  // would each have noted a tick.
  host->gameObject().SetActive(false);
  host->gameObject().SetActive(true);
  journal.Take();
  engine.RunFrames(2);
  EXPECT_TRUE(journal.lines.empty());
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectOrAnUnknownRoutineLogsAnError) {
  EXPECT_EQ(host->StartCoroutine("Nope"), 0);
  EXPECT_TRUE(engine.log().Contains("No routine 'Nope' on Host"));
  EXPECT_EQ(host->StartCoroutine("Mark"), 0);  // an operation, not a routine
  EXPECT_TRUE(engine.log().Contains("No routine 'Mark' on Host"));
  host->gameObject().SetActive(false);
  // Calling Around builds the routine but does not run its body; the first note is made by
  // StartCoroutine. A refused start therefore returns 0 and leaves the journal empty.
  EXPECT_EQ(host->StartCoroutine(Around(&journal, "r", NextFrame{})), 0);
  EXPECT_TRUE(engine.log().Contains("inactive"));
  EXPECT_TRUE(journal.lines.empty());
}

TEST_F(RoutineTest, ARoutineStartsByNameFromTheOperationTable) {
  host->StartCoroutine("Ticker");
  engine.RunFrames(1);
  // Starts a second, independent ticker: the first has just noted tick1 in frame 1, and the new
  // one begins at tick0 in that same frame. Both remain running.
  EXPECT_TRUE(engine.CallOperation(*host, "Ticker"));  // buttons and scripts reach it the same way
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"tick0@0", "tick1@1", "tick0@1"}));
  EXPECT_EQ(engine.RunningRoutineCount(), 2u);
}

TEST_F(RoutineTest, ARoutineStartedByNameIsStoppedByItsOwnIdAlone) {
  // Another routine first, so that an id taken from a count of running routines would name it instead.
  RoutineId other = host->StartCoroutine(Around(&journal, "other", WaitForSeconds(10)));
  RoutineId a = host->StartCoroutine("Ticker");
  RoutineId b = host->StartCoroutine("Tocker");
  EXPECT_NE(a, 0);
  EXPECT_NE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_NE(a, other);
  // Leaves two of the three routines. The one waiting ten seconds stays silent in the next frame,
  // so the single line expected is Tocker's second.
  host->StopCoroutine(a);
  journal.Take();
  engine.RunFrames(1);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"tock1@1"})) << "B goes on, A has stopped";
  EXPECT_EQ(engine.RunningRoutineCount(), 2u) << "the other routine is untouched";
}

TEST_F(RoutineTest, AFailingRoutineLogsItsErrorAndEnds) {
  struct Failing {
    static Routine Run() {
      // Waiting first moves the exception into a later frame, outside the StartCoroutine call. The
      // engine has to catch it there, since RunFrames returns normally and the routine no longer
      // counts as running.
      co_await NextFrame{};
      throw std::runtime_error("out of ammo");
    }
  };
  host->StartCoroutine(Failing::Run());
  engine.RunFrames(2);
  EXPECT_TRUE(engine.log().Contains("Routine failed: out of ammo"));
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsRunEarliestFirstWithTheirArgument) {
  host->Invoke("Mark", 0.3);
  host->Invoke("MarkInt", 0.1, 7);
  host->Invoke("MarkInt", 0.2, std::string("8"));  // converted to the operation's kind
  // One frame makes all three calls due, so their order must come from the due times 0.1, 0.2 and
  // 0.3, not from the order of the Invoke calls. The step stays below the cap of a third of a
  // second, so game time advances by the full 0.33.
  engine.Frame(0.33);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"MarkInt 7@1", "MarkInt 8@1", "Mark@1"}));
  EXPECT_FALSE(host->IsInvoking("Mark"));
}

TEST_F(RoutineTest, CancelInvokeDropsTheNamedCallOrAll) {
  host->Invoke("Mark", 0.5);
  host->Invoke("MarkInt", 0.5, 1);
  EXPECT_TRUE(host->IsInvoking("Mark"));
  host->CancelInvoke("Mark");
  EXPECT_FALSE(host->IsInvoking("Mark"));
  EXPECT_TRUE(host->IsInvoking("MarkInt"));
  // The surviving call is due after half a second, which is frame 30 of the 60 run here.
  engine.RunSeconds(1);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"MarkInt 1@30"}));

  host->Invoke("Mark", 0.5);
  host->Invoke("MarkInt", 0.5, 2);
  // Without a name both pending calls are dropped, and another second passes without a note.
  host->CancelInvoke();
  EXPECT_FALSE(host->IsInvoking(""));
  engine.RunSeconds(1);
  EXPECT_TRUE(journal.lines.empty());
}

TEST_F(RoutineTest, ADelayedCallOfAnUnknownOperationLogsAnError) {
  host->Invoke("Reload", 0.1);
  engine.RunSeconds(0.2);
  EXPECT_TRUE(engine.log().Contains("No operation 'Reload' on Host"));
  // Unlike "8", this text cannot be converted to an int, so the error is logged and MarkInt is not
  // called.
  host->Invoke("MarkInt", 0.1, std::string("seven"));
  engine.RunSeconds(0.2);
  EXPECT_TRUE(engine.log().Contains("Host.MarkInt takes int argument"));
  EXPECT_TRUE(journal.lines.empty());
}

TEST_F(RoutineTest, ADelayedCallOfADestroyedComponentIsDropped) {
  host->Invoke("Mark", 0.1);
  // The object goes at the end of the first frame, well before the 0.1 seconds are up. The call is
  // then dropped silently, without the error for an unknown operation.
  engine.Destroy(host->gameObject());
  engine.RunSeconds(0.5);
  EXPECT_TRUE(journal.lines.empty());
  EXPECT_FALSE(engine.log().Contains("No operation"));
}

struct StepCase {
  double realStep;
  double timeScale;
  double gameStep;
};

// The cap applies to the real step before scaling: a step of 1.0 at scale 0.5 gives 1/3 * 0.5 =
// 1/6. Capping after scaling would give 1/3 instead. The unscaled clock takes the whole step.
TEST_F(RoutineTest, GameTimeIsRealTimeTimesScaleCappedAtAThirdOfASecondPerFrame) {
  const StepCase cases[] = {
      {0.1, 1, 0.1}, {1.0, 1, 1.0 / 3}, {5.0, 1, 1.0 / 3}, {0.2, 0.5, 0.1}, {1.0, 0.5, 1.0 / 6}, {1.0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.realStep) + " scale " + std::to_string(c.timeScale));
    engine.time().timeScale = c.timeScale;
    // A copy, because the clocks run on from case to case and the checks compare differences; the
    // reference taken after the frame sees the updated values.
    Time before = engine.time();
    engine.Frame(c.realStep);
    const Time& t = engine.time();
    EXPECT_NEAR(t.deltaTime, c.gameStep, 1e-12);
    EXPECT_NEAR(t.time - before.time, c.gameStep, 1e-12);
    EXPECT_DOUBLE_EQ(t.unscaledDeltaTime, c.realStep);
    EXPECT_NEAR(t.unscaledTime - before.unscaledTime, c.realStep, 1e-12);
    EXPECT_EQ(t.frameCount, before.frameCount + 1);
  }
}

TEST_F(RoutineTest, ALongFrameDelaysGameTimeWaitsButNotRealTimeWaits) {
  host->StartCoroutine(Around(&journal, "game", WaitForSeconds(1)));
  host->StartCoroutine(Around(&journal, "real", WaitForSecondsRealtime(1)));
  journal.Take();
  // Each one-second frame adds just a third of a second of game time, so the game wait needs three
  // frames while the real-time wait is over after the first.
  for (int i = 0; i < 3; ++i) engine.Frame(1.0);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"real<@1", "game<@3"}));
}

TEST_F(RoutineTest, TheFrameCountCountsFrames) {
  long long start = engine.time().frameCount;
  engine.RunFrames(7);
  EXPECT_EQ(engine.time().frameCount, start + 7);
  // Half a second is run as 30 frames, on top of the 7 before.
  engine.RunSeconds(0.5);
  EXPECT_EQ(engine.time().frameCount, start + 7 + 30);
}

}  // namespace
