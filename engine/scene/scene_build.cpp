/*
 * Creates and loads objects for a scene under construction and runs its queued build steps one per
 * call. Errors from loads and steps gather in one list, and a single entry marks the build as
 * failed.
 */
#include "engine/scene/scene_build.h"

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"

namespace tov {

SceneBuild::SceneBuild(World& world, Scene* scene, std::string sceneName)
    : world_(world), scene_(scene), sceneName_(std::move(sceneName)) {}

GameObject* SceneBuild::Create(std::string name, Transform* parent) {
  // The scene is passed only for a root; a child is given its parent instead.
  return world_.CreateForBuilding(std::move(name), parent, parent ? nullptr : scene_);
}

GameObject* SceneBuild::Load(const nlohmann::json& tree, const std::string& file, Transform* parent,
                             SceneLoadOptions options) {
  // These three settings override the caller's; inactive and prefabs pass through as given.
  options.scene = scene_;
  options.deferActivation = true;
  options.logErrors = false;  // the scene manager reports a failed load as a whole
  SceneLoader::Result r = SceneLoader::LoadTree(tree, file, world_, parent, options);
  for (auto& e : r.errors) Fail(e);
  return r.root;
}

GameObject* SceneBuild::LoadPrefab(std::string_view name, Transform* parent,
                                   SceneLoadOptions options) {
  options.scene = scene_;
  options.deferActivation = true;
  options.logErrors = false;
  SceneLoader::Result r = SceneLoader::LoadPrefab(name, world_, parent, options);
  for (auto& e : r.errors) Fail(e);
  return r.root;
}

// An empty function is dropped, since calling it later would throw.
void SceneBuild::Then(Step step) {
  if (step) steps_.push_back(std::move(step));
}

void SceneBuild::Fail(std::string message) {
  errors_.push_back(std::move(message));
}

void SceneBuild::RunNextStep() {
  if (steps_.empty()) return;
  // Taken off the queue before it runs, so the step can call Then itself, stepsLeft() no longer
  // counts it, and one that throws is not run again. It counts as done either way.
  Step step = std::move(steps_.front());
  steps_.pop_front();
  ++stepsDone_;
  try {
    step(*this);
  } catch (const std::exception& e) {
    Fail("scene \"" + sceneName_ + "\": a build step failed: " + e.what());
  }
}

}  // namespace tov
