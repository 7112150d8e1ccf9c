/*
 * Owns the objects, scenes, engine systems, coroutines and delayed calls of one world and advances
 * them frame by frame. Step sets the clocks, runs fixed steps from an accumulator, then goes
 * through updates, routines, delayed calls and late updates, with the systems' phases in between.
 * Cloning builds a whole tree before activating it; activation puts components on the tick lists
 * and deactivation takes them off. Destroy only queues its target, and ProcessDestroys runs the
 * last hooks and frees it at the end of the frame. Static links between live worlds decide which
 * one is current while hooks run.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <typeinfo>

#include "engine/core/invariant.h"
#include "engine/core/log.h"
#include "engine/core/prefetch.h"
#include "engine/core/type_registry.h"

namespace tov {

// current_ is derived from the next two: the world whose scope is innermost if there is one, else
// the newest live world. worldsInStep_ counts the open stepping scopes of all worlds.
World* World::current_ = nullptr;
World* World::newestLive_ = nullptr;
World* World::innermostRunning_ = nullptr;
int World::worldsInStep_ = 0;

namespace {
// A function-local static is built on first use, so factories may be registered from static
// initialisers in whatever order those run.
std::vector<EngineSystemFactory>& Factories() {
  static std::vector<EngineSystemFactory> f;
  return f;
}

// How far ahead a walk over components or routines asks for the next ones.
constexpr size_t kTickAhead = 8;

// Routine handles are unique across worlds, so a handle kept from one world
// can never stop another world's routine.
uint64_t gNextRoutineId = 1;

// Lists the root and its descendants with each parent ahead of its children, so a backward walk
// meets children first. The explicit stack keeps a deep tree from using up the call stack.
void CollectSubtree(GameObject* root, std::vector<GameObject*>& out) {
  out.clear();
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    out.push_back(g);
    for (Transform* c : g->transform()->children()) stack.push_back(c->gameObject());
  }
}
}  // namespace

void RegisterEngineSystem(EngineSystemFactory factory) {
  // The stable sort keeps factories of equal order in the sequence they were registered, and a new
  // world creates its systems in the resulting order.
  Factories().push_back(std::move(factory));
  std::stable_sort(Factories().begin(), Factories().end(),
                   [](auto& a, auto& b) { return a.order < b.order; });
}
const std::vector<EngineSystemFactory>& EngineSystemFactories() {
  return Factories();
}

// ---------------------------------------------------------------- tick lists

void World::TickList::Add(Component* c) {
  // The component stores its own index in the list, negative while it is not listed. A second Add
  // therefore does nothing, and Remove needs no search.
  if (c->*slot >= 0) return;
  c->*slot = static_cast<int>(items.size());
  items.push_back(c);
}

void World::TickList::Remove(Component* c) {
  int s = c->*slot;
  if (s < 0) return;
  // Leaves a hole instead of erasing, because Tick may be walking this list and its indices must
  // stay valid. Compact closes the holes after the walk.
  items[s] = nullptr;
  c->*slot = -1;
}

void World::TickList::Compact() {
  // Up to the first hole nothing moves: a frame in which no component left
  // the list touches none of them here.
  size_t r = 0;
  while (r < items.size() && items[r]) ++r;
  // w is the place for the next kept item. With [A, null, C] it starts at 1; C moves there from 2,
  // its stored slot becomes 1, and the list shrinks to two items.
  size_t w = r;
  for (; r < items.size(); ++r) {
    if (!items[r]) continue;
    items[w] = items[r];
    items[w]->*slot = static_cast<int>(w);
    ++w;
  }
  items.resize(w);
}

// ---------------------------------------------------------------- lifetime

void World::RefreshCurrent() {
  current_ = innermostRunning_ ? innermostRunning_ : newestLive_;
}

// Scopes nest: each one remembers the world that was running before it and puts it back on
// leaving, also when an exception unwinds. Only a stepping scope marks its world as inside a
// frame; teardown and pause notices open the other kind.
World::FrameScope::FrameScope(World* w, bool stepping)
    : world_(w), outer_(innermostRunning_), stepping_(stepping) {
  innermostRunning_ = w;
  current_ = w;
  if (stepping_) {
    w->inStep_ = true;
    ++worldsInStep_;
  }
}

World::FrameScope::~FrameScope() {
  if (stepping_) {
    world_->inStep_ = false;
    --worldsInStep_;
  }
  innermostRunning_ = outer_;
  RefreshCurrent();
}

World::World() {
  TOV_INVARIANT(worldsInStep_ == 0,
                "a World was created inside another World's frame (from a hook or routine); "
                "create worlds outside World::Step, from the main loop");
  // Live worlds form a doubly linked list from oldest to newest, so that they can be deleted in
  // any order and the newest one left is still known.
  olderLive_ = newestLive_;
  if (newestLive_) newestLive_->newerLive_ = this;
  newestLive_ = this;
  RefreshCurrent();
  dontDestroy_ = std::make_unique<Scene>("DontDestroyOnLoad");
  activeScene_ = CreateScene("Main");
  for (auto& f : EngineSystemFactories()) AddSystem(f.create());
}

World::~World() {
  TOV_INVARIANT(!inStep_,
                "a World was deleted inside its own frame (from a hook or routine); "
                "delete it after World::Step returns");
  {
    // Hooks run during teardown reach this world, even when a newer one is current.
    FrameScope scope(this, false);
    // With this set, DestroyNow calls OnDisable itself instead of going through PropagateActive,
    // and leaves the freeing to objects_.clear() below.
    tearingDown_ = true;
    // Objects die first (their OnDisable/OnDestroy may still reach systems), then systems.
    for (auto& st : routines_)
      if (st->root) st->root.destroy();
    routines_.clear();
    routinesOf_.clear();
    // The size is read anew each round and items are reached by index, because a hook may create
    // objects and make the table grow. Those late objects are destroyed by this same loop.
    for (size_t i = 0; i < objects_.size(); ++i) {
      GameObject* go = objects_[i].get();
      if (go && !go->destroyed_ && !go->transform()->parent()) DestroyNow(go);
    }
    // The hooks that just ran may have started routines, so the coroutine frames are cleared once
    // more while the objects still exist.
    for (auto& st : routines_)
      if (st->root) st->root.destroy();
    routines_.clear();
    routinesOf_.clear();
    objects_.clear();
    systems_.clear();
  }
  // The neighbours are joined to each other; when the newest world goes, the next older one takes
  // its place.
  if (olderLive_) olderLive_->newerLive_ = newerLive_;
  if (newerLive_)
    newerLive_->olderLive_ = olderLive_;
  else
    newestLive_ = olderLive_;
  if (innermostRunning_ == this) innermostRunning_ = nullptr;  // only after a broken invariant
  RefreshCurrent();
}

World& World::Current() {
  if (!current_) throw std::runtime_error("no engine world exists");
  return *current_;
}
bool World::HasCurrent() {
  return current_ != nullptr;
}

void World::LogHookException(Component* c, const char* hook, const char* what) {
  Log::Error(std::string("exception in ") + hook + " of " + c->TypeName() + ": " + what,
             c->gameObject() ? c->gameObject()->name : std::string());
}

void World::AddSystem(std::unique_ptr<EngineSystem> s) {
  s->world_ = this;
  systems_.push_back(std::move(s));
}

size_t World::NextSystemSlot() {
  // The counter is shared by all worlds, so one slot number serves in each world's own cache.
  static std::atomic<size_t> next{0};
  return next++;
}

void World::CacheSystem(size_t slot, EngineSystem* system) const {
  // A changed number of systems means that stored answers may be out of date, so each slot is
  // reset before the new one goes in. The cache then grows only as far as the highest slot used.
  if (systemCacheFor_ != systems_.size()) {
    systemCache_.assign(systemCache_.size(), CachedSystem{});
    systemCacheFor_ = systems_.size();
  }
  if (slot >= systemCache_.size()) systemCache_.resize(slot + 1);
  systemCache_[slot] = {system, true};
}

GameObject* World::NewObject(std::string name, Transform* parent, Scene* scene) {
  if (parent && &parent->gameObject()->world() != this) {
    Log::Error("'" + name + "' cannot be created under '" + parent->gameObject()->name +
                   "', which belongs to another world; it is created at the scene root instead",
               name);
    parent = nullptr;
  }
  auto go = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
  GameObject* raw = go.get();
  // The object's place in objects_, by which DestroyNow finds the owning pointer without a search.
  // It must be renewed whenever the table closes up.
  raw->worldIndex_ = objects_.size();
  objects_.push_back(std::move(go));
  // This choice holds only for a root: under a parent the scene is replaced by the parent's below,
  // which keeps a tree in one scene.
  raw->scene_ = scene ? scene : activeScene_;
  if (parent) {
    raw->transform_.parent_ = parent;
    parent->children_.push_back(&raw->transform_);
    ++parentChanges_;
    raw->scene_ = parent->gameObject()->scene_;
    if (parent->gameObject()->beingDestroyed_) {
      // Created by a hook of a tree that is being destroyed: it dies with the tree.
      raw->beingDestroyed_ = true;
      Log::Error("'" + raw->name + "' was created under '" + parent->gameObject()->name +
                     "' while that object is being destroyed, so it is destroyed with it; "
                     "create it under an object that stays",
                 raw->name);
    }
  }
  return raw;
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
  GameObject* go = NewObject(std::move(name), parent, nullptr);
  // No component has been attached yet, so there are no hooks to call and the flag can be set
  // directly.
  go->activeInHierarchy_ = parent ? parent->gameObject()->activeInHierarchy_ : true;
  return go;
}

// The caller must finish with FinishBuilding on the root, which clears the building flag and
// activates the tree.
GameObject* World::CreateForBuilding(std::string name, Transform* parent, Scene* scene) {
  GameObject* go = NewObject(std::move(name), parent, scene);
  go->building_ = true;
  return go;
}

void World::FinishBuilding(GameObject* root) {
  // The flag is cleared over the whole tree before anything is activated, so the hooks of one
  // object do not meet another that is still marked as being built.
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->building_ = false;
    for (Transform* c : g->transform_.children()) stack.push_back(c->gameObject());
  }
  Transform* p = root->transform_.parent();
  root->PropagateActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

// Copies src and then its children, depth first, and records each original with its copy for
// RemapClonedReferences. Nothing is activated here: the new objects stay marked as building until
// FinishBuilding.
GameObject* World::CloneTree(GameObject* src, Transform* parent,
                             std::vector<std::pair<GameObject*, GameObject*>>& objMap,
                             std::vector<std::pair<Component*, Component*>>& compMap) {
  GameObject* go = NewObject(src->name, parent, parent ? nullptr : activeScene_);
  go->building_ = true;
  go->tag = src->tag;
  go->layer_ = src->layer_;
  ++layerChanges_;
  go->activeSelf_ = src->activeSelf_;
  go->transform_.CopyLocalPose(src->transform_);
  objMap.emplace_back(src, go);
  for (auto& c : src->components_) {
    // Dead components and those already due for destruction are left out. One that cannot be
    // copied is logged and skipped, and the rest of the tree is still cloned.
    if (!c->IsAlive() || c->destroyRequested_) continue;
    // typeid of the dereferenced pointer gives the dynamic type, so the clone function of the
    // actual class is used and not that of Component.
    const ComponentTypeInfo* info = TypeRegistry::Get().Find(std::type_index(typeid(*c)));
    if (!info || !info->clone) {
      Log::Error("cannot copy component '" + c->TypeName() + "' (not registered as copyable)",
                 src->name);
      continue;
    }
    auto copy = info->clone(*c);
    Component* raw = copy.get();
    go->Attach(std::move(copy));
    compMap.emplace_back(c.get(), raw);
  }
  for (Transform* child : src->transform_.children())
    CloneTree(child->gameObject(), &go->transform_, objMap, compMap);
  return go;
}

namespace {
// Visits the type's own fields, then those of its registered bases. A type naming itself as base
// ends the walk, and the limit of 16 levels ends it for a longer cycle.
void ForEachField(const ComponentTypeInfo* info, const std::function<void(const FieldInfo&)>& fn) {
  for (int guard = 0; info && guard < 16; ++guard) {
    for (auto& f : info->fields) fn(f);
    const ComponentTypeInfo* b = TypeRegistry::Get().Find(info->baseType);
    info = b == info ? nullptr : b;
  }
}
}  // namespace

void World::RemapClonedReferences(const std::vector<std::pair<GameObject*, GameObject*>>& objMap,
                                  const std::vector<std::pair<Component*, Component*>>& compMap) {
  // Remapping waits until the whole tree is copied, because a component may refer to an object
  // that was cloned after it. Each lookup is a linear search through the recorded pairs.
  RefRemapper remap;
  remap.mapObject = [&](GameObject* g) -> GameObject* {
    for (auto& [a, b] : objMap)
      if (a == g) return b;
    return nullptr;
  };
  remap.mapComponent = [&](Component* c) -> Component* {
    for (auto& [a, b] : compMap)
      if (a == c) return b;
    return nullptr;
  };
  for (auto& [orig, copy] : compMap)
    ForEachField(TypeRegistry::Get().Find(std::type_index(typeid(*copy))), [&](const FieldInfo& f) {
      if (f.remap) f.remap(*copy, remap);
    });
}

GameObject* World::CloneForInstantiate(GameObject* original, Transform* parent,
                                       const std::function<void(GameObject*)>& place) {
  if (!original || !original->IsAlive()) {
    Log::Error("Instantiate of a null or destroyed object");
    return nullptr;
  }
  // Refused before anything is cloned, since a tree that is being destroyed takes no new
  // components and the copy would die with it.
  if (parent && parent->gameObject()->beingDestroyed_) {
    Log::Error("cannot Instantiate '" + original->name + "' under '" + parent->gameObject()->name +
                   "': that object is being destroyed; give the copy a parent that stays",
               parent->gameObject()->name);
    return nullptr;
  }
  std::vector<std::pair<GameObject*, GameObject*>> objMap;
  std::vector<std::pair<Component*, Component*>> compMap;
  GameObject* root = CloneTree(original, parent, objMap, compMap);
  root->name = original->name + "(Clone)";
  // Placed before activation so Awake/OnEnable already see the final pose.
  if (place) place(root);
  // Must come before FinishBuilding, which runs Awake and OnEnable: those hooks would otherwise
  // see references that still point into the original tree.
  RemapClonedReferences(objMap, compMap);
  FinishBuilding(root);
  return root;
}

GameObject* World::Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
  return CloneForInstantiate(original, parent, [&](GameObject* root) {
    // Only position and rotation are taken over in world terms; the scale stays the copied local
    // one. Without a parent, or with worldPositionStays off, the local pose copied by CloneTree
    // stands as it is.
    if (worldPositionStays && parent) {
      root->transform_.SetPosition(original->transform_.position());
      root->transform_.SetRotation(original->transform_.rotation());
    }
  });
}

GameObject* World::Instantiate(GameObject* original, const glm::vec3& position,
                               const glm::quat& rotation, Transform* parent) {
  return CloneForInstantiate(original, parent, [&](GameObject* root) {
    root->transform_.SetPosition(position);
    root->transform_.SetRotation(rotation);
  });
}

void World::Destroy(GameObject* go, float delay) {
  if (!go || !go->IsAlive() || go->destroyRequested_) return;
  if (go->world_ != this) return go->world_->Destroy(go, delay);
  // A delayed request leaves destroyRequested_ unset, so an immediate Destroy can still overtake
  // it. The entry holds a weak reference, and ProcessDestroys drops it once the target is gone.
  if (delay > 0) {
    delayedDestroys_.push_back({Ref<GameObject>(go), time_ + delay});
    return;
  }
  go->destroyRequested_ = true;
  destroyQueue_.emplace_back(go);
}

void World::Destroy(Component* c) {
  if (!c || !c->IsAlive() || c->destroyRequested_) return;
  if (c->gameObject_->world_ != this) return c->gameObject_->world_->Destroy(c);
  c->destroyRequested_ = true;
  componentDestroyQueue_.emplace_back(c);
}

void World::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  if (go->world_ != this) return go->world_->DontDestroyOnLoad(go);
  // The move starts at the root even when go is a child, so parent and child stay in the same
  // scene.
  GameObject* root = go->transform_.root()->gameObject();
  root->SetSceneRecursive(dontDestroy_.get());
}

Scene* World::CreateScene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(std::move(name)));
  return scenes_.back().get();
}

void World::UnloadScene(Scene* s) {
  // Only roots are queued, as their children die with them, and queuing leaves the table unchanged
  // during the loop. The Scene itself is kept until ProcessDestroys has dealt with the objects
  // that point to it.
  if (!s) return;
  for (auto& go : objects_)
    if (go && go->scene_ == s && !go->transform_.parent()) Destroy(go.get());
  s->isLoaded = false;
  scenesToDrop_.push_back(s);
  if (activeScene_ == s) activeScene_ = nullptr;
}

std::vector<GameObject*> World::RootObjects(const Scene* s) const {
  std::vector<GameObject*> out;
  for (auto& go : objects_)
    if (go && !go->destroyed_ && go->scene_ == s && !go->transform_.parent())
      out.push_back(go.get());
  return out;
}

GameObject* World::Find(std::string_view name) const {
  // Returns the first match in table order, which is the order of creation. Inactive objects are
  // passed over, and a null entry is the slot of an object already freed.
  for (auto& go : objects_)
    if (go && !go->destroyed_ && go->activeInHierarchy_ && go->name == name) return go.get();
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (auto& go : objects_)
    if (go && !go->destroyed_ && go->activeInHierarchy_ && go->tag == tag) return go.get();
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& go : objects_)
    if (go && !go->destroyed_ && go->activeInHierarchy_ && go->tag == tag) out.push_back(go.get());
  return out;
}

size_t World::objectCount() const {
  size_t n = 0;
  for (auto& go : objects_)
    if (go && !go->destroyed_) ++n;
  return n;
}

// ---------------------------------------------------------------- lifecycle

void World::ComponentActivated(Component* c) {
  // Takes a component through Awake, OnEnable, the tick lists and the queue for Start, in that
  // order. Awake runs once in its life, and also for a disabled component, because enabled_ is
  // looked at only afterwards.
  GameObject* go = c->gameObject_;
  if (!c->awoken_) {
    c->awoken_ = true;
    SafeCall(c, "Awake", [&] { c->Awake(); });
    // Awake may have deactivated or destroyed its own object; then OnEnable must not follow.
    if (!go->activeInHierarchy_ || !c->IsAlive()) return;
  }
  if (!c->enabled_ || c->onEnableCalled_) return;
  // Set before the hook, so that a component which disables itself in OnEnable is seen as enabled
  // by ComponentDeactivated and gets its OnDisable.
  c->onEnableCalled_ = true;
  SafeCall(c, "OnEnable", [&] { c->OnEnable(); });
  if (!c->onEnableCalled_) return;  // disabled again inside OnEnable
  if (c->wantsUpdate_) updates_.Add(c);
  if (c->wantsFixedUpdate_) fixedUpdates_.Add(c);
  if (c->wantsLateUpdate_) lateUpdates_.Add(c);
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    pendingStarts_.emplace_back(c);
  }
}

void World::ComponentDeactivated(Component* c) {
  if (c->onEnableCalled_) {
    // Cleared before OnDisable runs, so deactivating again from inside the hook does not call it
    // twice.
    c->onEnableCalled_ = false;
    updates_.Remove(c);
    fixedUpdates_.Remove(c);
    lateUpdates_.Remove(c);
    SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
  }
  // Routines end with their object's activity, not with the component's enabled flag.
  if (!c->gameObject_->activeInHierarchy_) StopAllRoutines(c);
}

void World::RunPendingStarts() {
  // A Start hook may activate further components, which queue up in the emptied list. The loop
  // goes on until none are left, so they too start before this call returns.
  while (!pendingStarts_.empty()) {
    auto batch = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& r : batch) {
      Component* c = r.get();
      if (!c) continue;
      // Cleared before the tests below, so a component that is inactive now can be queued again
      // when it is next activated.
      c->startQueued_ = false;
      // Destroyed before its first frame: it never starts.
      if (c->started_ || !c->isActiveAndEnabled() || c->destroyRequested_ ||
          c->gameObject_->destroyPending())
        continue;
      c->started_ = true;
      SafeCall(c, "Start", [&] { c->Start(); });
    }
  }
}

template <class Hook>
void World::Tick(TickList& list, bool Component::*wants, Hook hook, const char* name) {
  // The count is fixed up front: components that hooks add during the walk wait for the next tick.
  // Items are read by index because such an addition may move the list's storage.
  size_t n = list.items.size();
  for (size_t i = 0; i < n; ++i) {
    // Components lie all over the heap: ask for the flags and the start of
    // the class's own fields of one a few places on, so that a crowd's
    // thousands of hooks do not wait on each in turn.
    if (i + kTickAhead < n && list.items[i + kTickAhead])
      PrefetchBytes(list.items[i + kTickAhead], 128);
    Component* c = list.items[i];
    // Null is a hole left by Remove. A component whose Start has not run yet is passed over but
    // keeps its place.
    if (!c || !c->started_) continue;
    TOV_INVARIANT(c->IsAlive() && c->gameObject_->world_ == this,
                  "a released component is still on a tick list; ReleaseComponent must take "
                  "every component off the lists before it is freed");
    SafeCall(c, name, [&] { hook(c); });
    // A component whose flag went off during the hook is taken off here, so it costs no further
    // calls.
    if (!(c->*wants)) list.Remove(c);
  }
  list.Compact();
}

void World::RunFixedStep() {
  inFixedStep_ = true;
  fixedTime_ += TimeSettings::kFixedDeltaTime;
  ++fixedStepCount_;
  // Tick skips components that have not started, so those enabled since the last step get their
  // Start here, before their first FixedUpdate.
  RunPendingStarts();
  Tick(
      fixedUpdates_, &Component::wantsFixedUpdate_, [](Component* c) { c->FixedUpdate(); },
      "FixedUpdate");
  for (auto& s : systems_) s->FixedStep(*this, TimeSettings::kFixedDeltaTime);
  ResumeRoutines(true);
  inFixedStep_ = false;
}

void World::Step(float realDt) {
  TOV_INVARIANT(!inStep_,
                "World::Step was called from inside the same world's frame (a hook or routine), "
                "which would walk the tick lists while they are being walked; let the frame "
                "finish and step again from the main loop");
  TOV_INVARIANT(worldsInStep_ == 0,
                "World::Step of one world ran inside another world's frame, so two worlds "
                "would be current; step worlds one after the other from the main loop");
  FrameScope scope(this, true);
  if (!(realDt >= 0)) realDt = 0;  // also rejects NaN
  unscaledDeltaTime_ = realDt;
  unscaledTime_ += realDt;
  // The cap applies before the time scale: after a long stall, game time moves on by no more than
  // kMaximumDeltaTime times timeScale_, while unscaledTime_ takes the full length.
  float scaled = std::min(realDt, TimeSettings::kMaximumDeltaTime) * timeScale_;
  deltaTime_ = scaled;
  // Moves a fifth of the way towards the real frame time: from 0.02, a frame of 0.03 gives 0.022.
  // The lower bound keeps the target above zero for an empty frame.
  smoothDeltaTime_ += (std::max(realDt, 1e-6f) - smoothDeltaTime_) * 0.2f;

  RunPendingStarts();
  // Physics steps from the accumulator; the small tolerance keeps a frame of
  // exactly 0.02 s at exactly one step despite rounding.
  accumulator_ += scaled;
  lastFrameFixedSteps_ = 0;
  constexpr double kTolerance = 1e-7;
  // With a step of 0.02, an accumulator of 0.05 gives two steps and leaves 0.01 for the next
  // frame. No more than 20 steps run in one frame; what is left over stays in the accumulator.
  while (accumulator_ + kTolerance >= TimeSettings::kFixedDeltaTime && lastFrameFixedSteps_ < 20) {
    accumulator_ -= TimeSettings::kFixedDeltaTime;
    ++lastFrameFixedSteps_;
    RunFixedStep();
  }
  // The tolerance can let the last step take slightly more than was there, and that tiny debt is
  // cleared.
  if (accumulator_ < 0) accumulator_ = 0;

  // Moves on only after the fixed steps, so hooks in those steps still see the previous frame's
  // time_, while Update sees the new one.
  time_ += scaled;
  // Fixed steps may have enabled new components; starting them now gives them their first Update
  // in this same frame.
  RunPendingStarts();
  for (auto& s : systems_) s->BeforeUpdate(*this);
  Tick(
      updates_, &Component::wantsUpdate_, [](Component* c) { c->Update(); }, "Update");
  ResumeRoutines(false);
  RunInvokes();
  for (auto& s : systems_) s->AfterUpdate(*this);
  Tick(
      lateUpdates_, &Component::wantsLateUpdate_, [](Component* c) { c->LateUpdate(); },
      "LateUpdate");
  for (auto& s : systems_) s->EndOfFrame(*this);
  // Destruction comes after the frame's hooks and systems, so an object queued during the frame
  // can still be reached until here.
  ProcessDestroys();
  ++frameCount_;
}

void World::StepFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}

bool World::StepUntil(const std::function<bool()>& pred, float maxSeconds, float dt) {
  // The limit counts unscaled time, so it is also reached while the time scale is zero. dt must be
  // positive for that. The predicate is asked before the first step, so true may come back without
  // stepping at all.
  double end = unscaledTime_ + maxSeconds;
  while (!pred()) {
    if (unscaledTime_ >= end) return false;
    Step(dt);
  }
  return true;
}

void World::SetApplicationPaused(bool paused) {
  FrameScope scope(this, false);
  // Gathered as weak references first, because a hook may create or destroy objects while the
  // calls are being made.
  std::vector<Ref<Component>> all;
  for (auto& go : objects_)
    if (go && !go->destroyed_ && go->activeInHierarchy_)
      for (auto& c : go->components_) all.emplace_back(c.get());
  for (auto& r : all)
    if (Component* c = r.get(); c && c->enabled_)
      SafeCall(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component* owner, Routine routine, std::string name) {
  if (!routine.valid()) return {};
  TOV_INVARIANT(owner && owner->IsAlive() && owner->gameObject_->world_ == this,
                "a routine was started for a destroyed component or on another world; start it "
                "through the component's own StartCoroutine");
  auto st = std::make_unique<RoutineState>();
  st->id = gNextRoutineId++;
  st->name = std::move(name);
  st->owner = owner;
  st->world = this;
  // From here the state owns the coroutine frame, and EndRoutine destroys it.
  st->root = routine.Release();
  st->root.promise().state = st.get();
  st->current = st->root;
  RoutineState* raw = st.get();
  routines_.push_back(std::move(st));
  routinesOf_[owner].push_back(raw);
  ++owner->liveRoutines_;
  // A routine that never waits is over before this function returns; its handle then simply reads
  // as not running.
  RoutineHandle h(raw->id);
  Resume(raw);  // runs synchronously up to the first wait
  return h;
}

void World::EndRoutine(RoutineState* st) {
  // The coroutine frame goes at once, but the state stays in routines_, marked as finished.
  // ResumeRoutines erases it after its pass, so the indices used there stay valid.
  if (st->root) st->root.destroy();
  st->root = {};
  // The finished flag keeps the owner's count from being lowered twice for one routine.
  if (!st->finished && st->owner) {
    --st->owner->liveRoutines_;
    auto it = routinesOf_.find(st->owner);
    if (it != routinesOf_.end()) {
      std::erase(it->second, st);
      if (it->second.empty()) routinesOf_.erase(it);
    }
  }
  st->finished = true;
}

RoutineState* World::FindRoutine(uint64_t id) const {
  // The binary search relies on routines_ being sorted by id. It is, because ids only grow, new
  // states go to the end, and erasing keeps the order.
  auto it = std::lower_bound(routines_.begin(), routines_.end(), id,
                             [](const auto& st, uint64_t v) { return st->id < v; });
  return it != routines_.end() && (*it)->id == id ? it->get() : nullptr;
}

void World::Resume(RoutineState* st) {
  // A coroutine frame must not be destroyed while its own code is running. While this is set,
  // StopRoutine only marks the state, and the mark is acted on at the end of this function.
  st->running = true;
  // Cleared before resuming, so that a wait set while the routine runs is kept.
  st->wait = {};
  std::coroutine_handle<> h = st->current;
  h.resume();
  st->running = false;
  if (st->completed) {
    // An exception that ended the routine is logged and goes no further, so the other routines of
    // the pass still run.
    if (auto ex = st->root.promise().exception) {
      try {
        std::rethrow_exception(ex);
      } catch (const std::exception& e) {
        Log::Error("routine '" + st->name + "' of " + st->owner->TypeName() +
                       " ended with an exception: " + e.what(),
                   st->owner->gameObject()->name);
      } catch (...) {
        Log::Error("routine '" + st->name + "' ended with an unknown exception");
      }
    }
  }
  if (st->completed || st->stopped) EndRoutine(st);
}

void World::StopRoutine(RoutineHandle h) {
  RoutineState* st = FindRoutine(h.id());
  if (!st || st->finished) return;
  st->stopped = true;
  if (!st->running) EndRoutine(st);
}

void World::StopRoutinesWhere(Component* owner,
                              bool (*which)(const RoutineState&, std::string_view),
                              std::string_view name) {
  auto it = routinesOf_.find(owner);
  if (it == routinesOf_.end()) return;
  // Ending a routine edits the owner's list (and its frame's destructors may start others).
  const std::vector<RoutineState*> own = it->second;
  for (RoutineState* st : own)
    if (st->owner == owner && !st->finished && which(*st, name)) StopRoutine(RoutineHandle(st->id));
}

void World::StopRoutines(Component* owner, std::string_view name) {
  StopRoutinesWhere(
      owner, [](const RoutineState& st, std::string_view n) { return st.name == n; }, name);
}

void World::StopAllRoutines(Component* owner) {
  // The count spares a map lookup for components without live routines, on deactivation as well as
  // on release.
  if (owner->liveRoutines_ == 0) return;
  StopRoutinesWhere(owner, [](const RoutineState&, std::string_view) { return true; }, {});
}

bool World::IsRoutineRunning(RoutineHandle h) const {
  const RoutineState* st = FindRoutine(h.id());
  return st && !st->finished;
}

size_t World::runningRoutineCount() const {
  size_t n = 0;
  for (auto& st : routines_)
    if (!st->finished) ++n;
  return n;
}

void World::ResumeRoutines(bool fixedPhase) {
  // Routines started while resuming wait for the next pass.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    // Ask for the wait and the flags of a state a few places on (see kTickAhead).
    if (i + kTickAhead < n) {
      const RoutineState* ahead = routines_[i + kTickAhead].get();
      const char* from = reinterpret_cast<const char*>(&ahead->wait);
      PrefetchBytes(from, static_cast<size_t>(reinterpret_cast<const char*>(ahead + 1) - from));
    }
    RoutineState* st = routines_[i].get();
    if (st->finished || st->running) continue;
    const RoutineWait& w = st->wait;
    bool ready = false;
    // The fixed phase serves only FixedStep waits. The frame phase looks at a wait only in a later
    // frame than the one it was issued in: with issuedFrame 7, it is first considered when
    // frameCount_ is 8.
    if (fixedPhase) {
      ready = w.kind == WaitKind::FixedStep;
    } else if (w.issuedFrame < frameCount_) {
      switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
          ready = true;
          break;
        case WaitKind::GameTime:
          // The small margin absorbs rounding in the summed clock, which could otherwise hold a
          // wait back by one more frame.
          ready = time_ + 1e-9 >= w.until;
          break;
        case WaitKind::RealTime:
          ready = unscaledTime_ + 1e-9 >= w.until;
          break;
        case WaitKind::Until:
          // Without a predicate, Until never becomes ready, whereas While is ready at once.
          ready = w.predicate && w.predicate();
          break;
        case WaitKind::While:
          ready = !w.predicate || !w.predicate();
          break;
        case WaitKind::FixedStep:
          break;
      }
    }
    if (ready) Resume(st);
  }
  std::erase_if(routines_, [](auto& st) { return st->finished; });
}

// ---------------------------------------------------------------- invokes

void World::AddInvoke(Component* owner, std::string method, float delay, float repeat) {
  // A negative delay counts as zero. A repeat of zero or less makes this a single call.
  invokes_.push_back(
      {Ref<Component>(owner), std::move(method), time_ + std::max(0.0f, delay), repeat});
}

void World::CancelInvokes(Component* owner, std::string_view method) {
  // Entries are marked and not erased, because this may be called from a method that RunInvokes is
  // calling. An empty method name matches all of the owner's entries.
  for (auto& inv : invokes_)
    if (inv.owner.get() == owner && (method.empty() || inv.method == method)) inv.cancelled = true;
}

bool World::HasInvoke(const Component* owner, std::string_view method) const {
  for (auto& inv : invokes_)
    if (!inv.cancelled && inv.owner.get() == owner && (method.empty() || inv.method == method))
      return true;
  return false;
}

void World::RunInvokes() {
  // Calls added by the methods below lie past this count and wait for the next frame.
  size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    if (invokes_[i].cancelled || time_ + 1e-9 < invokes_[i].due) continue;
    Component* c = invokes_[i].owner.get();
    if (!c) {
      invokes_[i].cancelled = true;
      continue;
    }
    // Copied, since the called method may add entries and so move the storage this string lives
    // in.
    std::string method = invokes_[i].method;
    // The next time builds on the old due time and not on the clock, so the rhythm does not drift:
    // due at 1.0 with a repeat of 0.5, a call made at 1.02 is next due at 1.5.
    if (invokes_[i].repeat > 0)
      invokes_[i].due += invokes_[i].repeat;
    else
      invokes_[i].cancelled = true;
    c->CallMethod(method);  // may add or cancel invokes
  }
  std::erase_if(invokes_, [](auto& inv) { return inv.cancelled; });
}

// ---------------------------------------------------------------- destruction

void World::ProcessDestroys() {
  // Requests that have come due join the ordinary queue first, so they are carried out in this
  // same pass.
  for (auto& d : delayedDestroys_)
    if (d.target && time_ + 1e-9 >= d.due) {
      Destroy(d.target.get());
      d.target.Reset();
    }
  std::erase_if(delayedDestroys_, [](auto& d) { return !d.target; });

  // Hooks run by the destruction may queue more, so this repeats until both queues are empty. Each
  // queue is moved out before its walk, which leaves new requests a list of their own.
  while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& r : comps)
      if (Component* c = r.get()) DestroyComponentNow(c);
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& r : objs)
      if (GameObject* g = r.get(); g && !g->destroyed_) DestroyNow(g);
  }
  for (Scene* s : scenesToDrop_) std::erase_if(scenes_, [s](auto& p) { return p.get() == s; });
  scenesToDrop_.clear();
  std::erase_if(pendingStarts_, [](auto& r) { return !r; });
  DropDestroyedSlots();
}

void World::DropDestroyedSlots() {
  // Closing up costs one pass over the table, so it waits until a quarter of
  // the slots are empty: amortised O(1) per destroyed object.
  if (emptySlots_ == 0 || emptySlots_ * 4 < objects_.size()) return;
  // Of 1000 slots, 250 must be empty before this runs. The survivors keep their order but move up,
  // so each stored worldIndex_ is renewed.
  std::erase_if(objects_, [](const auto& p) { return !p; });
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldIndex_ = i;
  emptySlots_ = 0;
}

void World::ReleaseComponent(Component* c) {
  // Cuts the links by which the world would reach the component again: tick lists, routines and
  // delayed calls. A caller must do this before the memory is freed.
  updates_.Remove(c);
  fixedUpdates_.Remove(c);
  lateUpdates_.Remove(c);
  StopAllRoutines(c);
  CancelInvokes(c, {});
  c->MarkDead();
}

void World::DestroyComponentNow(Component* c) {
  GameObject* go = c->gameObject_;
  // OnDisable runs only for a component that had its OnEnable, and OnDestroy only for one that had
  // its Awake.
  if (c->onEnableCalled_) {
    c->onEnableCalled_ = false;
    SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
  }
  if (c->awoken_) SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
  ReleaseComponent(c);
  // Erasing the owning pointer frees the component, so this comes last and c must not be used
  // afterwards.
  auto& v = go->components_;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->get() == c) {
      v.erase(it);
      break;
    }
}

void World::DestroyNow(GameObject* go) {
  // Works in passes: mark the subtree, disable it, run OnDestroy, mark late children, detach, then
  // free. Memory is released only in the last pass, so hooks can still reach the other objects of
  // the tree.
  std::vector<GameObject*> order;
  CollectSubtree(go, order);
  // The hooks below run while these lists are walked: from here on the
  // subtree refuses new components and re-parenting (GameObject::Attach,
  // Transform::SetParent), and children its hooks create die with it.
  for (GameObject* g : order) g->beingDestroyed_ = true;
  // Disable the subtree first (OnDisable), then OnDestroy children before parents.
  if (go->activeInHierarchy_ && !tearingDown_) {
    // Goes through the ordinary deactivation, so OnDisable runs while no object of the tree is
    // marked as destroyed yet. During teardown this is skipped, and the loop below calls OnDisable
    // instead.
    go->activeSelf_ = false;
    go->PropagateActive(false);
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GameObject* g = *it;
    // Set before this object's OnDestroy hooks, so searches such as Find no longer return it.
    g->destroyed_ = true;
    [[maybe_unused]] const size_t count = g->components_.size();
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (!c->IsAlive()) continue;
      if (c->onEnableCalled_ && tearingDown_) {
        c->onEnableCalled_ = false;
        SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
      }
      if (c->awoken_) SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
      // The component is marked dead but stays in the vector, which keeps the index loop valid;
      // its memory goes with the object.
      ReleaseComponent(c);
    }
    TOV_INVARIANT(g->components_.size() == count,
                  "a component was added to '" + g->name +
                      "' while it was being destroyed; GameObject::Attach must refuse it");
    g->MarkDead();
  }
  // Children created by the hooks above are part of the tree now.
  CollectSubtree(go, order);
  // Objects found only in this second walk are marked without any hooks being called.
  for (GameObject* g : order)
    if (!g->destroyed_) {
      g->destroyed_ = true;
      g->MarkDead();
    }
  // Detached only after the hooks, so OnDestroy could still look up the parent.
  go->transform_.DetachFromParent();
  if (tearingDown_) return;  // the destructor clears the table in one go
  // Freed children before parents; the slots stay empty until DropDestroyedSlots.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GameObject* g = *it;
    TOV_INVARIANT(objects_[g->worldIndex_].get() == g,
                  "the object table lost track of '" + g->name +
                      "'; only DropDestroyedSlots may move objects in it");
    // Taken out of the table, the object is freed when this round of the loop ends, and its slot
    // stays behind as null.
    std::unique_ptr<GameObject> owned = std::move(objects_[g->worldIndex_]);
    ++emptySlots_;
    // The children were freed in earlier rounds, so these pointers no longer lead anywhere and are
    // dropped before the object itself goes.
    g->transform_.children_.clear();
    g->transform_.parent_ = nullptr;
    ++parentChanges_;
  }
}

}  // namespace tov
