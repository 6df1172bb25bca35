#pragma once
// The engine: owns the scenes and every engine service, and runs the frame (see Frame()).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/services/Application.h"
#include "engine/services/Device.h"
#include "engine/services/Input.h"
#include "engine/store/SavedData.h"

namespace engine {

class PhysicsWorld;
class EventSystem;
class AudioSystem;

/// How an engine is set up: the store back-end, the seed, the app folder.
struct EngineOptions {
  /// Where prefs/, files/, analytics/ and logs/ live; empty: no folder (tests with a memory store).
  std::filesystem::path appFolder;
  /// Use an in-memory store instead of the SQLite database under appFolder/prefs.
  bool memoryStore = true;
  std::uint64_t seed = 1;
  /// Write log lines to standard error.
  bool logToStderr = false;
  /// The SQLite VFS the store's files go through; empty: the system's (tests inject faults with theirs).
  std::string storeVfs;
};

/// One scene of the build list: its name and the builder that creates its objects.
struct SceneEntry {
  std::string name;
  std::function<void(Scene&)> build;
};

class Engine : public RoutineHost {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Services.
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Log& log() { return log_; }
  SavedData& store() { return *store_; }
  /// Replaces the store (tests that share one store across engines).
  void SetStore(std::unique_ptr<SavedData> store) { store_ = std::move(store); }
  Random& random() { return random_; }
  LocalClock& clock() { return clock_; }
  MainThreadQueue& mainThread() { return mainThread_; }
  Application& application() { return application_; }
  Device& device() { return device_; }
  Input& input() { return input_; }
  PhysicsWorld& physics() { return *physics_; }
  EventSystem& eventSystem() { return *eventSystem_; }
  AudioSystem& audio() { return *audio_; }

  // The frame.
  /// Runs one frame with the given real time step, in the order written in Engine.cpp.
  void Frame(double realDeltaSeconds);
  /// Runs frames of a fixed step (1/60 s by default).
  void RunFrames(int count, double step = 1.0 / 60.0);
  /// Runs fixed-step frames until the given real time has passed.
  void RunSeconds(double seconds, double step = 1.0 / 60.0);
  /// A hook the desktop build sets to draw the frame (step 8).
  std::function<void()> renderHook;

  // Scenes.
  void AddScene(SceneEntry entry);
  const std::vector<SceneEntry>& buildList() const { return buildList_; }
  int SceneIndex(std::string_view name) const;
  /// Queues a scene load, done at the end of the frame. An unknown name logs an error and changes nothing.
  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  /// Loads at once, outside the frame (start-up, tests).
  bool LoadSceneNow(std::string_view name);
  /// Starts an asynchronous load; null (with an error line) for an unknown name.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  Scene& activeScene() { return *activeScene_; }
  const std::string& activeSceneName() const { return activeScene_->name(); }
  /// The scene of objects that survive scene loads.
  Scene& persistentScene() { return *persistentScene_; }
  void DontDestroyOnLoad(GameObject& object);
  /// Seconds an asynchronous load takes to reach 0.9 (real time).
  double asyncLoadSeconds = 0.5;

  // Objects.
  /// Creates a copy of a template, as a root of the active scene or a child of `parent`.
  GameObject& Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
  GameObject& Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, GameObject* parent = nullptr);
  /// Destroys at the end of the frame, or once `delaySeconds` of game time have passed.
  void Destroy(GameObject& object, double delaySeconds = 0);
  void Destroy(Component& component, double delaySeconds = 0);
  /// Runs `build` with lifecycle calls held back, then awakes and enables what it created, in order.
  /// Scene builders and templates use it so that fields are set before Awake runs.
  void Construct(const std::function<void()>& build);

  // Finding objects, in the active scene and the surviving objects.
  GameObject* Find(std::string_view path);  // active objects only, "Root/Child"
  GameObject* FindIncludingInactive(std::string_view path);
  GameObject* FindWithTag(std::string_view tag);
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    ForEachObject([&](GameObject& o) {
      if (!found && (includeInactive || o.activeInHierarchy()) && !o.destroying()) found = o.GetComponent<T>();
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    ForEachObject([&](GameObject& o) {
      if ((includeInactive || o.activeInHierarchy()) && !o.destroying())
        for (T* t : o.GetComponents<T>()) found.push_back(t);
    });
    return found;
  }
  /// Visits every object of the active scene and the surviving objects, depth first.
  void ForEachObject(const std::function<void(GameObject&)>& visit);

  // Operations by name.
  /// Calls the named operation of the component's class with the argument converted to its kind.
  /// Logs an error and returns false when there is no such operation or the argument does not fit.
  bool CallOperation(Component& component, std::string_view name, const OpArg& arg = {});

  // Application events.
  void SetApplicationFocus(bool focused);
  void SetApplicationPause(bool paused);

  // Routines and delayed calls (used through Component).
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutines(const Component& owner);
  std::size_t RunningRoutineCount() const;
  void AddDelayedCall(Component& target, std::string_view operation, double delay, OpArg arg);
  void CancelDelayedCalls(const Component& target, std::string_view operation);
  bool HasDelayedCall(const Component& target, std::string_view operation) const;

  // Used by GameObject and Component.
  void OnStructureChanged() { structureDirty_ = true; }
  bool constructing() const { return constructionDepth_ > 0; }
  bool inEndOfFramePhase() const override { return inEndPhase_; }
  const Time& routineTime() const override { return time_; }
  /// True while a scene's objects are being torn down (a scene load or shutdown).
  bool unloadingScene() const { return unloading_; }
  void QueueAwake(Component& component) { pendingAwake_.emplace_back(component); }
  void RunAwake(Component& component);
  void RunEnable(Component& component);
  void RunDisable(Component& component);

 private:
  struct RunningRoutine {
    RoutineId id;
    Ref<Component> owner;
    const Component* ownerKey;  // identifies the owner even after it is gone
    Routine::Handle handle;
    bool finished = false;
  };
  struct DelayedCall {
    Ref<Component> target;
    std::string operation;
    double due;
    OpArg arg;
  };
  struct PendingDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double due;
  };
  struct PendingLoad {
    int buildIndex;
    std::shared_ptr<AsyncOperation> operation;  // null for a plain load
    double startedAt = 0;
  };

  void RebuildComponentList();
  void RunRoutines(RoutinePhase phase);
  void CompactRoutines();
  void RunDelayedCalls();
  void RunDestroys(bool all);
  void DestroyNow(GameObject& object);
  void DestroyNow(Component& component);
  void UpdateSceneLoads();
  void ReplaceScene(int buildIndex);
  void UnloadObjects(Scene& scene);

  EngineOptions options_;
  Time time_;
  Log log_;
  std::unique_ptr<SavedData> store_;
  Random random_;
  LocalClock clock_;
  MainThreadQueue mainThread_;
  Application application_;
  Device device_;
  Input input_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<EventSystem> eventSystem_;
  std::unique_ptr<AudioSystem> audio_;

  std::vector<SceneEntry> buildList_;
  std::unique_ptr<Scene> activeScene_;
  std::unique_ptr<Scene> persistentScene_;
  std::vector<PendingLoad> pendingLoads_;

  bool structureDirty_ = true;
  std::vector<Ref<Component>> components_;  // snapshot walked by the frame's passes
  int constructionDepth_ = 0;
  std::vector<Ref<Component>> pendingAwake_;

  RoutineId nextRoutineId_ = 1;
  std::vector<RunningRoutine> routines_;
  std::vector<DelayedCall> delayedCalls_;
  std::vector<PendingDestroy> destroys_;
  double fixedAccumulator_ = 0;
  bool inEndPhase_ = false;
  bool inFrame_ = false;
  bool unloading_ = false;
};

}  // namespace engine
