// The automation interpreter on a small scene of its own: parse errors, run-time errors, failed
// expectations, calls, taps, time, dumps and the store on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/headless/Automation.h"
#include "support/FaultVfs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/json/Json.h"

using namespace engine;
using headless::Automation;
using headless::AutomationOptions;
using headless::RunResult;

namespace {

/// The scene's logic: operations of every argument kind, and what it saw.
class Probe : public Component {
  // StaticOperations is defined outside the class below without a visible declaration in it, so
  // this macro has to supply one.
  HG_COMPONENT(Probe)

 public:
  int pokes = 0;
  int lastInt = 0;
  float lastFloat = 0;
  std::string lastString;
  // Awake reads the store with -1 as the default, so -1 means there was no Coins key when the
  // scene came up. Any other value proves that the key was set before that moment.
  int coinsAtAwake = -1;

  void Awake() override { coinsAtAwake = engine().store().GetInt("Coins", -1); }
  void Poke() { ++pokes; }
  void SetCount(int value) { lastInt = value; }
  void SetRatio(float value) { lastFloat = value; }
  void SetName(const std::string& value) { lastString = value; }
  void Pause() { engine().time().timeScale = 0; }
};

// The strings are the operation names that scripts give to `call`. The table is built once, on the
// first call. Keep Poke, SetCount and SetRatio first and in this order, as a run-time error case
// below expects the message to list them so.
const OpTable& Probe::StaticOperations() {
  static const OpTable table = MakeOps<Probe>({{"Poke", &Probe::Poke},
                                               {"SetCount", &Probe::SetCount},
                                               {"SetRatio", &Probe::SetRatio},
                                               {"SetName", &Probe::SetName},
                                               {"Pause", &Probe::Pause}});
  return table;
}

// Holds what a dump has to escape or carry through: quotes, a newline, a backslash and a two-byte
// UTF-8 letter. Keep the hex escapes last, since a \x escape also takes in any hex digits written
// right after it.
const std::string kTitle = "Hunter \"Moss\" says:\n\\o/ \xc3\xa9";

GameObject& MakeRect(Scene& scene, const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
  GameObject& object = scene.CreateObject(name, parent);
  auto& rect = object.AddComponent<RectTransform>();
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return object;
}

// Binds a click to Poke with an empty argument, so the probe's count shows how many clicks got
// through. Image goes on before Button, and the scene dump test checks that order of components.
Button& MakeButton(Scene& scene, const std::string& name, GameObject* parent, Vec2 position, Probe& probe) {
  GameObject& object = MakeRect(scene, name, parent, position, {200, 80});
  object.AddComponent<Image>();
  auto& button = object.AddComponent<Button>();
  button.onClick.push_back({Ref<Component>(probe), "Poke", {}});
  return button;
}

// Canvas: Title, PlayBtn (with a Label), CoveredBtn under Cover, LockedBtn, Panel (inactive) with
// InnerBtn, and a Bar filled to a quarter. Logic holds the Probe.
void BuildTestScene(Scene& scene) {
  // Logic is created before Canvas, and the scene dump test relies on it: it reads Logic as root 0
  // and Canvas as root 1.
  Probe& probe = scene.CreateObject("Logic").AddComponent<Probe>();
  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<RectTransform>();

  MakeRect(scene, "Title", &canvas, {0, 250}, {600, 60}).AddComponent<Text>().text = kTitle;
  Button& play = MakeButton(scene, "PlayBtn", &canvas, {0, 0}, probe);
  MakeRect(scene, "Label", &play.gameObject(), {0, 0}, {200, 80}).AddComponent<Text>().text = "PLAY";
  // Cover comes after this button, at the same position and larger, 400 by 200 against 200 by 80,
  // so that a tap aimed at the button meets Cover instead. The blocked tap test depends on both
  // the order and the sizes.
  MakeButton(scene, "CoveredBtn", &canvas, {0, -150}, probe);
  MakeRect(scene, "Cover", &canvas, {0, -150}, {400, 200}).AddComponent<Image>();
  MakeButton(scene, "LockedBtn", &canvas, {400, 0}, probe).interactable = false;
  GameObject& panel = MakeRect(scene, "Panel", &canvas, {-400, 0}, {300, 300});
  MakeButton(scene, "InnerBtn", &panel, {0, 0}, probe);
  // Switches off the panel and not the button in it, so InnerBtn keeps its own active flag while
  // being inactive through its parent. The tests read both states.
  panel.SetActive(false);
  auto& bar = MakeRect(scene, "Bar", &canvas, {0, 320}, {300, 20}).AddComponent<Image>();
  bar.type = Image::Type::Filled;
  // A quarter is exact in binary, which lets the dump test compare the fill with 0.25 without a
  // tolerance.
  bar.SetFillAmount(0.25f);
}

// Every engine in these tests needs this before a script runs, because the Automation is told to
// start with the scene named Test. Other holds a single object and no Probe, so probe() throws
// while it is the active scene.
void AddTestScenes(Engine& engine) {
  engine.AddScene({"Test", BuildTestScene});
  engine.AddScene({"Other", [](Scene& scene) { scene.CreateObject("OtherRoot"); }});
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The process id in the name keeps test processes that run side by side apart: `store_dump` in
// process 4321 gives app_store_dump_4321. Whatever an earlier process with the same id left there
// is removed first, so a store opened in it starts without old keys. An empty HG_TEST_TMP counts
// as unset.
std::filesystem::path FreshTempDir(const std::string& name) {
  const char* base = std::getenv("HG_TEST_TMP");
  std::filesystem::path dir = (base && *base) ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
  dir /= "app_" + name + "_" + std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

class AutomationTest : public ::testing::Test {
 protected:
  AutomationTest() { AddTestScenes(engine); }

  // Makes a new Automation for each script while the engine and `out` live as long as the test.
  // Store, scene and time therefore carry over from one Run to the next, but a step set by a
  // script does not. Messages start with the script name given here, t.hunt.
  RunResult Run(const std::string& script) {
    Automation automation(engine, out, AutomationOptions{"Test"});
    return automation.RunScript(script, "t.hunt");
  }
  Probe& probe() {
    // The `true` lets the search find a Probe that is switched off, which the test of `call *`
    // needs after it disables the component. Throwing ends the test with a clear message instead
    // of a null dereference.
    Probe* found = engine.FindObjectOfType<Probe>(true);
    if (!found) throw std::runtime_error("the test scene is not loaded");
    return *found;
  }
  // Empties the stream after reading it, so the next dump can be parsed alone. Anything a script
  // printed before its dump would make the parse fail. EXPECT is used because the ASSERT macros
  // need a function that returns void.
  platform::JsonValue ParseOut() {
    platform::JsonValue value;
    std::string error;
    EXPECT_TRUE(platform::ParseJson(out.str(), value, error)) << error << "\n" << out.str();
    out.str("");
    return value;
  }

  Engine engine;
  std::ostringstream out;
};

// ---------------------------------------------------------------------------------------------------
// Parse errors
// ---------------------------------------------------------------------------------------------------
TEST_F(AutomationTest, ParseErrorsStopTheScriptBeforeAnythingRuns) {
  const std::pair<std::string, std::string> cases[] = {
      {"shoot Deer", "unknown command 'shoot'"},
      {"store set int Coins", "wrong number of arguments for 'store set int': got 1, usage: store set int KEY VALUE"},
      {"frames 1.5", "bad number '1.5' for N"},
      {"seconds soon", "bad number 'soon'"},
      {"print \"unfinished", "unterminated string"},
  };
  for (const auto& [line, problem] : cases) {
    // The bad line is number 4, after two commands and an empty line, so the check of the message
    // also proves that empty lines are counted. Valid commands stand on both sides of it.
    RunResult result = Run("store set int Before 1\nframes 3\n\n" + line + "\nstore set int After 2\n");
    EXPECT_EQ(result.exitCode, headless::kExitError) << line;
    // With 0 as its second argument rfind can match at the start alone, so this tests that the
    // message begins with the prefix.
    EXPECT_EQ(result.message.rfind("t.hunt:4: ", 0), 0u) << result.message;
    EXPECT_TRUE(Contains(result.message, problem)) << result.message;
    EXPECT_FALSE(engine.store().HasKey("Before")) << "nothing may run after a parse error";
    EXPECT_EQ(engine.time().frameCount, 0);
    EXPECT_LT(engine.activeScene().buildIndex(), 0) << "the first scene must not start";
  }
}

TEST_F(AutomationTest, EveryBadLineIsListed) {
  RunResult result = Run("frames x\nprint fine\nnetwork lan\n");
  EXPECT_EQ(result.exitCode, headless::kExitError);
  EXPECT_TRUE(Contains(result.message, "t.hunt:1: bad number 'x'")) << result.message;
  EXPECT_TRUE(Contains(result.message, "t.hunt:3: KIND must be one of none, carrier, wifi")) << result.message;
  EXPECT_FALSE(Contains(result.message, "t.hunt:2")) << result.message;
  EXPECT_EQ(out.str(), "");
}

TEST_F(AutomationTest, AScriptOverTheSizeLimitIsRefusedUnread) {
  constexpr std::size_t kMax = Automation::kMaxScriptBytes;
  std::string atLimit = "store set int Coins 5\n#";
  // Brings the script to exactly kMax bytes, which must still be accepted, so the limit itself is
  // allowed.
  atLimit.resize(kMax, 'x');  // the rest is one long comment
  EXPECT_TRUE(Run(atLimit).ok());
  EXPECT_EQ(engine.store().GetInt("Coins"), 5);

  RunResult result = Run("store set int Coins 6\n#" + std::string(kMax, 'x'));
  EXPECT_EQ(result.exitCode, headless::kExitError);
  // The command takes 21 bytes, the newline and the # one each, which makes the 23 added to kMax.
  // Coins keeping its 5 shows that no line of the refused script ran.
  EXPECT_EQ(result.message, "t.hunt: " + std::to_string(kMax + 23) + " bytes, more than the " + std::to_string(kMax) +
                                " a script may hold");
  EXPECT_EQ(engine.store().GetInt("Coins"), 5);
}

// ---------------------------------------------------------------------------------------------------
// Run-time errors
// ---------------------------------------------------------------------------------------------------
TEST_F(AutomationTest, RunTimeErrorsStopTheScriptAndFreezeTheStore) {
  // Pairs a faulty line with a part of the message it must give. The last script needs its
  // explicit length of 21, since the conversion from a plain literal would end at the NUL; that
  // byte follows `Gun`, hence position 3 in the key.
  const std::pair<std::string, std::string> cases[] = {
      {"tap Canvas/Nope", "no object 'Canvas/Nope' in the scene 'Test'"},
      {"text print Nowhere", "no object 'Nowhere'"},
      {"call Logic Missing Poke", "object 'Logic' has no Missing component (it has: Probe)"},
      {"call Logic Probe Jump", "Probe has no operation 'Jump' (it has: Poke, SetCount(int), SetRatio(float)"},
      {"call Logic Probe SetCount abc", "Probe.SetCount takes int argument, got 'abc'"},
      {"call Logic Probe SetRatio 1.5.2", "Probe.SetRatio takes float argument, got '1.5.2'"},
      {"call Logic Probe SetCount", "Probe.SetCount takes int argument"},
      {"call Logic Probe Poke 3", "Probe.Poke takes no argument"},
      {"call * Nobody Poke", "no live Nobody in the scene 'Test'"},
      {"call Canvas/Panel/InnerBtn Image Poke", "Image has no operation 'Poke'"},
      {"text print Logic", "object 'Logic' has no Text component on it or below it"},
      {"fill print Canvas/Title", "object 'Canvas/Title' has no Image component"},
      {std::string("store set int Gun\0x 5", 21), "the key has a NUL byte at 3"},
  };
  for (const auto& [line, problem] : cases) {
    // A new engine for each case, because an error leaves the store frozen and the next case could
    // not write its A.
    Engine fresh;
    AddTestScenes(fresh);
    Automation automation(fresh, out, AutomationOptions{"Test"});
    RunResult result = automation.RunScript("store set int A 1\n" + line + "\nstore set int B 2\n", "t.hunt");
    EXPECT_EQ(result.exitCode, headless::kExitError) << line;
    EXPECT_TRUE(Contains(result.message, "t.hunt:2: " + line + ": ")) << result.message;
    EXPECT_TRUE(Contains(result.message, problem)) << result.message;
    EXPECT_EQ(fresh.store().GetInt("A"), 1);
    EXPECT_FALSE(fresh.store().HasKey("B")) << line << ": the script must stop at the error";
    // Writes from C++ rather than from a script, to show that the freeze is in the store itself
    // and lasts after RunScript has returned.
    fresh.store().SetInt("Late", 3);
    EXPECT_FALSE(fresh.store().HasKey("Late")) << line << ": the store must be frozen after an error";
    EXPECT_TRUE(fresh.log().Contains("Automation stopped: ")) << line;
    // A store command fails before the first scene starts; the others fail inside it.
    if (const Probe* probe = fresh.FindObjectOfType<Probe>()) {
      // The count must stay 0 even for lines that name Poke, such as `Poke 3`: a call with a wrong
      // argument is refused before the operation runs.
      EXPECT_EQ(probe->pokes, 0) << line;
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Expectations
// ---------------------------------------------------------------------------------------------------
TEST_F(AutomationTest, ExpectationsThatHoldPass) {
  // The text passes through two layers of escapes: C++ turns `\\n` into a backslash and an n,
  // which the script then reads as a newline. Volume 0.1 is checked once without a tolerance and
  // once against 0.12 with 0.05, where the difference of 0.02 is within bounds.
  RunResult result =
      Run("store set int Coins 500\n"
          "store expect int Coins 500\n"
          "store set float Volume 0.1\n"
          "store expect float Volume 0.1\n"
          "store expect float Volume 0.12 0.05\n"
          "store set string Name \"Old \\\"Moss\\\"\"\n"
          "store expect string Name \"Old \\\"Moss\\\"\"\n"
          "store expect missing Nope\n"
          "text expect Canvas/PlayBtn PLAY\n"
          "text expect Canvas/Title \"Hunter \\\"Moss\\\" says:\\n\\\\o/ \xc3\xa9\"\n"
          "active expect Canvas/Panel false\n"
          "active expect Canvas/Panel/InnerBtn false\n"
          "activeself expect Canvas/Panel/InnerBtn true\n"
          "fill expect Canvas/Bar 0.25\n"
          "scene expect Test\n"
          "timescale expect 1\n"
          "log expect \"Scene loaded: Test\"\n");
  EXPECT_TRUE(result.ok()) << result.message;
}

struct FailCase {
  std::string script;  // the last line is the failing expectation
  std::string expected;
  // Compared as a part of the message, so the start of a longer text is enough, as in the `none of
  // the` case.
  std::string actual;
};

TEST_F(AutomationTest, AFailedExpectationShowsTheLineAndBothValues) {
  // The type counts as well as the value: a stored float 2.5 is reported as a float when an int is
  // expected. In the tolerance case 0.5 is 0.1 away from 0.6, more than the 0.05 allowed.
  const FailCase cases[] = {
      {"store set int Coins 450\nstore expect int Coins 500", "int 500", "int 450"},
      {"store set float Coins 2.5\nstore expect int Coins 2", "int 2", "float 2.5"},
      {"store set float F 0.5\nstore expect float F 0.6 0.05", "float 0.6", "float 0.5"},
      {"store expect string Name Buck", "string \"Buck\"", "missing"},
      {"store set string Name \"a\\\"b\"\nstore expect missing Name", "missing", "string \"a\\\"b\""},
      {"text expect Canvas/PlayBtn STOP", "\"STOP\"", "\"PLAY\""},
      {"active expect Canvas/Panel true", "true", "false"},
      {"activeself expect Canvas/Panel/InnerBtn false", "false", "true"},
      {"fill expect Canvas/Bar 0.5", "0.5", "0.25"},
      {"scene expect Other", "Other", "Test"},
      {"call * Probe Pause\ntimescale expect 1", "1", "0"},
      {"log expect \"never written\"", "a log line containing \"never written\"", "none of the"},
  };
  for (const FailCase& c : cases) {
    Engine fresh;
    AddTestScenes(fresh);
    Automation automation(fresh, out, AutomationOptions{"Test"});
    RunResult result = automation.RunScript(c.script + "\nstore set int After 1\n", "t.hunt");
    // For a script of one line rfind returns npos, and adding 1 wraps it to 0, so the whole script
    // is taken.
    std::string lastLine = c.script.substr(c.script.rfind('\n') + 1);
    int lineNumber = 1 + static_cast<int>(std::count(c.script.begin(), c.script.end(), '\n'));
    // A failed expectation has its own exit code, kExitFailed, apart from the kExitError of a
    // script that could not be parsed or run.
    EXPECT_EQ(result.exitCode, headless::kExitFailed) << c.script << "\n" << result.message;
    EXPECT_TRUE(Contains(result.message, "t.hunt:" + std::to_string(lineNumber) + ": expectation failed: " + lastLine))
        << result.message;
    EXPECT_TRUE(Contains(result.message, "expected: " + c.expected)) << result.message;
    EXPECT_TRUE(Contains(result.message, "actual:   " + c.actual)) << result.message;
    EXPECT_FALSE(fresh.store().HasKey("After")) << "the script stops at a failed expectation";
  }
}

// ---------------------------------------------------------------------------------------------------
// Calls and taps
// ---------------------------------------------------------------------------------------------------
TEST_F(AutomationTest, CallConvertsTheArgumentToTheOperationsKind) {
  struct CallCase {
    std::string line;
    std::function<bool(const Probe&)> reached;
  };
  // The operation's parameter decides the conversion, not the look of the argument: 3 becomes 3.0f
  // for SetRatio, 12 stays the text "12" for SetName, and a quoted "-7" still becomes a number for
  // SetCount.
  const CallCase cases[] = {
      {"call Logic Probe SetCount 42", [](const Probe& p) { return p.lastInt == 42; }},
      {"call Logic Probe SetCount \"-7\"", [](const Probe& p) { return p.lastInt == -7; }},
      {"call Logic Probe SetRatio 0.5", [](const Probe& p) { return p.lastFloat == 0.5f; }},
      {"call Logic Probe SetRatio 3", [](const Probe& p) { return p.lastFloat == 3.0f; }},
      {"call Logic Probe SetName \"two words\"", [](const Probe& p) { return p.lastString == "two words"; }},
      {"call Logic Probe SetName 12", [](const Probe& p) { return p.lastString == "12"; }},
      {"call * Probe Poke", [](const Probe& p) { return p.pokes == 1; }},
  };
  // All cases share one engine and one Probe. The last case can expect exactly one poke because
  // none of those before it calls Poke.
  for (const CallCase& c : cases) {
    RunResult result = Run(c.line);
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_TRUE(c.reached(probe())) << c.line;
  }
}

TEST_F(AutomationTest, CallStarFindsOnlyALiveComponent) {
  // The only Probe is switched off: the star form must not pick it, the path form still reaches it.
  ASSERT_TRUE(Run("frames 1").ok());
  // The frame run above has started the scene; before that there is no Probe to find and probe()
  // would throw.
  probe().SetEnabled(false);
  RunResult result = Run("call * Probe Poke");
  EXPECT_EQ(result.exitCode, headless::kExitError);
  EXPECT_TRUE(Contains(result.message, "no live Probe")) << result.message;
  EXPECT_EQ(probe().pokes, 0);
}

// Goes the whole way from the tap through the button's onClick to the Probe. Two taps must give
// two pokes, so neither may be lost or counted twice.
TEST_F(AutomationTest, TapRunsTheButtonsBinding) {
  RunResult result = Run("frames 1\ntap Canvas/PlayBtn\ntap Canvas/PlayBtn\n");
  ASSERT_TRUE(result.ok()) << result.message;
  EXPECT_EQ(probe().pokes, 2);
}

TEST_F(AutomationTest, ABlockedTapIsAnErrorThatSaysWhy) {
  const std::pair<std::string, std::string> cases[] = {
      {"Canvas/CoveredBtn", "'Canvas/Cover' is on top"},
      {"Canvas/LockedBtn", "'Canvas/LockedBtn' is not interactable"},
      {"Canvas/Panel/InnerBtn", "'Canvas/Panel/InnerBtn' is inactive"},
  };
  // A blocked tap is a run-time error, which freezes the store, so each target gets its own
  // engine. The frame before the tap loads the scene, which is why the Probe can be used below
  // without a null check.
  for (const auto& [target, why] : cases) {
    Engine fresh;
    AddTestScenes(fresh);
    Automation automation(fresh, out, AutomationOptions{"Test"});
    RunResult result = automation.RunScript("frames 1\ntap " + target + "\n", "t.hunt");
    EXPECT_EQ(result.exitCode, headless::kExitError) << target;
    EXPECT_TRUE(
        Contains(result.message, "t.hunt:2: tap " + target + ": the tap did not reach '" + target + "': " + why))
        << result.message;
    EXPECT_EQ(fresh.FindObjectOfType<Probe>()->pokes, 0) << target;
  }
}

// ---------------------------------------------------------------------------------------------------
// Time and scenes
// ---------------------------------------------------------------------------------------------------
TEST_F(AutomationTest, FramesSecondsAndStepAdvanceTime) {
  // The default step is a sixtieth of a second, so 30 frames make 0.5 s. The next script adds 1.5
  // s, or 90 frames, for 120 frames and 2.0 s in all.
  ASSERT_TRUE(Run("frames 30").ok());
  EXPECT_EQ(engine.time().frameCount, 30);
  EXPECT_NEAR(engine.time().unscaledTime, 0.5, 1e-9);

  ASSERT_TRUE(Run("seconds 1.5").ok());
  EXPECT_EQ(engine.time().frameCount, 120);
  EXPECT_NEAR(engine.time().time, 2.0, 1e-9);

  // Held in a variable so that its step can be read afterwards. At 0.05 s a frame, 4 frames add
  // 0.2 s and half a second adds 10 frames: 120 + 14 = 134 frames and 2.0 + 0.7 = 2.7 s.
  Automation stepped(engine, out, AutomationOptions{"Test"});
  ASSERT_TRUE(stepped.RunScript("step 0.05\nframes 4\nseconds 0.5").ok());
  EXPECT_EQ(engine.time().frameCount, 134);
  EXPECT_NEAR(engine.time().unscaledTime, 2.7, 1e-9);
  EXPECT_DOUBLE_EQ(stepped.step(), 0.05);

  // A paused game: real time runs on, game time does not.
  ASSERT_TRUE(Run("call * Probe Pause\nseconds 1\ntimescale expect 0").ok());
  EXPECT_NEAR(engine.time().unscaledTime, 3.7, 1e-9);
  EXPECT_NEAR(engine.time().time, 2.7, 1e-9);
}

TEST_F(AutomationTest, TheFirstSceneStartsAfterTheSetupCommands) {
  // None of the commands before `frames 1` may start the scene. If `store set` did, Awake would
  // run too early or miss the value, and coinsAtAwake would not be 77.
  RunResult result =
      Run("store set int Coins 77\nclock set \"2026-12-24 09:30\"\ndevice memory 1024\n"
          "network carrier\nscreen 1920 1080\nseed 9\nframes 1\n");
  ASSERT_TRUE(result.ok()) << result.message;
  EXPECT_EQ(engine.activeSceneName(), "Test");
  EXPECT_EQ(probe().coinsAtAwake, 77) << "the scene must be built after the store was set up";
  EXPECT_EQ(engine.clock().Now().ToString(), "2026-12-24 09:30:00");
  EXPECT_EQ(engine.device().systemMemorySize, 1024);
  EXPECT_EQ(engine.application().internetReachability, NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(engine.device().screen.width, 1920);
  EXPECT_EQ(engine.device().screen.height, 1080);
}

// `scene load` as the first command replaces the start scene, so Test is not built at all in the
// first script. In the second, Test is still active right after `scene queue`, and Other takes
// over once a frame has run.
TEST_F(AutomationTest, SceneLoadIsAtOnceAndSceneQueueAtTheEndOfTheNextFrame) {
  ASSERT_TRUE(Run("scene load Other\nscene expect Other").ok());
  EXPECT_FALSE(engine.log().Contains("Scene loaded: Test")) << "the first scene must not have been built";

  RunResult result =
      Run("scene load Test\nscene queue Other\n"
          "scene expect Test\nframes 1\nscene expect Other\n");
  EXPECT_TRUE(result.ok()) << result.message;
}

// ---------------------------------------------------------------------------------------------------
// Output: print and dumps
// ---------------------------------------------------------------------------------------------------
TEST_F(AutomationTest, PrintCommandsWriteToTheOutput) {
  // Words without quotes are joined by one blank, however many stood between them, while a quoted
  // text keeps its own. A bare `print` writes an empty line, and a key that is not in the store
  // prints as missing instead of stopping the script.
  RunResult result =
      Run("print hello   world\nprint \"two  blanks\"\nprint\nstore set int Coins 5\nstore print Coins\n"
          "store print Nope\ntext print Canvas/PlayBtn\nactive print Canvas/Panel\nfill print Canvas/Bar\n"
          "scene print\ntimescale print\n");
  ASSERT_TRUE(result.ok()) << result.message;
  EXPECT_EQ(out.str(),
            "hello world\ntwo  blanks\n\nCoins: int 5\nNope: missing\nCanvas/PlayBtn: \"PLAY\"\n"
            "Canvas/Panel active: false\nCanvas/Bar fill: 0.25\nscene: Test\ntimescale: 1\n");
}

TEST_F(AutomationTest, EchoShowsEachCommandBeforeItRuns) {
  std::ostringstream echo;
  // The echo has a stream of its own, so `out` holds nothing but what the commands print. It drops
  // the blanks before a command but keeps the comment after it.
  Automation automation(engine, out, AutomationOptions{"Test", 1.0 / 60.0, &echo});
  ASSERT_TRUE(automation.RunScript("  print a   # note\nprint b").ok());
  EXPECT_EQ(echo.str(), "> print a   # note\n> print b\n");
}

// Looks at direct children, not deeper ones, and returns null when there is no match or no
// `children` member. The result points into the parsed dump, which must stay alive while it is
// used.
const platform::JsonValue* Child(const platform::JsonValue& object, const std::string& name) {
  if (const platform::JsonValue* children = object.Find("children"))
    for (const platform::JsonValue& child : children->AsArray())
      if (child.Find("name")->AsString() == name) return &child;
  return nullptr;
}

TEST_F(AutomationTest, SceneDumpIsJsonWithTheTreeLabelsAndFills) {
  ASSERT_TRUE(Run("frames 1\ndump scene").ok());
  platform::JsonValue dump = ParseOut();
  EXPECT_EQ(dump.Find("scene")->AsString(), "Test");
  EXPECT_EQ(dump.Find("frame")->AsNumber(), 1);
  const auto& roots = dump.Find("objects")->AsArray();
  // An ASSERT, because the lines below index into the array; a wrong count has to end the test
  // here.
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0].Find("name")->AsString(), "Logic");
  EXPECT_EQ(roots[0].Find("components")->AsArray()[0].AsString(), "Probe");
  const platform::JsonValue& canvas = roots[1];
  EXPECT_EQ(canvas.Find("tag")->AsString(), "Untagged");

  const platform::JsonValue* title = Child(canvas, "Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Find("text")->AsString(), kTitle) << "quotes, backslashes, newlines and UTF-8 must survive";
  EXPECT_EQ(title->Find("path")->AsString(), "Canvas/Title");

  const platform::JsonValue* play = Child(canvas, "PlayBtn");
  ASSERT_NE(play, nullptr);
  std::vector<std::string> components;
  for (const auto& c : play->Find("components")->AsArray()) components.push_back(c.AsString());
  EXPECT_EQ(components, (std::vector<std::string>{"RectTransform", "Image", "Button"}));
  EXPECT_TRUE(play->Find("interactable")->AsBool());
  EXPECT_EQ(Child(*play, "Label")->Find("text")->AsString(), "PLAY");

  EXPECT_EQ(Child(canvas, "Bar")->Find("fill")->AsNumber(), 0.25);
  EXPECT_FALSE(Child(canvas, "LockedBtn")->Find("interactable")->AsBool());
  const platform::JsonValue* panel = Child(canvas, "Panel");
  EXPECT_FALSE(panel->Find("activeSelf")->AsBool());
  const platform::JsonValue* inner = Child(*panel, "InnerBtn");
  EXPECT_TRUE(inner->Find("activeSelf")->AsBool());
  // Panel is off and InnerBtn is not, so the two flags must differ. A dump that wrote the same
  // state for both would fail one of these checks.
  EXPECT_FALSE(inner->Find("activeInHierarchy")->AsBool());
  EXPECT_TRUE(dump.Find("surviving")->AsArray().empty());
}

TEST_F(AutomationTest, StoreDumpListsEveryKeyWithTypeAndValue) {
  std::filesystem::path file = FreshTempDir("store_dump") / "store.json";
  // Dumps the same store twice, to the output and to a file. The path is quoted so that blanks in
  // the temporary directory's name do not split it into several arguments.
  ASSERT_TRUE(Run("store set string Quote \"say \\\"hi\\\"\\t\\\\\"\nstore set int Coins -5\n"
                  "store set float Volume 0.1\ndump store\ndump store \"" +
                  file.string() + "\"")
                  .ok());
  platform::JsonValue dump = ParseOut();
  EXPECT_FALSE(dump.Find("frozen")->AsBool());
  const auto& keys = dump.Find("keys")->AsArray();
  ASSERT_EQ(keys.size(), 3u);
  // Keys come sorted by name, not in the order they were set: Quote was written first but follows
  // Coins.
  EXPECT_EQ(keys[0].Find("key")->AsString(), "Coins");
  EXPECT_EQ(keys[0].Find("type")->AsString(), "int");
  EXPECT_EQ(keys[0].Find("value")->AsNumber(), -5);
  EXPECT_EQ(keys[1].Find("key")->AsString(), "Quote");
  EXPECT_EQ(keys[1].Find("value")->AsString(), "say \"hi\"\t\\");
  EXPECT_EQ(keys[2].Find("type")->AsString(), "float");
  // The dump is read back as a double, and 0.1 as a double is not equal to 0.1f. The cast returns
  // it to the precision in which the store was given the value.
  EXPECT_EQ(static_cast<float>(keys[2].Find("value")->AsNumber()), 0.1f);

  std::ifstream written(file);
  std::stringstream text;
  text << written.rdbuf();
  platform::JsonValue fromFile;
  std::string error;
  ASSERT_TRUE(platform::ParseJson(text.str(), fromFile, error)) << error;
  EXPECT_EQ(fromFile.Find("keys")->AsArray().size(), 3u);

  // The path runs through store.json, an ordinary file, as if it were a directory, so opening it
  // fails whatever rights the test has.
  RunResult unwritable = Run("dump store \"" + (file / "no" / "such" / "dir.json").string() + "\"");
  EXPECT_EQ(unwritable.exitCode, headless::kExitError);
  EXPECT_TRUE(Contains(unwritable.message, "cannot write")) << unwritable.message;
}

// ---------------------------------------------------------------------------------------------------
// The store on disk
// ---------------------------------------------------------------------------------------------------
TEST(AutomationStoreTest, StoreCommandsRoundTripThroughTheDatabase) {
  std::filesystem::path dir = FreshTempDir("sqlite_round_trip");
  EngineOptions options;
  options.appFolder = dir;
  // Puts the store in a database below appFolder, so that a second engine with the same options
  // can read what the first one wrote.
  options.memoryStore = false;
  std::ostringstream out;
  {
    // The inner block destroys this engine before the second one opens the same folder, so the
    // values checked below must have come from disk.
    Engine engine(options);
    AddTestScenes(engine);
    Automation automation(engine, out, AutomationOptions{"Test"});
    // Picks values that are easily damaged on the way: the largest 32-bit int, a negative number,
    // quotes with a backslash and UTF-8, and an empty string, which has to come back as a string
    // and not as missing.
    RunResult result = automation.RunScript(
        "store set int Coins 2147483647\nstore set int Debt -12\nstore set float Volume 0.3\n"
        "store set string Name \"Old \\\"Moss\\\" \\\\ caf\xc3\xa9\"\nstore set string Empty \"\"\n");
    ASSERT_TRUE(result.ok()) << result.message;
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs" / "prefs.db"));

  Engine reopened(options);
  AddTestScenes(reopened);
  Automation automation(reopened, out, AutomationOptions{"Test"});
  RunResult result = automation.RunScript(
      "store expect int Coins 2147483647\nstore expect int Debt -12\nstore expect float Volume 0.3\n"
      "store expect string Name \"Old \\\"Moss\\\" \\\\ caf\xc3\xa9\"\nstore expect string Empty \"\"\n"
      "store expect missing Gun1\n");
  EXPECT_TRUE(result.ok()) << result.message;

  // The digits are the same but Coins was stored as an int, so the expectation must fail on the
  // type.
  RunResult mismatch = automation.RunScript("store expect string Coins 2147483647");
  EXPECT_EQ(mismatch.exitCode, headless::kExitFailed);
  EXPECT_TRUE(Contains(mismatch.message, "actual:   int 2147483647")) << mismatch.message;
}

TEST(AutomationStoreTest, WritesBeforeARunTimeErrorStayOnDiskAndNothingAfterIt) {
  std::filesystem::path dir = FreshTempDir("sqlite_error");
  EngineOptions options;
  options.appFolder = dir;
  options.memoryStore = false;
  std::ostringstream out;
  {
    Engine engine(options);
    AddTestScenes(engine);
    Automation automation(engine, out, AutomationOptions{"Test"});
    // The fourth line fails, as no object is called Nowhere. The two sets and the delete before it
    // have to reach the disk, and the line after it must not run.
    RunResult result = automation.RunScript(
        "store set int Old 1\nstore set int Coins 5\nstore delete Old\ntext print Nowhere\nstore set int Late 2\n");
    ASSERT_EQ(result.exitCode, headless::kExitError) << result.message;
    // The store is frozen by now, so this write has to be dropped; the reopened store is checked
    // for its absence.
    engine.store().SetInt("AtExit", 3);  // what objects save while the engine shuts down
  }
  Engine reopened(options);
  AddTestScenes(reopened);
  Automation automation(reopened, out, AutomationOptions{"Test"});
  RunResult result = automation.RunScript(
      "store expect int Coins 5\nstore expect missing Old\nstore expect missing Late\nstore expect missing AtExit\n");
  EXPECT_TRUE(result.ok()) << result.message;
}

TEST(AutomationStoreTest, TheStoreDumpShowsWritesThatWaitForTheDisk) {
  // Declared before the engine, which picks it by name through storeVfs. Locals are destroyed in
  // reverse order, so it also outlives the engine that uses it.
  test_support::FaultVfs vfs;
  EngineOptions options;
  options.appFolder = FreshTempDir("store_pending");
  options.memoryStore = false;
  options.storeVfs = test_support::FaultVfs::kName;
  Engine engine(options);
  AddTestScenes(engine);
  std::ostringstream out;
  Automation automation(engine, out, AutomationOptions{"Test"});
  ASSERT_TRUE(automation.RunScript("store set int Saved 1\n").ok());
  // Saved is on disk by now. From here on the database's writes fail as if the disk were full, yet
  // the next script must still succeed: Coins is kept in memory and marked as pending in the dump.
  vfs.FailWritesAfter(0, SQLITE_FULL);
  ASSERT_TRUE(automation.RunScript("store set int Coins 1599\ndump store\n").ok());
  platform::JsonValue dump;
  std::string error;
  ASSERT_TRUE(platform::ParseJson(out.str(), dump, error)) << error << "\n" << out.str();
  ASSERT_NE(dump.Find("unsaved"), nullptr) << out.str();
  EXPECT_TRUE(Contains(dump.Find("unsaved")->AsString(), "full")) << out.str();
  const auto& keys = dump.Find("keys")->AsArray();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].Find("key")->AsString(), "Coins");
  ASSERT_NE(keys[0].Find("pending"), nullptr);
  EXPECT_TRUE(keys[0].Find("pending")->AsBool());
  EXPECT_EQ(keys[1].Find("pending"), nullptr) << "a key on disk is not pending";
  // Lets writes succeed again before the engine is destroyed at the end of the test.
  vfs.Heal();
}

}  // namespace
