// The object model: lifecycle order, activation cascades, deferred destroy and checked handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Engine.h"

using namespace engine;

namespace {

/// Records every lifecycle message it gets, tagged with its name.
class Recorder : public Component {
 public:
  // Keeps a reference to the journal, not a copy, so the journal must outlive the component,
  // including the messages sent while the engine shuts down.
  Recorder(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) { journal_.push_back(name_ + "." + what); }
  std::vector<std::string>& journal_;
  std::string name_;
};

// One engine with an empty scene loaded, and a journal that the recorders write to. Tests act on
// objects, then compare the journal with the exact list of messages expected.
class LifecycleTest : public ::testing::Test {
 protected:
  LifecycleTest() {
    engine.AddScene({"Empty", [](Scene&) {}});
    engine.LoadSceneNow("Empty");
  }
  // Hands over the lines so far and leaves the journal empty, so each check covers only what
  // happened since the last Take.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }

  std::vector<std::string> journal;  // declared first: the engine's shutdown still writes to it
  Engine engine;
};

TEST_F(LifecycleTest, OrderAcrossTheFirstFrames) {
  GameObject& a = engine.activeScene().CreateObject("A");
  a.AddComponent<Recorder>(journal, "a");
  // No frame has run yet: Awake and OnEnable come from AddComponent itself, while Start waits for
  // the first frame.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  engine.RunFrames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
  engine.RunFrames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ConstructionHoldsAwakeUntilTheTreeIsBuilt) {
  Ref<Recorder> seenInAwake;
  engine.Construct([&] {
    GameObject& root = engine.activeScene().CreateObject("Root");
    root.AddComponent<Recorder>(journal, "root");
    GameObject& child = engine.activeScene().CreateObject("Child", &root);
    child.AddComponent<Recorder>(journal, "child");
    // Checked inside the lambda, where both objects and both recorders already exist but none has
    // been woken.
    EXPECT_TRUE(journal.empty());
  });
  // Each object gets its Awake and OnEnable together before the next object's turn; it is not
  // every Awake first and then every OnEnable.
  EXPECT_EQ(Take(), (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectsAwakeOnFirstActivationAndCascadeParentFirst) {
  GameObject& parent = engine.activeScene().CreateObject("Parent");
  // Switched off before the recorder is added, since adding it to an active object would wake it
  // at once.
  parent.SetActive(false);
  parent.AddComponent<Recorder>(journal, "parent");
  GameObject& child = engine.activeScene().CreateObject("Child", &parent);
  child.AddComponent<Recorder>(journal, "child");
  GameObject& hidden = engine.activeScene().CreateObject("Hidden", &parent);
  // This object's own flag is off, so switching the parent on does not reach it, and no "hidden"
  // line appears in any list below.
  hidden.SetActive(false);
  hidden.AddComponent<Recorder>(journal, "hidden");
  EXPECT_TRUE(Take().empty());
  // The child's own flag was not touched; it is inactive through its parent.
  EXPECT_FALSE(child.activeInHierarchy());

  parent.SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable"}));
  parent.SetActive(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"parent.OnDisable", "child.OnDisable"}));
  parent.SetActive(true);
  // Awake is missing the second time round because it is sent once in a component's life, while
  // OnEnable follows each activation.
  EXPECT_EQ(Take(), (std::vector<std::string>{"parent.OnEnable", "child.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndStartWaitsForEnable) {
  GameObject& a = engine.activeScene().CreateObject("A");
  Recorder& r = a.AddComponent<Recorder>(journal, "a");
  r.SetEnabled(false);
  // Drops the messages from adding and disabling the component, so the next check sees only what
  // the two frames bring.
  Take();
  engine.RunFrames(2);
  EXPECT_TRUE(Take().empty());
  r.SetEnabled(true);
  engine.RunFrames(1);
  // OnEnable comes from SetEnabled. Start had not been sent before the component was disabled, so
  // it comes now, ahead of the first Update.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndHandlesReadEmpty) {
  GameObject& a = engine.activeScene().CreateObject("A");
  Recorder& r = a.AddComponent<Recorder>(journal, "a");
  GameObject& child = engine.activeScene().CreateObject("Child", &a);
  // Handles to the object, its child and its component: destroying the object must empty all
  // three.
  Ref<GameObject> objectRef(a), childRef(child);
  Ref<Recorder> componentRef(r);
  engine.RunFrames(1);
  Take();

  engine.Destroy(a);
  EXPECT_TRUE(objectRef);  // still there for the rest of the frame
  engine.RunFrames(1);
  // The object still gets its Update and LateUpdate in the frame after Destroy; the teardown
  // follows at that frame's end.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(componentRef);
  EXPECT_EQ(componentRef.Get(), nullptr);
  EXPECT_EQ(engine.Find("A"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
  GameObject& a = engine.activeScene().CreateObject("A");
  Ref<GameObject> ref(a);
  engine.Destroy(a, 1.0);
  engine.RunSeconds(0.9);
  EXPECT_TRUE(ref);
  engine.time().timeScale = 0;  // paused: the delay holds
  // These two seconds add nothing to the delay. Game time runs 0.9 and then 0.2, which makes 1.1
  // and passes the 1 second mark.
  engine.RunSeconds(2);
  EXPECT_TRUE(ref);
  engine.time().timeScale = 1;
  engine.RunSeconds(0.2);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsNextFrame) {
  // Adds a recorder from within its first Update. The flag keeps later frames from adding more.
  struct Spawner : Component {
    std::vector<std::string>* journal;
    bool spawned = false;
    void Update() override {
      if (spawned) return;
      spawned = true;
      gameObject().AddComponent<Recorder>(*journal, "late");
    }
  };
  GameObject& a = engine.activeScene().CreateObject("A");
  // The journal pointer is set after Awake has run, which is fine because Update is the first to
  // read it.
  a.AddComponent<Spawner>().journal = &journal;
  engine.RunFrames(1);
  // The new component is woken at once but gets no Start, Update or LateUpdate in the frame that
  // created it.
  EXPECT_EQ(Take(), (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  engine.RunFrames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, FindByPathTagAndType) {
  GameObject& root = engine.activeScene().CreateObject("Canvas");
  GameObject& panel = engine.activeScene().CreateObject("Panel", &root);
  GameObject& button = engine.activeScene().CreateObject("Button", &panel);
  button.SetTag("Usable");
  button.AddComponent<Recorder>(journal, "b");
  EXPECT_EQ(engine.Find("Canvas/Panel/Button"), &button);
  EXPECT_EQ(button.Path(), "Canvas/Panel/Button");
  EXPECT_EQ(engine.FindWithTag("Usable"), &button);
  EXPECT_NE(engine.FindObjectOfType<Recorder>(), nullptr);
  // Only the panel in the middle is switched off, yet the button below it drops out of the
  // ordinary lookups. Those asked to include inactive objects still find it.
  panel.SetActive(false);
  EXPECT_EQ(engine.Find("Canvas/Panel/Button"), nullptr);
  EXPECT_EQ(engine.FindIncludingInactive("Canvas/Panel/Button"), &button);
  EXPECT_EQ(engine.FindWithTag("Usable"), nullptr);
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(engine.FindObjectOfType<Recorder>(true), nullptr);
}

TEST_F(LifecycleTest, WorldTransformsFollowTheParent) {
  GameObject& parent = engine.activeScene().CreateObject("P");
  GameObject& child = engine.activeScene().CreateObject("C", &parent);
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetRotation(Quat::Euler(0, 90, 0));
  parent.transform().SetLocalScale({2, 2, 2});
  child.transform().SetLocalPosition({0, 0, 1});
  // The child's local (0, 0, 1) is scaled by 2 to (0, 0, 2), turned by 90 degrees about y to (2,
  // 0, 0), then moved by 10, giving x = 12.
  Vec3 p = child.transform().position();
  EXPECT_NEAR(p.x, 12, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  Vec3 f = child.transform().forward();
  // Forward turns with the parent but keeps length 1, in spite of the scale of 2.
  EXPECT_NEAR(f.x, 1, 1e-4);
  child.transform().SetPosition({0, 5, 0});
  EXPECT_NEAR(child.transform().position().y, 5, 1e-4);
  // Detaching keeps the place in the world, and the parent's scale moves into the child's own,
  // which goes from 1 to 2.
  child.SetParent(nullptr);
  EXPECT_NEAR(child.transform().position().y, 5, 1e-4);
  EXPECT_NEAR(child.transform().localScale().x, 2, 1e-4);
}

}  // namespace
