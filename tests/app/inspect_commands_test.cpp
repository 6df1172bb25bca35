// The commands that look inside the game, on a small scene of their own: indexed paths and exists,
// 3D texts, positions and rotations, fields of every kind, calls of several arguments, opened
// addresses, the log and store commands, game-time waits and the frame cap.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "app/headless/Automation.h"
#include "app/headless/ObjectPath.h"
#include "engine/render/TextMesh.h"

using namespace engine;
using headless::Automation;
using headless::AutomationOptions;
using headless::RunResult;

namespace {

/// A gauge with one readable field of each kind and an operation of several arguments.
class Gauge : public Component {
  // StaticOperations and StaticFields, defined below the class, get their declarations from these
  // macros.
  HG_COMPONENT(Gauge)
  HG_FIELDS

 public:
  // The scripts below rely on the starting values of lit and label. The three placed members are
  // left out of the field table, so the tests read them through gauge().
  bool lit = false;
  int count = 0;
  float level = 0.25f;
  std::string label = "idle";
  Vec3 placedAt{};
  std::string placedName;
  int placedCount = 0;

  // Only records what arrived. A script spells the position as three numbers, so these three
  // parameters take five script arguments.
  void Place(Vec3 at, const std::string& name, int n) {
    placedAt = at;
    placedName = name;
    placedCount = n;
  }
  // Lets a script open an address through the engine's application, which is where the urls
  // commands then find it.
  void Open(const std::string& address) { engine().application().OpenURL(address); }
};

// The table is built on the first call and shared by every Gauge. Place and Open differ in
// argument count on purpose: the tests check both the several-argument form and the one-string
// form.
const OpTable& Gauge::StaticOperations() {
  static const OpTable table = MakeOps<Gauge>({{"Place", &Gauge::Place}, {"Open", &Gauge::Open}});
  return table;
}

// The order of the entries shows: the message for an unknown field lists the names as they stand
// here, and a test compares that list. The entry twice has no member behind it; it is computed on
// each read, so a count of 7 reads as 14.
const FieldTable& Gauge::StaticFields() {
  static const FieldTable table = MakeFields<Gauge>({
      {"lit", &Gauge::lit},
      {"count", &Gauge::count},
      {"level", &Gauge::level},
      {"label", &Gauge::label},
      {"twice", [](const Gauge& g) -> FieldValue { return g.count * 2; }},
  });
  return table;
}

// Three roots named Row (texts "a", "b", "c"); the second has two children named Cell, the second
// of them turned 90 degrees and placed at (1, 2, 3). Gauge sits on the first Row.
void BuildScene(Scene& scene) {
  // Creation order decides the index, so Row[0] holds "a" and Row[2] holds "c".
  const char* texts[] = {"a", "b", "c"};
  for (const char* text : texts) scene.CreateObject("Row").AddComponent<TextMesh>().text = text;
  GameObject& second = *scene.roots()[1];
  scene.CreateObject("Cell", &second);
  GameObject& turned = scene.CreateObject("Cell", &second);
  turned.transform().SetPosition({1, 2, 3});
  turned.transform().SetRotation(Quat::Euler(0, 90, 0));
  // On the first Row, the Gauge answers both to the unindexed path Row and to the wildcard *.
  scene.roots()[0]->AddComponent<Gauge>();
}

// One engine lasts for a whole test while each Run makes a new Automation on it. Values set on the
// gauge therefore survive into the next Run, and out keeps growing until a test clears it.
class InspectCommandsTest : public ::testing::Test {
 protected:
  InspectCommandsTest() { engine.AddScene({"Rows", BuildScene}); }

  RunResult Run(const std::string& script) {
    Automation automation(engine, out, AutomationOptions{"Rows"});
    return automation.RunScript(script, "t.hunt");
  }
  // Call it only after a Run has built the scene: the search result is dereferenced without a
  // check.
  Gauge& gauge() { return *engine.FindObjectOfType<Gauge>(true); }

  Engine engine;
  std::ostringstream out;
};

TEST_F(InspectCommandsTest, IndexedPathsPickOneOfSeveralObjectsOfAName) {
  struct Case {
    std::string line;
    int exitCode;
  };
  // The exit codes separate two outcomes: kExitFailed means the command ran and its expectation
  // did not hold, kExitError that it could not be carried out, as with a malformed index or a text
  // read from an object that is not there.
  const Case cases[] = {
      {"text expect Row a", headless::kExitOk},  // unindexed: the first
      {"text expect Row[2] c", headless::kExitOk},
      {"exists expect Row[1]/Cell[1] true", headless::kExitOk},
      {"exists expect Row/Cell true", headless::kExitOk},  // the first Row that has a Cell
      {"exists expect Row[3] false", headless::kExitOk},   // gone is an answer, not an error
      {"exists expect Row[0]/Cell false", headless::kExitOk},
      {"exists expect Row[3] true", headless::kExitFailed},
      {"text print Row[3]", headless::kExitError},
      {"exists print Row[x]", headless::kExitError},
      {"exists print Row[-1]", headless::kExitError},
      {"exists print Row[0x1]", headless::kExitError},
      {"exists print Row[99999999999]", headless::kExitError},
      {"exists print Row//Cell", headless::kExitError},
  };
  for (const Case& c : cases) {
    // A new engine for each line, so no case sees what an earlier one left behind.
    Engine fresh;
    fresh.AddScene({"Rows", BuildScene});
    Automation automation(fresh, out, AutomationOptions{"Rows"});
    EXPECT_EQ(automation.RunScript(c.line, "t.hunt").exitCode, c.exitCode) << c.line;
  }
  // The path the runner prints for an object reads back to that object.
  ASSERT_TRUE(Run("frames 1").ok());
  std::string error;
  GameObject* cell = headless::FindPath(engine, "Row[1]/Cell[1]", error);
  ASSERT_NE(cell, nullptr) << error;
  EXPECT_EQ(headless::IndexedPath(engine, *cell), "Row[1]/Cell[1]");
  EXPECT_EQ(headless::FindAllPaths(engine, "Row", error).size(), 3u);
}

TEST_F(InspectCommandsTest, PositionsAndRotationsCompareWithinTheirTolerance) {
  // The third number is off by 0.4, which passes with a tolerance of 0.5 and fails with the
  // default. Likewise 95 degrees against 90 passes only when 6 is allowed.
  const std::pair<std::string, int> cases[] = {
      {"position expect Row[1]/Cell[1] 1 2 3", headless::kExitOk},
      {"position expect Row[1]/Cell[1] 1 2 3.4 0.5", headless::kExitOk},
      {"position expect Row[1]/Cell[1] 1 2 3.4", headless::kExitFailed},
      {"rotation expect Row[1]/Cell[1] 0 90 0", headless::kExitOk},
      {"rotation expect Row[1]/Cell[1] 180 -90 180", headless::kExitOk},  // the same rotation, other angles
      {"rotation expect Row[1]/Cell[1] 0 95 0", headless::kExitFailed},
      {"rotation expect Row[1]/Cell[1] 0 95 0 6", headless::kExitOk},
  };
  for (const auto& [line, exitCode] : cases) {
    RunResult result = Run(line);
    EXPECT_EQ(result.exitCode, exitCode) << line << ": " << result.message;
  }
  // The cases above share this stream, so it is emptied before the exact comparison.
  out.str("");
  ASSERT_TRUE(Run("position print Row[1]/Cell[1]").ok());
  EXPECT_EQ(out.str(), "Row[1]/Cell[1] position: (1, 2, 3)\n");
}

TEST_F(InspectCommandsTest, FieldsCompareAsTheirKind) {
  ASSERT_TRUE(Run("frames 1").ok());
  gauge().count = 7;
  // 0.35f is not exactly the 0.35 a script writes, so the comparison needs its tolerance.
  gauge().level = 0.35f;
  // A wrong value of the right kind fails the expectation; a value that cannot be read as the
  // field's kind, such as 7.5 or 0x7 for an int, is an error. Level 0.4 is 0.05 away, inside the
  // given 0.1 but outside the default.
  const std::pair<std::string, int> cases[] = {
      {"field expect Row Gauge lit false", headless::kExitOk},
      {"field expect * Gauge count 7", headless::kExitOk},
      {"field expect * Gauge twice 14", headless::kExitOk},
      {"field expect * Gauge level 0.35", headless::kExitOk},  // a float within the default tolerance
      {"field expect * Gauge level 0.4 0.1", headless::kExitOk},
      {"field expect * Gauge label idle", headless::kExitOk},
      {"field expect * Gauge count 8", headless::kExitFailed},
      {"field expect * Gauge level 0.4", headless::kExitFailed},
      {"field expect * Gauge lit yes", headless::kExitError},
      {"field expect * Gauge count 7.5", headless::kExitError},
      {"field expect * Gauge count 0x7", headless::kExitError},
      {"field print * Gauge colour", headless::kExitError},
  };
  for (const auto& [line, exitCode] : cases) {
    RunResult result = Run(line);
    EXPECT_EQ(result.exitCode, exitCode) << line << ": " << result.message;
  }
  out.str("");
  ASSERT_TRUE(Run("field print * Gauge level\nfield print Row Gauge label").ok());
  EXPECT_EQ(out.str(), "* Gauge.level: float 0.35\nRow Gauge.label: string \"idle\"\n");
  RunResult unknown = Run("field print * Gauge colour");
  EXPECT_NE(unknown.message.find("it has: lit, count, level, label, twice"), std::string::npos) << unknown.message;
}

TEST_F(InspectCommandsTest, CallPassesSeveralArgumentsAPositionAsThreeNumbers) {
  ASSERT_TRUE(Run("call * Gauge Place 1 2.5 -3 \"Big Buck\" 4").ok());
  EXPECT_EQ(gauge().placedAt, (Vec3{1, 2.5f, -3}));
  EXPECT_EQ(gauge().placedName, "Big Buck");
  EXPECT_EQ(gauge().placedCount, 4);
  // Arguments are counted as the script writes them, with the position as three floats: "1 2 3 x"
  // is four of five, and a bad z coordinate is reported as argument 3.
  const std::pair<std::string, std::string> bad[] = {
      {"call * Gauge Place 1 2 3 x", "takes 5 arguments (float, float, float, string, int), got 4"},
      {"call * Gauge Place 1 2 z x 4", "argument 3 'z' is not float"},
      {"call * Gauge Place 1 2 0x1p3 x 4", "argument 3 '0x1p3' is not float"},
      {"call * Gauge Open a b", "takes one string argument, got 2"},
  };
  for (const auto& [line, problem] : bad) {
    RunResult result = Run(line);
    EXPECT_EQ(result.exitCode, headless::kExitError) << line;
    EXPECT_NE(result.message.find(problem), std::string::npos) << result.message;
  }
  // A button passes one argument at most: the engine refuses to call such an operation.
  EXPECT_FALSE(engine.CallOperation(gauge(), "Place", std::string("1")));
}

TEST_F(InspectCommandsTest, OpenedAddressesLogAndStoreCommands) {
  // Only the two print commands write to out; expectations that hold add nothing. Deleting a key
  // that was never stored is not an error.
  RunResult result = Run(
      "urls print\n"
      "call * Gauge Open https://example.org/rate?id=7\n"
      "urls expect rate?id=7\n"
      "urls print\n"
      "store set int Gone 1\n"
      "store delete Gone\n"
      "store expect missing Gone\n"
      "store delete NeverStored\n"
      "log count \"Scene loaded: Rows\" 1\n"
      "log expect-not \"Scene loaded: Other\"\n"
      "log clear\n"
      "log count \"Scene loaded\" 0\n");
  ASSERT_TRUE(result.ok()) << result.message;
  EXPECT_EQ(out.str(), "urls: 0\nurls: 1\n  https://example.org/rate?id=7\n");

  // Each line is paired with a piece of text its failure message has to contain.
  const std::pair<std::string, std::string> failing[] = {
      {"urls expect nowhere", "no address opened"},
      {"log expect-not \"Scene loaded\"", "[info] Scene loaded: Rows"},
      {"log count \"Scene loaded\" 2", "actual:   1"},
  };
  for (const auto& [line, actual] : failing) {
    // The script above has opened an address and cleared the log, so these cases need an engine
    // with neither done.
    Engine fresh;
    fresh.AddScene({"Rows", BuildScene});
    Automation automation(fresh, out, AutomationOptions{"Rows"});
    RunResult failed = automation.RunScript("frames 1\n" + line, "t.hunt");
    EXPECT_EQ(failed.exitCode, headless::kExitFailed) << line;
    EXPECT_NE(failed.message.find(actual), std::string::npos) << failed.message;
  }
}

TEST_F(InspectCommandsTest, WaitGameRunsGameTimeAndSecondsRealTime) {
  ASSERT_TRUE(Run("frames 1").ok());
  engine.time().timeScale = 0.5;
  ASSERT_TRUE(Run("wait game 1").ok());
  // The first Run already spent one frame of 1/60 second, which is taken off here. At half speed
  // one game second takes two real ones, hence the 2.0 in the next check.
  EXPECT_NEAR(engine.time().time - 1.0 / 60, 1.0, 1.0 / 60);
  EXPECT_NEAR(engine.time().unscaledTime, 1.0 / 60 + 2.0, 1.0 / 30);

  // Paused, game time never comes: the wait gives up after a minute of real time.
  engine.time().timeScale = 0;
  RunResult paused = Run("wait game 1");
  EXPECT_EQ(paused.exitCode, headless::kExitError);
  EXPECT_NE(paused.message.find("stood still"), std::string::npos) << paused.message;
}

TEST_F(InspectCommandsTest, ACommandThatWouldRunTooManyFramesIsRefusedBeforeItRuns) {
  const auto start = std::chrono::steady_clock::now();
  // A million seconds in steps of 0.0001 would be 10,000,000,000 frames, a thousand times the
  // limit.
  RunResult result = Run("step 0.0001\nseconds 1000000");
  EXPECT_EQ(result.exitCode, headless::kExitError);
  EXPECT_NE(result.message.find("at most 10000000"), std::string::npos) << result.message;
  // A count of zero shows the refusal comes before the first frame, not partway through.
  EXPECT_EQ(engine.time().frameCount, 0) << "no frame may run";
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
