#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine_system.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace tov {

class Scene {
 public:
  explicit Scene(std::string n) : name(std::move(n)) {}
  std::string name;
  bool isLoaded = true;
};

struct TimeSettings {
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
};

// The engine instance: objects, scenes, the frame loop, time and routines.
// One World is current at a time: the one whose frame (Step) or teardown is
// running, otherwise the most recently constructed one still alive, whatever
// order worlds are deleted in. The static helpers below (Time, Find...) reach
// it through Current(); component operations and the helpers that take an
// object always use that object's own world.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static bool HasCurrent();

  // ---- objects
  GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
  // Deep copy of an object tree with its components; references that point
  // inside the copied tree are remapped to the copies. The root is named
  // "<name>(Clone)".
  GameObject* Instantiate(GameObject* original, Transform* parent = nullptr,
                          bool worldPositionStays = false);
  GameObject* Instantiate(GameObject* original, const glm::vec3& position,
                          const glm::quat& rotation, Transform* parent = nullptr);
  // Deferred to the end of the frame (or after delay seconds of game time).
  void Destroy(GameObject* go, float delay = 0.0f);
  void Destroy(Component* c);
  void DontDestroyOnLoad(GameObject* go);

  // Builds a tree without lifecycle calls until FinishBuilding (scene loading, prefabs).
  GameObject* CreateForBuilding(std::string name, Transform* parent, Scene* scene = nullptr);
  void FinishBuilding(GameObject* root);

  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& go : objects_) {
      if (!go || go->destroyRequested_ || !go->scene_ || !go->scene_->isLoaded) continue;
      if (!includeInactive && !go->activeInHierarchy()) continue;
      for (auto* c : go->GetComponents<T>()) out.push_back(c);
    }
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  GameObject* Find(std::string_view name) const;  // active objects only
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  size_t objectCount() const;

  // ---- scenes
  Scene* CreateScene(std::string name);
  Scene* activeScene() const { return activeScene_; }
  void SetActiveScene(Scene* s) { activeScene_ = s; }
  Scene* dontDestroyScene() const { return dontDestroy_.get(); }
  // Destroys every object of the scene at the end of the frame and drops it.
  void UnloadScene(Scene* s);
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  std::vector<GameObject*> RootObjects(const Scene* s) const;

  // ---- frame loop
  // One frame of realDeltaSeconds: physics steps from the accumulator, Update,
  // routines, LateUpdate, end-of-frame destruction.
  void Step(float realDeltaSeconds);
  void StepFrames(int frames, float realDeltaSeconds = TimeSettings::kFixedDeltaTime);
  // Runs frames of dt until pred() is true or maxSeconds of real time passed; returns pred().
  bool StepUntil(const std::function<bool()>& pred, float maxSeconds, float dt = 1.0f / 60.0f);
  void SetApplicationPaused(bool paused);

  // ---- time
  float deltaTime() const { return inFixedStep_ ? TimeSettings::kFixedDeltaTime : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float smoothDeltaTime() const { return smoothDeltaTime_; }
  float fixedDeltaTime() const { return TimeSettings::kFixedDeltaTime; }
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double fixedTime() const { return fixedTime_; }
  double unscaledTime() const { return unscaledTime_; }
  double realtimeSinceStartup() const { return unscaledTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  int64_t frameCount() const { return frameCount_; }
  int64_t fixedStepCount() const { return fixedStepCount_; }
  int lastFrameFixedSteps() const { return lastFrameFixedSteps_; }
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  bool inFixedStep() const { return inFixedStep_; }

  // ---- change counters
  // Move on with every change of a parent and every layer change anywhere in
  // the world: a system that would otherwise poll every object for those
  // each step skips the poll while they stand still.
  uint64_t parentChanges() const { return parentChanges_; }
  uint64_t layerChanges() const { return layerChanges_; }

  // ---- systems
  // The first system that is a T, or null. Looked up once per type and kept:
  // bodies ask for their physics system on every position read.
  template <class T>
  T* GetSystem() const {
    const size_t slot = SystemSlot<T>();
    if (slot < systemCache_.size() && systemCacheFor_ == systems_.size() &&
        systemCache_[slot].known)
      return static_cast<T*>(systemCache_[slot].system);
    T* found = nullptr;
    for (auto& s : systems_)
      if ((found = dynamic_cast<T*>(s.get()))) break;
    CacheSystem(slot, found);
    return found;
  }
  void AddSystem(std::unique_ptr<EngineSystem> system);

  // ---- routines (used by Component)
  RoutineHandle StartRoutine(Component* owner, Routine routine, std::string name);
  void StopRoutine(RoutineHandle h);
  void StopRoutines(Component* owner, std::string_view name);
  void StopAllRoutines(Component* owner);
  bool IsRoutineRunning(RoutineHandle h) const;
  size_t runningRoutineCount() const;

  void AddInvoke(Component* owner, std::string method, float delay, float repeat);
  void CancelInvokes(Component* owner, std::string_view method);  // empty = all
  bool HasInvoke(const Component* owner, std::string_view method) const;

  // Calls one hook and logs (instead of propagating) anything it throws.
  template <class F>
  void SafeCall(Component* c, const char* hook, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      LogHookException(c, hook, e.what());
    }
  }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  struct TickList {
    std::vector<Component*> items;
    int Component::*slot;
    void Add(Component* c);
    void Remove(Component* c);
    void Compact();
  };
  struct PendingInvoke {
    Ref<Component> owner;
    std::string method;
    double due;
    float repeat;
    bool cancelled = false;
  };
  struct DelayedDestroy {
    Ref<GameObject> target;
    double due;
  };

  // Marks this world as the one whose frame or teardown runs, for as long as
  // the scope lives, so hooks reach their own world through Current().
  // Scopes nest (a hook may delete another world); each restores the outer one.
  class FrameScope {
   public:
    FrameScope(World* w, bool stepping);
    ~FrameScope();
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

   private:
    World* world_;
    World* outer_;
    bool stepping_;
  };

  static void RefreshCurrent();
  static void LogHookException(Component* c, const char* hook, const char* what);
  GameObject* NewObject(std::string name, Transform* parent, Scene* scene);
  GameObject* CloneTree(GameObject* src, Transform* parent,
                        std::vector<std::pair<GameObject*, GameObject*>>& objMap,
                        std::vector<std::pair<Component*, Component*>>& compMap);
  void RemapClonedReferences(const std::vector<std::pair<GameObject*, GameObject*>>& objMap,
                             const std::vector<std::pair<Component*, Component*>>& compMap);
  GameObject* CloneForInstantiate(GameObject* original, Transform* parent,
                                  const std::function<void(GameObject*)>& place);
  void ComponentActivated(Component* c);
  void ComponentDeactivated(Component* c);
  void RunPendingStarts();
  void RunFixedStep();
  void ResumeRoutines(bool fixedPhase);
  void Resume(RoutineState* st);
  void EndRoutine(RoutineState* st);
  RoutineState* FindRoutine(uint64_t id) const;
  void StopRoutinesWhere(Component* owner, bool (*which)(const RoutineState&, std::string_view),
                         std::string_view name);
  void RunInvokes();
  void ProcessDestroys();
  void DestroyNow(GameObject* go);
  void DropDestroyedSlots();
  void DestroyComponentNow(Component* c);
  void ReleaseComponent(Component* c);
  template <class Hook>
  void Tick(TickList& list, bool Component::*wants, Hook hook, const char* name);

  // Each system type asking GetSystem gets a slot in systemCache_ the first time.
  static size_t NextSystemSlot();
  template <class T>
  static size_t SystemSlot() {
    static const size_t slot = NextSystemSlot();
    return slot;
  }
  void CacheSystem(size_t slot, EngineSystem* system) const;

  // current_ is innermostRunning_ if set, else newestLive_. Live worlds form
  // a list in construction order, so any of them can go first.
  static World* current_;
  static World* newestLive_;
  static World* innermostRunning_;
  static int worldsInStep_;
  World* olderLive_ = nullptr;
  World* newerLive_ = nullptr;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> dontDestroy_;
  Scene* activeScene_ = nullptr;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  // GetSystem's answers by type slot, valid while systems_ has the size they
  // were taken at (systems are only ever added, or all dropped at the end).
  struct CachedSystem {
    EngineSystem* system = nullptr;
    bool known = false;
  };
  mutable std::vector<CachedSystem> systemCache_;
  mutable size_t systemCacheFor_ = 0;

  TickList updates_{{}, &Component::updateSlot_};
  TickList fixedUpdates_{{}, &Component::fixedSlot_};
  TickList lateUpdates_{{}, &Component::lateSlot_};
  std::vector<Ref<Component>> pendingStarts_;

  // In start order, so in the order of their ids: a handle is found by binary search.
  std::vector<std::unique_ptr<RoutineState>> routines_;
  // The unfinished routines of each component, in start order: a component
  // that stops (every bullet that ends deactivates its object) looks at its
  // own routines only, never at the other components' ones.
  std::unordered_map<const Component*, std::vector<RoutineState*>> routinesOf_;
  std::vector<PendingInvoke> invokes_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Scene*> scenesToDrop_;
  // Slots of objects_ emptied by destruction. They are closed up in one pass
  // once enough have gathered, which keeps creation order (FindObjectsOfType
  // promises it) without moving the whole table on every destroy.
  size_t emptySlots_ = 0;

  float deltaTime_ = 0, unscaledDeltaTime_ = 0, smoothDeltaTime_ = 1.0f / 60.0f;
  float timeScale_ = 1.0f;
  double time_ = 0, fixedTime_ = 0, unscaledTime_ = 0, accumulator_ = 0;
  int64_t frameCount_ = 0, fixedStepCount_ = 0;
  uint64_t parentChanges_ = 0, layerChanges_ = 0;
  int lastFrameFixedSteps_ = 0;
  int targetFrameRate_ = 60;
  bool inFixedStep_ = false;
  bool inStep_ = false;
  bool tearingDown_ = false;
};

// Static helpers in the style of the engine API the game is written against.
struct Time {
  static float deltaTime() { return World::Current().deltaTime(); }
  static float unscaledDeltaTime() { return World::Current().unscaledDeltaTime(); }
  static float smoothDeltaTime() { return World::Current().smoothDeltaTime(); }
  static float fixedDeltaTime() { return TimeSettings::kFixedDeltaTime; }
  static float time() { return static_cast<float>(World::Current().time()); }
  static float unscaledTime() { return static_cast<float>(World::Current().unscaledTime()); }
  static float realtimeSinceStartup() {
    return static_cast<float>(World::Current().realtimeSinceStartup());
  }
  static float timeScale() { return World::Current().timeScale(); }
  static void SetTimeScale(float s) { World::Current().SetTimeScale(s); }
  static int frameCount() { return static_cast<int>(World::Current().frameCount()); }
};

inline void Destroy(GameObject* go, float delay = 0.0f) {
  if (go) go->world().Destroy(go, delay);
}
inline void Destroy(Component* c) {
  if (c && c->gameObject()) c->gameObject()->world().Destroy(c);
}
inline GameObject* Instantiate(GameObject* original, Transform* parent = nullptr) {
  return original ? original->world().Instantiate(original, parent)
                  : World::Current().Instantiate(original, parent);
}
// Instantiate a component's object and return the same component on the copy.
template <class T>
T* Instantiate(T* original, Transform* parent = nullptr) {
  if (!original) return nullptr;
  GameObject* src = original->gameObject();
  GameObject* copy = src->world().Instantiate(src, parent);
  if (!copy) return nullptr;
  auto& sc = src->components();
  for (size_t i = 0; i < sc.size(); ++i)
    if (sc[i].get() == original && i < copy->components().size())
      return static_cast<T*>(copy->components()[i].get());
  return copy->GetComponent<T>();
}
inline void DontDestroyOnLoad(GameObject* go) {
  if (go) go->world().DontDestroyOnLoad(go);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return World::Current().FindObjectsOfType<T>(includeInactive);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return World::Current().FindObjectOfType<T>(includeInactive);
}

}  // namespace tov
