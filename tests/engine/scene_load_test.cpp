// Scene loading: the build list, loads at the end of the frame, what the old scene's objects hear,
// the objects that survive, unknown names and asynchronous loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"

using namespace engine;

namespace {

/// Notes its lifecycle as "name.Message"; counts its updates.
class Probe : public Component {
  HG_COMPONENT(Probe)

  std::vector<std::string>* journal = nullptr;
  // Set by whoever adds the probe, after AddComponent has returned, as is journal. The expected
  // "Menu.Awake" entries therefore rely on Awake of a scene's probe running after the scene's
  // build function has filled both in.
  std::string name;
  int updates = 0;
  int pings = 0;
  std::function<void(Probe&)> onUpdate;
  /// Where LateUpdate writes the active scene's name (a load waits for the end of the frame).
  std::string* sceneInLateUpdate = nullptr;

  void Ping() {
    ++pings;
    Note("Ping");
  }
  void Awake() override { Note("Awake"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Update() override {
    ++updates;
    // The hook is moved out before it is called, so it fires in one update and then stays empty
    // until a test sets it again. A load requested from it is thus requested once.
    if (onUpdate) std::exchange(onUpdate, {})(*this);
  }
  void LateUpdate() override {
    if (sceneInLateUpdate) *sceneInLateUpdate = engine().activeSceneName();
  }

 private:
  void Note(const char* what) {
    // A probe without a journal stays silent, so a test can leave it null and look at the counters
    // alone.
    if (journal) journal->push_back(name + "." + what);
  }
};

// Makes Ping callable by its name, which is what Invoke("Ping", 0.5) depends on.
const OpTable& Probe::StaticOperations() {
  static const OpTable table = MakeOps<Probe>({{"Ping", &Probe::Ping}});
  return table;
}

/// Counts the frames it runs in.
Routine CountFrames(int* ticks) {
  // The count goes up before the first wait, so starting the routine already gives 1 and ten
  // frames later it is 11. The loop has no exit of its own; it ends when its owner goes, and the
  // int behind ticks must live until then.
  for (;;) {
    ++*ticks;
    co_await NextFrame{};
  }
}

class SceneLoadTest : public ::testing::Test {
 protected:
  SceneLoadTest() {
    engine.log().SetRecording(true);
    for (const char* name : {"Launch", "Menu", "GamePlay"}) {
      // The build function is kept and run at later loads. Capturing name by value is enough
      // because it points to a string literal, which outlives the loop.
      engine.AddScene({name, [this, name](Scene& scene) {
                         ++builds[name];
                         Probe& p = scene.CreateObject(std::string(name) + "Root").AddComponent<Probe>();
                         p.journal = &journal;
                         p.name = name;
                       }});
    }
    // Every test starts in Launch with builds["Launch"] at 1 and an empty journal, so what is
    // recorded later comes from the test's own steps.
    engine.LoadSceneNow("Launch");
    journal.clear();
  }

  // Follows the active scene: after a load of Menu it looks for "MenuRoot". Call it again after a
  // load, since the earlier pointer belongs to a destroyed object.
  Probe* RootProbe() {
    GameObject* root = engine.Find(engine.activeSceneName() + "Root");
    return root ? root->GetComponent<Probe>() : nullptr;
  }

  // Declared before the engine: its objects write to them while it shuts down.
  std::vector<std::string> journal;
  std::map<std::string, int> builds;
  Engine engine;
};

TEST_F(SceneLoadTest, TheBuildListKnowsItsScenesByNameAndIndex) {
  ASSERT_EQ(engine.buildList().size(), 3u);
  EXPECT_EQ(engine.buildList()[2].name, "GamePlay");
  EXPECT_EQ(engine.SceneIndex("Menu"), 1);
  // Names match by exact case, and -1 means the scene is not in the list.
  EXPECT_EQ(engine.SceneIndex("menu"), -1);
  EXPECT_EQ(engine.activeSceneName(), "Launch");
  EXPECT_EQ(engine.activeScene().buildIndex(), 0);
}

struct LoadCase {
  const char* name;
  std::function<void(Engine&)> load;
};

TEST_F(SceneLoadTest, ALoadAskedDuringAFrameHappensAtItsEnd) {
  const LoadCase cases[] = {
      {"by name", [](Engine& e) { e.LoadScene("Menu"); }},
      {"by index", [](Engine& e) { e.LoadScene(1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case left Menu active, so Launch is loaded again at once. The frame after it
    // lets the new root settle before the journal is cleared.
    engine.LoadSceneNow("Launch");
    engine.RunFrames(1);
    journal.clear();
    Probe* old = RootProbe();
    ASSERT_NE(old, nullptr);
    // The raw pointer dangles once the load has happened; the Ref turns false instead, so it can
    // still be asked.
    Ref<Probe> oldRef(old);
    std::string sceneInLateUpdate;
    old->sceneInLateUpdate = &sceneInLateUpdate;
    old->onUpdate = [&](Probe&) { c.load(engine); };
    engine.RunFrames(1);
    EXPECT_EQ(sceneInLateUpdate, "Launch");  // still the old scene for the rest of the frame
    EXPECT_EQ(engine.activeSceneName(), "Menu");
    EXPECT_EQ(engine.activeScene().buildIndex(), 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Launch.OnDisable", "Launch.OnDestroy", "Menu.Awake"}));
    EXPECT_FALSE(oldRef) << "the old scene's objects are gone";
    EXPECT_EQ(engine.Find("LaunchRoot"), nullptr);
    ASSERT_NE(RootProbe(), nullptr);
    engine.RunFrames(1);
    EXPECT_EQ(RootProbe()->updates, 1) << "the new scene's objects run from the next frame";
  }
}

TEST_F(SceneLoadTest, TheLastLoadAskedInAFrameWins) {
  engine.LoadScene("Menu");
  engine.LoadScene("GamePlay");
  engine.RunFrames(1);
  EXPECT_EQ(engine.activeSceneName(), "GamePlay");
  // The replaced request never reached the build function. Reading a missing key of the map adds
  // it with 0.
  EXPECT_EQ(builds["Menu"], 0);
}

TEST_F(SceneLoadTest, ObjectsMarkedToSurviveAreKeptAndKeepRunning) {
  GameObject& keeper = engine.activeScene().CreateObject("Keeper");
  Probe& probe = keeper.AddComponent<Probe>();
  probe.journal = &journal;
  probe.name = "keeper";
  engine.activeScene().CreateObject("Child", &keeper);
  engine.DontDestroyOnLoad(engine.activeScene().CreateObject("Other"));
  engine.DontDestroyOnLoad(*keeper.FindChild("Child"));  // a child takes its whole tree along
  Ref<Probe> ref(probe);
  engine.RunFrames(2);
  journal.clear();

  engine.LoadScene("Menu");
  engine.RunFrames(1);
  engine.LoadScene("GamePlay");
  engine.RunFrames(2);
  ASSERT_TRUE(ref);
  // Two frames before the loads, one for Menu and two for GamePlay make 5, so the frames that load
  // a scene count as well.
  EXPECT_EQ(ref->updates, 5);
  EXPECT_EQ(&ref->gameObject().scene(), &engine.persistentScene());
  EXPECT_NE(engine.Find("Keeper/Child"), nullptr);
  EXPECT_NE(engine.Find("Other"), nullptr);
  // Neither load disabled, destroyed or woke the survivor again.
  for (const auto& line : journal) EXPECT_EQ(line.find("keeper."), std::string::npos) << line;
}

TEST_F(SceneLoadTest, ASurvivorsRoutinesDelayedCallsAndDelayedDestroyGoOnAcrossALoad) {
  GameObject& keeper = engine.activeScene().CreateObject("Keeper");
  Probe& probe = keeper.AddComponent<Probe>();
  Ref<GameObject> keeperRef(keeper);
  engine.DontDestroyOnLoad(keeper);
  int ticks = 0;
  probe.StartCoroutine(CountFrames(&ticks));
  probe.Invoke("Ping", 0.5);
  engine.Destroy(keeper, 1.0);

  engine.LoadScene("Menu");
  engine.RunFrames(10);
  EXPECT_EQ(ticks, 11);
  EXPECT_TRUE(keeperRef) << "its delayed destroy ran early";
  // Ten frames at 60 a second are about 0.17 s, so this reaches about 0.67 s: past the Ping at 0.5
  // s but before the destroy at 1 s, while probe can still be read. The next second passes the
  // destroy.
  engine.RunSeconds(0.5);
  EXPECT_EQ(probe.pings, 1);
  engine.RunSeconds(1);
  EXPECT_FALSE(keeperRef);
}

TEST_F(SceneLoadTest, TheOldScenesRoutinesAndDelayedCallsEndWithIt) {
  int ticks = 0;
  RootProbe()->StartCoroutine(CountFrames(&ticks));
  RootProbe()->Invoke("Ping", 0.5);
  engine.LoadScene("Menu");
  engine.RunSeconds(1);
  EXPECT_EQ(ticks, 2);  // the start and the loading frame
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Launch.Ping"), 0);
}

TEST_F(SceneLoadTest, ReloadingTheActiveSceneBuildsFreshObjects) {
  Ref<Probe> first(RootProbe());
  engine.RunFrames(3);
  engine.LoadScene(engine.activeSceneName());
  engine.RunFrames(1);
  EXPECT_FALSE(first);
  ASSERT_NE(RootProbe(), nullptr);
  // The new root is built at the end of the frame, after the updates, so it has had none yet.
  EXPECT_EQ(RootProbe()->updates, 0);
  EXPECT_EQ(builds["Launch"], 2);
  EXPECT_EQ(journal, (std::vector<std::string>{"Launch.OnDisable", "Launch.OnDestroy", "Launch.Awake"}));
}

TEST_F(SceneLoadTest, AnUnknownSceneWritesAClearErrorAndChangesNothing) {
  const LoadCase cases[] = {
      {"unknown name", [](Engine& e) { e.LoadScene("Shop"); }},
      {"wrong case", [](Engine& e) { e.LoadScene("menu"); }},
      {"negative index", [](Engine& e) { e.LoadScene(-1); }},
      {"index past the end", [](Engine& e) { e.LoadScene(3); }},
      {"async by name", [](Engine& e) { EXPECT_EQ(e.LoadSceneAsync("Shop"), nullptr); }},
      {"async by index", [](Engine& e) { EXPECT_EQ(e.LoadSceneAsync(9), nullptr); }},
      {"at once", [](Engine& e) { EXPECT_FALSE(e.LoadSceneNow("Shop")); }},
  };
  Ref<Probe> root(RootProbe());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine.log().ClearRecorded();
    c.load(engine);
    // Two frames give a load that was queued in spite of the error time to show.
    engine.RunFrames(2);
    auto lines = engine.log().Recorded();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find("couldn't be loaded because it is not in the build list"), std::string::npos)
        << lines[0].text;
    EXPECT_EQ(engine.activeSceneName(), "Launch");
    EXPECT_TRUE(root);
  }
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(builds["Launch"], 1);
}

TEST_F(SceneLoadTest, AnUnknownNameIsNamedInTheError) {
  // No frame is run here: the error is written during the call. An index has no name to show, so 7
  // appears as '#7'.
  engine.LoadScene("Shop");
  engine.LoadScene(7);
  EXPECT_TRUE(engine.log().Contains("Scene 'Shop' couldn't be loaded"));
  EXPECT_TRUE(engine.log().Contains("Scene '#7' couldn't be loaded"));
}

TEST_F(SceneLoadTest, AnAsyncLoadRisesToNineTenthsThenFinishes) {
  engine.asyncLoadSeconds = 0.5;
  auto op = engine.LoadSceneAsync("GamePlay");
  ASSERT_NE(op, nullptr);
  EXPECT_FALSE(op->isDone);
  float last = op->progress;
  int frames = 0;
  // The cap ends the test with a failure if the load never finishes.
  while (!op->isDone && frames < 1000) {
    engine.RunFrames(1);
    ++frames;
    // The finishing frame is left out, since progress jumps to 1 and the scene changes in it.
    if (!op->isDone) {
      EXPECT_GE(op->progress, last);
      EXPECT_LT(op->progress, 0.9f + 1e-6f);
      EXPECT_EQ(engine.activeSceneName(), "Launch");
      last = op->progress;
    }
  }
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(op->progress, 1.0f);
  EXPECT_GT(last, 0.0f);
  EXPECT_EQ(frames, 30);  // half a second at 60 frames a second
  EXPECT_EQ(engine.activeSceneName(), "GamePlay");
}

TEST_F(SceneLoadTest, AnAsyncLoadHeldFromActivationStaysAtNineTenths) {
  auto op = engine.LoadSceneAsync(1);
  ASSERT_NE(op, nullptr);
  op->allowSceneActivation = false;
  // Three seconds beyond the load time show that the flag holds the load back, not the clock.
  engine.RunSeconds(engine.asyncLoadSeconds + 3);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(engine.activeSceneName(), "Launch");
  // The scene is not built in advance; its build function waits for activation too.
  EXPECT_EQ(builds["Menu"], 0);

  op->allowSceneActivation = true;
  engine.RunFrames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(op->progress, 1.0f);
  EXPECT_EQ(engine.activeSceneName(), "Menu");
}

}  // namespace
