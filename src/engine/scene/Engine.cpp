/*
 * Runs the game frame by frame and owns the scenes, the queues and the subsystems that a frame
 * drives. Frame works through a snapshot of components held as weak references, so handlers may
 * create or destroy objects while it runs. Destroys, scene loads and finished routines are only
 * recorded when requested and are carried out at the end of the frame, apart from LoadSceneNow,
 * which acts at once. Objects are built inside Construct, which holds back Awake and OnEnable
 * until the outermost build is complete.
 */
#include "engine/scene/Engine.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/MemorySavedData.h"
#include "engine/store/SqliteSavedData.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {
// Slack for time comparisons, so that rounding in summed deltas does not push a due event into the
// next frame.
constexpr double kTimeEpsilon = 1e-9;
// Caps the catch-up work of one slow frame: at 50 steps a second, 20 steps cover 0.4 seconds of
// game time.
constexpr int kMaxFixedStepsPerFrame = 20;
}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)), random_(options_.seed) {
  // The sink goes in first so that messages from opening the store reach it.
  if (options_.logToStderr) log_.AddSink(StderrSink());
  application_.appFolder = options_.appFolder;
  // Without an app folder there is nowhere to put a file, so saved data stays in memory even if
  // memoryStore was not asked for.
  if (options_.memoryStore || options_.appFolder.empty()) {
    auto memory = std::make_unique<MemorySavedData>();
    memory->SetLog(&log_);
    store_ = std::move(memory);
  } else {
    SqliteStoreOptions storeOptions;
    storeOptions.vfs = options_.storeVfs;
    store_ = SqliteSavedData::Open(options_.appFolder / "prefs", log_, storeOptions);
  }
  physics_ = std::make_unique<PhysicsWorld>(*this);
  eventSystem_ = std::make_unique<EventSystem>(*this);
  audio_ = std::make_unique<AudioSystem>();
  // Build index -1 marks a scene that does not come from the build list. Both scenes exist from
  // the start, so objects can be made before any load.
  activeScene_ = std::make_unique<Scene>(*this, "", -1);
  persistentScene_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
}

// Suspended routines go first, since their frames may hold references to components. The objects
// are then unloaded in the body, while the store, physics and audio members still exist for
// OnDisable and OnDestroy handlers to use.
Engine::~Engine() {
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  UnloadObjects(*activeScene_);
  UnloadObjects(*persistentScene_);
}

// ---------------------------------------------------------------------------------------------------
// The frame. This is the one place that fixes the order of a frame; everything else follows it.
// ---------------------------------------------------------------------------------------------------
void Engine::Frame(double realDeltaSeconds) {
  // While this is set, StartRoutine leaves finished routines in the list, because RunRoutines may
  // be walking it by index.
  inFrame_ = true;
  time_.unscaledDeltaTime = realDeltaSeconds;
  time_.unscaledTime += realDeltaSeconds;
  // The cap applies to the real delta before scaling, so a long stall moves game time by at most
  // kMaximumDeltaTime times the time scale. The unscaled clock takes the stall in full.
  time_.deltaTime = std::min(realDeltaSeconds, Time::kMaximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;
  clock_.Advance(time_.unscaledTime);

  // 1. Actions posted to the main thread by other threads, in order.
  mainThread_.Drain();

  // 2. Input: pointer, drag and key events.
  input_.BeginFrame();
  eventSystem_->Process(input_.pointersThisFrame());

  // 3. Start for components that have not started. The snapshot taken here serves every pass of this
  //    frame: what is created from now on waits for the next frame.
  if (structureDirty_) RebuildComponentList();
  // Each pass resolves the weak references again, because a handler in an earlier pass may have
  // destroyed a component; such entries give null and are skipped.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].Get();
    if (c && !c->started_ && c->IsActiveAndEnabled()) {
      // Marked before the call, so started() is already true inside Start and this frame's later
      // passes include the component.
      c->started_ = true;
      c->Start();
    }
  }

  // 4. Fixed steps at 50 per second of game time (none while the time scale is 0), then triggers.
  fixedAccumulator_ += time_.deltaTime;
  // Game time is saved up and spent in whole steps: with steps of 0.02, a saved 0.05 runs two and
  // leaves 0.01 for the next frame.
  for (int step = 0; fixedAccumulator_ + kTimeEpsilon >= time_.fixedDeltaTime && step < kMaxFixedStepsPerFrame;
       ++step) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].Get();
      if (c && c->started_ && c->IsActiveAndEnabled()) c->FixedUpdate();
    }
    // Physics follows FixedUpdate within each step, so triggers are judged on the positions the
    // handlers just set.
    physics_->Step(time_.fixedDeltaTime);
  }
  // After the step cap was reached, at most one step of backlog is kept; otherwise a slow frame
  // would burden the following ones as well.
  fixedAccumulator_ = std::min(fixedAccumulator_, time_.fixedDeltaTime);

  // 5. Update.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].Get();
    if (c && c->started_ && c->IsActiveAndEnabled()) c->Update();
  }

  // 6. Delayed calls that are due, then routines (game-time, real-time, next-frame and pending-work waits).
  RunDelayedCalls();
  RunRoutines(RoutinePhase::Resume);

  // 7. LateUpdate.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].Get();
    if (c && c->started_ && c->IsActiveAndEnabled()) c->LateUpdate();
  }

  // 8. Render (desktop only).
  if (renderHook) renderHook();
  audio_->Update(time_.deltaTime, time_.unscaledDeltaTime);

  // 9. End-of-frame waits, deferred destroys, then a pending scene load.
  inEndPhase_ = true;
  RunRoutines(RoutinePhase::EndOfFrame);
  inEndPhase_ = false;
  // Destroys come after every pass and the end-of-frame routines, so an object destroyed earlier
  // in the frame stays usable until here.
  RunDestroys(false);
  UpdateSceneLoads();
  // Runs after destroys and loads, so that the routines they stopped are freed in the same frame.
  CompactRoutines();
  // Writes the disk refused are tried again (a few times a second while it keeps refusing).
  store_->Flush();
  inFrame_ = false;
}

void Engine::RunFrames(int count, double step) {
  for (int i = 0; i < count; ++i) Frame(step);
}

void Engine::RunSeconds(double seconds, double step) {
  // Counts real time, not game time. Ten additions of 0.1 come to slightly less than 1, so without
  // the slack RunSeconds(1, 0.1) from zero would run an eleventh frame. The step must be above
  // zero for the loop to end.
  double end = time_.unscaledTime + seconds - kTimeEpsilon;
  while (time_.unscaledTime < end) Frame(step);
}

// Disabled components stay in the list, since each pass tests them itself, while objects that are
// inactive are left out whole. Activating an object therefore has to mark the structure as
// changed.
void Engine::RebuildComponentList() {
  components_.clear();
  ForEachObject([this](GameObject& o) {
    if (!o.activeInHierarchy() || o.destroying()) return;
    for (const auto& c : o.components()) components_.emplace_back(c.get());
  });
  structureDirty_ = false;
}

// Visits parents before their children, the active scene before the persistent one. Sizes are read
// again on each turn, so visit may add objects, but it must not remove any. There is no early
// exit; callers that want one match must ignore later visits.
void Engine::ForEachObject(const std::function<void(GameObject&)>& visit) {
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    visit(o);
    for (std::size_t i = 0; i < o.children().size(); ++i) walk(*o.children()[i]);
  };
  for (Scene* scene : {activeScene_.get(), persistentScene_.get()})
    for (std::size_t i = 0; i < scene->roots().size(); ++i) walk(*scene->roots()[i]);
}

// ---------------------------------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------------------------------
void Engine::RunAwake(Component& c) {
  // awoken_ also decides whether DestroyNow sends OnDestroy, so a component that never woke gets
  // neither message.
  if (c.awoken_ || c.destroying_) return;
  c.awoken_ = true;
  c.Awake();
}

// Conditions are checked here rather than by callers because Awake, which runs just before, may
// have disabled the component or deactivated its object.
void Engine::RunEnable(Component& c) {
  if (c.on_ || !c.enabled_ || c.destroying_ || !c.owner_->activeInHierarchy()) return;
  // Set before the call so that a component disabling itself inside OnEnable still gets its
  // matching OnDisable.
  c.on_ = true;
  c.OnEnable();
}

// Looks at on_ alone: DestroyNow has already set the destroying mark when it calls this, and
// OnDisable must still go out.
void Engine::RunDisable(Component& c) {
  if (!c.on_) return;
  c.on_ = false;
  c.OnDisable();
}

// Calls may nest, as when a build instantiates a prefab. Only the outermost call sends messages,
// so no Awake sees a half-built tree.
void Engine::Construct(const std::function<void()>& build) {
  ++constructionDepth_;
  try {
    build();
  } catch (...) {
    // The depth must drop on failure too, or every later construction would look nested and never
    // send Awake.
    --constructionDepth_;
    throw;
  }
  if (--constructionDepth_ > 0) return;
  // Awake then OnEnable for each component made during construction, in the order they were added.
  while (!pendingAwake_.empty()) {
    std::vector<Ref<Component>> batch;
    // The list is emptied before handlers run, because an Awake that creates objects adds to it.
    // The loop repeats until nothing is left.
    batch.swap(pendingAwake_);
    for (auto& ref : batch) {
      Component* c = ref.Get();
      // Components on inactive objects are dropped here and wake on first activation. One that was
      // built disabled still gets Awake, while RunEnable turns it away.
      if (!c || !c->owner_->activeInHierarchy()) continue;
      RunAwake(*c);
      RunEnable(*c);
    }
  }
}

// Awake and OnEnable have run on active objects by the time this returns. Without a parent the new
// object becomes part of the active scene.
GameObject& Engine::Instantiate(const Prefab& prefab, GameObject* parent) {
  GameObject* created = nullptr;
  Construct([&] { created = &prefab.BuildInto(parent ? parent->scene() : *activeScene_, parent); });
  return *created;
}

GameObject& Engine::Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, GameObject* parent) {
  GameObject* created = nullptr;
  Construct([&] {
    created = &prefab.BuildInto(parent ? parent->scene() : *activeScene_, parent);
    // Placed while still under construction, so Awake and OnEnable already see the final position
    // and rotation.
    created->transform().SetPositionAndRotation(position, rotation);
  });
  return *created;
}

void Engine::Destroy(GameObject& object, double delaySeconds) {
  destroys_.push_back({Ref<GameObject>(object), {}, time_.time + std::max(0.0, delaySeconds)});
}

void Engine::Destroy(Component& component, double delaySeconds) {
  destroys_.push_back({{}, Ref<Component>(component), time_.time + std::max(0.0, delaySeconds)});
}

// Passing all ignores the due times. After eight rounds whatever is left stays queued for the next
// call.
void Engine::RunDestroys(bool all) {
  // Destroys requested by OnDestroy callbacks are handled in the same pass, bounded to avoid loops.
  for (int round = 0; round < 8 && !destroys_.empty(); ++round) {
    std::vector<PendingDestroy> due;
    // Entries to keep move to the front and due ones to the back, both in request order.
    auto keep = std::stable_partition(destroys_.begin(), destroys_.end(), [&](const PendingDestroy& d) {
      return !(all || d.due <= time_.time + kTimeEpsilon);
    });
    due.assign(std::make_move_iterator(keep), std::make_move_iterator(destroys_.end()));
    // Taken out of the queue before any callback runs, since OnDestroy may add to it.
    destroys_.erase(keep, destroys_.end());
    if (due.empty()) break;
    for (auto& d : due) {
      // A target that already went, through a repeated request or along with its parent, gives
      // null and is passed over.
      if (GameObject* o = d.object.Get()) DestroyNow(*o);
      if (Component* c = d.component.Get()) DestroyNow(*c);
    }
  }
}

// Works in three stages: mark the whole subtree, send the callbacks parents first, then free the
// tree by removing it from its owner's list.
void Engine::DestroyNow(GameObject& object) {
  if (object.destroying_) return;
  std::function<void(GameObject&)> mark = [&](GameObject& o) {
    o.destroying_ = true;
    for (auto& c : o.components_) c->destroying_ = true;
    for (auto& child : o.children_) mark(*child);
  };
  // Marking everything first means no component below can be enabled again by a callback, and
  // trigger exits sent during OnDisable skip all components that are about to go.
  mark(object);
  std::function<void(GameObject&)> callbacks = [&](GameObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      RunDisable(c);
      StopRoutines(c);
      if (c.awoken_) c.OnDestroy();
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) callbacks(*o.children_[i]);
  };
  callbacks(object);
  auto& list = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
  if (it != list.end()) {
    // Ownership is moved out so that the list is already consistent when the destructors run at
    // the end of this block.
    std::unique_ptr<GameObject> doomed = std::move(*it);
    list.erase(it);
  }
  structureDirty_ = true;
}

// The same order for a single component: OnDisable, stopped routines, OnDestroy, then removal. Its
// object lives on, and the reference passed in is dead after the block below.
void Engine::DestroyNow(Component& component) {
  if (component.destroying_) return;
  component.destroying_ = true;
  RunDisable(component);
  StopRoutines(component);
  if (component.awoken_) component.OnDestroy();
  auto& list = component.owner_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
  if (it != list.end()) {
    std::unique_ptr<Component> doomed = std::move(*it);
    list.erase(it);
  }
  structureDirty_ = true;
}

// Destroys at once instead of queueing, last root first. The loop ends because each DestroyNow
// takes its root off the list.
void Engine::UnloadObjects(Scene& scene) {
  unloading_ = true;
  while (!scene.roots_.empty()) DestroyNow(*scene.roots_.back());
  unloading_ = false;
}

// ---------------------------------------------------------------------------------------------------
// Scenes
// ---------------------------------------------------------------------------------------------------
void Engine::AddScene(SceneEntry entry) { buildList_.push_back(std::move(entry)); }

// The first entry wins when names repeat, and -1 means not found.
int Engine::SceneIndex(std::string_view name) const {
  for (std::size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i].name == name) return static_cast<int>(i);
  return -1;
}

static std::string UnknownSceneMessage(std::string_view what) {
  return "Scene '" + std::string(what) + "' couldn't be loaded because it is not in the build list";
}

void Engine::LoadScene(std::string_view name) {
  int index = SceneIndex(name);
  if (index < 0) {
    log_.Error(UnknownSceneMessage(name));
    return;
  }
  // Assigning a single entry replaces any earlier request, so the last load asked for in a frame
  // wins. Without an operation it takes place at the end of this frame.
  pendingLoads_.assign(1, PendingLoad{index, nullptr, time_.unscaledTime});
}

void Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    log_.Error(UnknownSceneMessage("#" + std::to_string(buildIndex)));
    return;
  }
  pendingLoads_.assign(1, PendingLoad{buildIndex, nullptr, time_.unscaledTime});
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name) {
  int index = SceneIndex(name);
  if (index < 0) {
    log_.Error(UnknownSceneMessage(name));
    return nullptr;
  }
  return LoadSceneAsync(index);
}

// Returns null for an unknown scene, so callers must test the result before waiting on it.
std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    log_.Error(UnknownSceneMessage("#" + std::to_string(buildIndex)));
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  pendingLoads_.assign(1, PendingLoad{buildIndex, op, time_.unscaledTime});
  return op;
}

bool Engine::LoadSceneNow(std::string_view name) {
  int index = SceneIndex(name);
  if (index < 0) {
    log_.Error(UnknownSceneMessage(name));
    return false;
  }
  // A request queued earlier would otherwise replace this scene at the end of the frame.
  pendingLoads_.clear();
  ReplaceScene(index);
  return true;
}

void Engine::UpdateSceneLoads() {
  if (pendingLoads_.empty()) return;
  // Copied because the queue is cleared before the load is carried out.
  PendingLoad load = pendingLoads_.front();
  if (load.operation) {
    double elapsed = time_.unscaledTime - load.startedAt;
    double share = asyncLoadSeconds > 0 ? elapsed / asyncLoadSeconds : 1.0;
    // Progress is timed, not measured. With asyncLoadSeconds 2, one real second gives 0.45; from
    // two seconds on it stays at 0.9 until allowSceneActivation permits the switch. Real time is
    // used so that a paused game still loads.
    load.operation->progress = static_cast<float>(std::min(0.9, 0.9 * share));
    if (load.operation->progress < 0.9f || !load.operation->allowSceneActivation) return;
  }
  // Cleared before the switch, so a LoadScene called by the new scene's Awake is kept for the next
  // frame.
  pendingLoads_.clear();
  ReplaceScene(load.buildIndex);
  if (load.operation) {
    load.operation->progress = 1.0f;
    load.operation->isDone = true;
  }
}

// Tears down the old scene, discards queued work whose targets went with it, then builds the new
// one. Objects in the persistent scene are untouched.
void Engine::ReplaceScene(int buildIndex) {
  // A scene change is a moment the player expects progress to be kept.
  store_->Flush(true);
  // Only what is due: a delayed destroy of a surviving object keeps its time.
  RunDestroys(false);
  UnloadObjects(*activeScene_);
  std::erase_if(destroys_, [](const PendingDestroy& d) { return !d.object && !d.component; });
  CompactRoutines();
  delayedCalls_.erase(
      std::remove_if(delayedCalls_.begin(), delayedCalls_.end(), [](const DelayedCall& d) { return !d.target; }),
      delayedCalls_.end());
  const SceneEntry& entry = buildList_[buildIndex];
  // The old scene object is replaced only after its contents are gone, because their OnDisable and
  // OnDestroy handlers may still ask for the active scene.
  activeScene_ = std::make_unique<Scene>(*this, entry.name, buildIndex);
  // Building inside Construct lets every Awake find the whole scene in place. Start follows in a
  // later frame pass, once the component list is rebuilt.
  Construct([&] { entry.build(*activeScene_); });
  structureDirty_ = true;
  log_.Info("Scene loaded: " + entry.name);
}

// Scenes own only root objects, so the entire tree containing the object moves, including its
// parents. A second call does nothing.
void Engine::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->parent()) root = root->parent();
  if (&root->scene() == persistentScene_.get()) return;
  auto& from = root->scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == root; });
  if (it == from.end()) return;
  persistentScene_->roots_.push_back(std::move(*it));
  from.erase(it);
  // DestroyNow finds a root's owning list through its scene pointer, so the pointers must follow
  // the move.
  root->SetSceneRecursive(*persistentScene_);
  structureDirty_ = true;
}

// ---------------------------------------------------------------------------------------------------
// Finding objects
// ---------------------------------------------------------------------------------------------------
static GameObject* FindByPath(Scene& active, Scene& persistent, std::string_view path, bool includeInactive) {
  GameObject* found = nullptr;
  // Splits off the first name: "A/B/C" looks for root "A" and then "B/C" below it. Without a slash
  // the whole path is the root's name.
  std::size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (Scene* scene : {&active, &persistent}) {
    for (const auto& root : scene->roots()) {
      if (root->name() != rootName || root->destroying()) continue;
      GameObject* candidate = rest.empty() ? root.get() : root->Find(rest);
      // A root with the right name but no usable match below it does not end the search; later
      // roots of the same name are tried, then the persistent scene.
      if (candidate && (includeInactive || candidate->activeInHierarchy())) return candidate;
    }
  }
  return found;
}

GameObject* Engine::Find(std::string_view path) { return FindByPath(*activeScene_, *persistentScene_, path, false); }

GameObject* Engine::FindIncludingInactive(std::string_view path) {
  return FindByPath(*activeScene_, *persistentScene_, path, true);
}

GameObject* Engine::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& o) {
    // The walk visits everything, so testing found first keeps the first match in scene order.
    if (!found && o.CompareTag(tag) && o.activeInHierarchy() && !o.destroying()) found = &o;
  });
  return found;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> found;
  ForEachObject([&](GameObject& o) {
    if (o.CompareTag(tag) && o.activeInHierarchy() && !o.destroying()) found.push_back(&o);
  });
  return found;
}

// ---------------------------------------------------------------------------------------------------
// Operations by name
// ---------------------------------------------------------------------------------------------------
bool Engine::CallOperation(Component& component, std::string_view name, const OpArg& arg) {
  const OpEntry* entry = component.Operations().Find(name);
  if (!entry) {
    log_.Error("No operation '" + std::string(name) + "' on " + std::string(component.TypeName()));
    return false;
  }
  if (entry->TakesSeveral()) {
    log_.Error("Operation " + std::string(component.TypeName()) + "." + entry->name + " takes " +
               std::to_string(entry->params.size()) + " arguments; only scripts can call it");
    return false;
  }
  OpArg converted;
  // The argument is converted to the kind the operation declares before the call; one that cannot
  // be converted is logged and the operation is not run.
  if (!ConvertArg(arg, entry->kind, converted)) {
    log_.Error("Operation " + std::string(component.TypeName()) + "." + entry->name + " takes " +
               ToString(entry->kind) + " argument");
    return false;
  }
  entry->call(component, converted);
  return true;
}

void Engine::SetApplicationFocus(bool focused) {
  // Set before the handlers run so that they read the new state. Held pointers are also released
  // before components are told.
  application_.isFocused = focused;
  // The player may close the game from elsewhere: what is pending gets one more try now.
  if (!focused) store_->Flush(true);
  // A finger or button held when focus goes never sends its release: let go of it here.
  if (!focused) eventSystem_->CancelAll();
  for (Component* c : FindObjectsOfType<Component>())
    if (c->IsActiveAndEnabled()) c->OnApplicationFocus(focused);
}

void Engine::SetApplicationPause(bool paused) {
  for (Component* c : FindObjectsOfType<Component>())
    if (c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
}

// ---------------------------------------------------------------------------------------------------
// Routines and delayed calls
// ---------------------------------------------------------------------------------------------------
RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
  // Id 0 stands for no routine in every refusal below.
  if (!routine.Valid()) return 0;
  if (!owner.gameObject().activeInHierarchy() || owner.destroying_) {
    log_.Error("Routine couldn't be started because the object '" + owner.gameObject().name() + "' is inactive");
    return 0;
  }
  RoutineId id = nextRoutineId_++;
  Routine::Handle handle = routine.Release();
  // From Release on the engine owns the coroutine frame. It is listed before its first stretch
  // runs, so that a routine stopping itself or its owner's routines is found.
  routines_.push_back({id, Ref<Component>(owner), &owner, handle});
  bool done = engine::StartRoutine(handle, *this);
  // The vector may have grown while the routine ran; find our entry again.
  for (auto& r : routines_)
    if (r.id == id) {
      if (done) r.finished = true;
      break;
    }
  // Exceptions are logged here and go no further, so a failing routine does not break its caller.
  if (done && handle.promise().error) {
    try {
      std::rethrow_exception(handle.promise().error);
    } catch (const std::exception& e) {
      log_.Error(std::string("Routine failed: ") + e.what());
    } catch (...) {
      log_.Error("Routine failed");
    }
  }
  // Outside a frame nothing else would clear finished entries until the next Frame call.
  if (!inFrame_) CompactRoutines();
  return id;
}

// Only marks the entry. A routine may call this on itself, and its frame must not be destroyed
// while it is running.
void Engine::StopRoutine(RoutineId id) {
  for (auto& r : routines_)
    if (r.id == id) r.finished = true;
}

void Engine::StopRoutines(const Component& owner) {
  for (auto& r : routines_)
    if (r.ownerKey == &owner) r.finished = true;
}

std::size_t Engine::RunningRoutineCount() const {
  return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                [](const RunningRoutine& r) { return !r.finished && r.owner; }));
}

void Engine::RunRoutines(RoutinePhase phase) {
  // The count is fixed up front, so routines started during this pass are not polled until a later
  // one.
  std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (routines_[i].finished) continue;
    Component* owner = routines_[i].owner.Get();
    // A routine whose object went inactive ends for good and does not resume on reactivation.
    // Disabling just the component leaves it running.
    if (!owner || owner->destroying_ || !owner->gameObject().activeInHierarchy()) {
      routines_[i].finished = true;
      continue;
    }
    // The handle is copied and entries are reached by index, since a routine that starts another
    // can make the vector reallocate.
    Routine::Handle handle = routines_[i].handle;
    bool done = PollRoutine(handle, phase);
    if (!done) continue;
    routines_[i].finished = true;
    if (handle.promise().error) {
      try {
        std::rethrow_exception(handle.promise().error);
      } catch (const std::exception& e) {
        log_.Error(std::string("Routine failed: ") + e.what());
      } catch (...) {
        log_.Error("Routine failed");
      }
    }
  }
}

void Engine::CompactRoutines() {
  auto end = std::remove_if(routines_.begin(), routines_.end(), [](RunningRoutine& r) {
    if (!r.finished && r.owner) return false;
    // The test has a side effect, which works because remove_if applies it exactly once to each
    // entry, so no frame is destroyed twice.
    if (r.handle) r.handle.destroy();
    return true;
  });
  routines_.erase(end, routines_.end());
}

// The name is looked up only when the call falls due, so a misspelt one is logged then and not
// here.
void Engine::AddDelayedCall(Component& target, std::string_view operation, double delay, OpArg arg) {
  delayedCalls_.push_back(
      {Ref<Component>(target), std::string(operation), time_.time + std::max(0.0, delay), std::move(arg)});
}

// An empty operation name cancels every call of the target.
void Engine::CancelDelayedCalls(const Component& target, std::string_view operation) {
  std::erase_if(delayedCalls_, [&](const DelayedCall& d) {
    return d.target.Get() == &target && (operation.empty() || d.operation == operation);
  });
}

bool Engine::HasDelayedCall(const Component& target, std::string_view operation) const {
  return std::any_of(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& d) {
    return d.target.Get() == &target && (operation.empty() || d.operation == operation);
  });
}

void Engine::RunDelayedCalls() {
  // Take out what is due, earliest first; calls added meanwhile wait for the next frame.
  std::vector<DelayedCall> due;
  auto split = std::stable_partition(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& d) {
    // Calls whose target is gone fail this test and leave with the due ones, to be dropped in the
    // loop below.
    return d.target && d.due > time_.time + kTimeEpsilon;
  });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(delayedCalls_.end()));
  delayedCalls_.erase(split, delayedCalls_.end());
  // A stable sort keeps calls with equal due times in the order they were requested.
  std::stable_sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) { return a.due < b.due; });
  for (auto& call : due)
    if (Component* c = call.target.Get(); c && !c->destroying_) CallOperation(*c, call.operation, call.arg);
}

}  // namespace engine
