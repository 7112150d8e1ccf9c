/*
 * Loads scenes by name through a queue that is worked at the end of each frame, front load first.
 * A request checks the name and queues an operation; EndOfFrame then creates a hidden scene, runs
 * build steps in it and swaps it in for the loaded scenes. BeforeUpdate later wakes the new
 * objects and completes the operation. Builders and the build list sit in one registry shared by
 * the managers of all worlds, while the queue and the waking list belong to one manager.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "engine/scene/tree_builder.h"

namespace tov {
namespace {

struct Registry {
  // The transparent std::less<> lets find take a string_view without building a std::string.
  std::map<std::string, SceneManager::Builder, std::less<>> builders;
  std::vector<std::string> buildScenes;
};

Registry& GetRegistry() {
  // A function-local static is built on first use, so static initialisers in other files can
  // register scenes whatever order they run in.
  static Registry r;
  return r;
}

[[maybe_unused]] const bool kSceneManagerRegistered = [] {
  // Late in every phase: the swap at the end of the frame follows the other systems.
  RegisterEngineSystem({1000, [] { return std::make_unique<SceneManager>(); }});
  return true;
}();

std::string SceneFile(std::string_view name) {
  return std::string(SceneManager::kSceneFolder) + "/" + std::string(name) + ".json";
}

// Compares addresses and never reads through s, so it can be asked about a scene that has already
// been unloaded.
bool HasScene(World& world, const Scene* s) {
  for (auto& p : world.scenes())
    if (p.get() == s) return true;
  return false;
}

// The builder of a scene file: read and check it, then one step per top
// object, then bind the references.
void BuildFromFile(SceneBuild& b) {
  std::string file = SceneFile(b.sceneName());
  JsonDocument doc = Resources::LoadJson(file);
  if (!doc) {
    b.Fail(doc.error);
    return;
  }
  // find on a JSON value that is not an object returns end(), so it may run before the is_object
  // test.
  auto objects = doc->find("objects");
  if (!doc->is_object() || objects == doc->end() || !objects->is_array()) {
    b.Fail(doc.file + ": a scene file is an object with an \"objects\" array of top objects");
    return;
  }
  for (auto it = doc->begin(); it != doc->end(); ++it)
    if (it.key() != "objects" && it.key() != "comment")
      b.Fail(doc.file + ": unknown key \"" + it.key() + "\"; allowed: objects, comment");
  SceneLoadOptions options;
  options.scene = b.scene();
  // The objects must stay asleep until the swap is done; BeforeUpdate wakes them. Logging is off
  // here because SceneManager::Fail logs the collected errors.
  options.deferActivation = true;
  options.logErrors = false;
  // Shared by the steps below, which may run in different frames. If they are dropped before
  // Finish has run, the last copy to go destroys the builder, and its destructor discards the
  // objects built so far.
  auto tree = std::make_shared<TreeBuilder>(b.world(), doc.file, nullptr, options);
  for (size_t i = 0; i < objects->size(); ++i)
    b.Then([tree, doc, i](SceneBuild&) {
      const nlohmann::json& o = (*doc)["objects"][i];
      if (!o.is_object())
        tree->AddError(doc.file + ": objects[" + std::to_string(i) + "]: expected an object, got " +
                       o.dump().substr(0, 60));
      else
        tree->AddRoot(o);
    });
  b.Then([tree](SceneBuild& b) {
    if (!tree->Finish())
      for (auto& e : tree->errors()) b.Fail(e);
  });
}

}  // namespace

void SceneManager::RegisterScene(std::string name, Builder builder) {
  GetRegistry().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) {
  auto& b = GetRegistry().builders;
  return b.find(name) != b.end();
}

void SceneManager::SetBuildScenes(std::vector<std::string> names) {
  GetRegistry().buildScenes = std::move(names);
}

std::string SceneManager::BuildSceneName(int index) {
  auto& list = GetRegistry().buildScenes;
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : std::string();
}

SceneManager& SceneManager::Of(World& world) {
  if (auto* m = world.GetSystem<SceneManager>()) return *m;
  world.AddSystem(std::make_unique<SceneManager>());
  return *world.GetSystem<SceneManager>();
}

SceneManager& SceneManager::Current() {
  return Of(World::Current());
}

bool SceneManager::SceneExists(std::string_view name, std::string* why) {
  if (IsRegistered(name)) return true;
  std::string relative, error;
  // A message from NormalizePath is kept; the one about '/' is used only when error is still
  // empty.
  if (name.empty())
    error = "empty scene name";
  else if (Resources::NormalizePath(SceneFile(name), relative, error) &&
           name.find('/') == std::string_view::npos) {
    // With an error_code, is_regular_file returns false instead of throwing when the file cannot
    // be examined.
    std::error_code ec;
    if (std::filesystem::is_regular_file(Resources::ContentRoot() / relative, ec)) return true;
    error = "no builder registered and no file " + relative + " in " +
            Resources::ContentRoot().string();
  } else if (error.empty()) {
    error = "scene names cannot contain '/'";
  }
  if (why) *why = "unknown scene \"" + std::string(name) + "\": " + error;
  return false;
}

int SceneManager::stepsPerFrame() const {
  // A file with 5 top objects takes 7 steps: reading it, 5 objects, and binding. At Normal that is
  // 4 frames of 2, 2, 2 and 1 steps.
  switch (priority_) {
    case LoadingPriority::Low:
    case LoadingPriority::BelowNormal:
      return 1;
    case LoadingPriority::Normal:
      return 2;
    case LoadingPriority::High:
      return 4;
  }
  return 1;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadScene(std::string_view name) {
  return Request(name, false);
}
std::shared_ptr<SceneLoadOperation> SceneManager::LoadScene(int buildIndex) {
  return RequestIndex(buildIndex, false);
}
std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  return Request(name, true);
}
std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  return RequestIndex(buildIndex, true);
}

std::shared_ptr<SceneLoadOperation> SceneManager::RequestIndex(int index, bool async) {
  std::string name = BuildSceneName(index);
  // BuildSceneName gives "" for a bad index, so an empty entry in the build list is reported the
  // same way.
  if (!name.empty()) return Request(name, async);
  auto op = std::make_shared<SceneLoadOperation>("#" + std::to_string(index));
  op->failed_ = true;
  op->errors_.push_back("no scene with build index " + std::to_string(index) + " (the build has " +
                        std::to_string(GetRegistry().buildScenes.size()) + " scenes)");
  Log::Error(op->errors_.back());
  // The operation is complete before the caller receives it, so no callback can be set yet; its
  // state and errors tell the outcome.
  Complete(*op);
  return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::Request(std::string_view name, bool async) {
  auto op = std::make_shared<SceneLoadOperation>(std::string(name));
  std::string why;
  if (!SceneExists(name, &why)) {
    op->failed_ = true;
    op->errors_.push_back(why);
    Log::Error(why);
    Complete(*op);
    return op;
  }
  queue_.push_back({op, nullptr, async});
  return op;
}

void SceneManager::Complete(SceneLoadOperation& op) {
  op.done_ = true;
  if (!op.failed_) op.progress_ = 1.0f;
  if (op.completed) {
    // Moved out and cleared before the call, so it runs once and may itself set a new callback on
    // the operation.
    auto callback = std::move(op.completed);
    op.completed = nullptr;
    callback(op);
  }
}

void SceneManager::Start(World& world, Load& load) {
  Scene* scene = world.CreateScene(load.op->sceneName());
  scene->isLoaded = false;  // hidden from queries until it replaces the current scenes
  load.op->scene_ = scene;
  load.build = std::make_unique<SceneBuild>(world, scene, load.op->sceneName());
  auto& builders = GetRegistry().builders;
  // Either choice is queued as one step, and that step may add more while it runs.
  if (auto it = builders.find(load.op->sceneName()); it != builders.end())
    load.build->Then(it->second);
  else
    load.build->Then(BuildFromFile);
}

void SceneManager::RunSteps(World& world, Load& load, int budget) {
  SceneBuild& b = *load.build;
  // Objects a builder makes with plain CreateGameObject belong to the new scene too.
  Scene* previous = world.activeScene();
  world.SetActiveScene(load.op->scene_);
  while (budget-- > 0 && b.HasSteps() && !b.failed()) b.RunNextStep();
  // A step may have unloaded the previous scene, so it is looked up again rather than restored
  // through a stale pointer.
  if (HasScene(world, previous))
    world.SetActiveScene(previous);
  else
    world.SetActiveScene(nullptr);
  size_t total = b.stepsDone() + b.stepsLeft();
  // Building covers 0 to 0.9 and the rest waits for the swap and waking: 3 steps done and 3 left
  // give 0.45.
  float p = total ? 0.9f * static_cast<float>(b.stepsDone()) / static_cast<float>(total) : 0.9f;
  // Steps that add steps raise the total, which could lower the share; max keeps the shown
  // progress from going back.
  load.op->progress_ = std::max(load.op->progress_, std::min(p, 0.9f));
}

void SceneManager::Fail(World& world, Load& load) {
  SceneLoadOperation& op = *load.op;
  op.failed_ = true;
  op.errors_ = load.build->errors();
  Log::Error("scene \"" + op.sceneName() + "\" was not loaded (" +
             std::to_string(op.errors_.size()) + " errors); the current scene stays");
  for (auto& e : op.errors_) Log::Error(e);
  // The scene may be gone already, which is one of the reasons a load fails.
  if (HasScene(world, op.scene_)) world.UnloadScene(op.scene_);
  op.scene_ = nullptr;
  Complete(op);
}

void SceneManager::Swap(World& world, Load& load) {
  Scene* next = load.op->scene_;
  // Collected first, so the loop over the world's scenes does not depend on UnloadScene leaving
  // that list alone. Scenes not marked loaded are passed over.
  std::vector<Scene*> old;
  for (auto& s : world.scenes())
    if (s.get() != next && s->isLoaded) old.push_back(s.get());
  for (Scene* s : old) world.UnloadScene(s);
  next->isLoaded = true;
  world.SetActiveScene(next);
  waking_.push_back(load.op);
}

void SceneManager::EndOfFrame(World& world) {
  if (queue_.empty()) return;
  // Fail can run a callback that queues another load. push_back on a deque keeps references to its
  // elements valid, and this load stays at the front until it is popped.
  Load& load = queue_.front();
  // A missing build marks a load that has not been started yet.
  if (!load.build) Start(world, load);
  if (!HasScene(world, load.op->scene_)) {
    load.build->Fail("scene \"" + load.op->sceneName() + "\" was unloaded while it was loading");
  } else {
    RunSteps(world, load, load.async ? stepsPerFrame() : INT_MAX);
  }
  if (load.build->failed()) {
    Fail(world, load);
    queue_.pop_front();
    return;
  }
  if (load.build->HasSteps()) return;
  load.op->progress_ = 0.9f;
  // The finished load stays at the front, so requests queued behind it wait until activation is
  // allowed.
  if (load.async && !load.op->allowSceneActivation) return;
  Swap(world, load);
  queue_.pop_front();
}

void SceneManager::BeforeUpdate(World& world) {
  if (waking_.empty()) return;
  // The list is taken out first, so code run while waking sees waking_ empty and isLoading() no
  // longer counts these loads.
  auto waking = std::move(waking_);
  waking_.clear();
  for (auto& op : waking) {
    // The scene may have been unloaded since the swap; then nothing wakes, but the operation is
    // still completed below.
    if (HasScene(world, op->scene_))
      for (GameObject* root : world.RootObjects(op->scene_))
        if (!root->destroyRequested()) world.FinishBuilding(root);
    Complete(*op);
  }
}

}  // namespace tov
