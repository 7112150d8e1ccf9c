#pragma once
// What a scene builder works with while its scene is loading. Objects made
// through it stay asleep until the scene activates, so every Awake sees the
// whole scene. Work can be split into steps that run on later frames of a
// background load (one or more steps per frame, see SceneManager).
#include <deque>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene_load_options.h"

namespace tov {

class GameObject;
class Scene;
class Transform;
class World;

class SceneBuild {
 public:
  using Step = std::function<void(SceneBuild&)>;

  SceneBuild(World& world, Scene* scene, std::string sceneName);

  World& world() const { return world_; }
  Scene* scene() const { return scene_; }
  const std::string& sceneName() const { return sceneName_; }

  GameObject* Create(std::string name, Transform* parent = nullptr);
  // An object tree from scene data; file names it in messages. Null on errors
  // (which fail the scene load).
  GameObject* Load(const nlohmann::json& tree, const std::string& file, Transform* parent = nullptr,
                   SceneLoadOptions options = {});
  GameObject* LoadPrefab(std::string_view name, Transform* parent = nullptr,
                         SceneLoadOptions options = {});
  // Queues more work; steps run in the order they were queued.
  void Then(Step step);
  // Fails the scene load: the scene is dropped and the current one stays.
  void Fail(std::string message);

  bool failed() const { return !errors_.empty(); }
  const std::vector<std::string>& errors() const { return errors_; }

  // Used by the scene manager.
  bool HasSteps() const { return !steps_.empty(); }
  size_t stepsDone() const { return stepsDone_; }
  size_t stepsLeft() const { return steps_.size(); }
  void RunNextStep();

 private:
  World& world_;
  Scene* scene_;
  std::string sceneName_;
  std::deque<Step> steps_;
  size_t stepsDone_ = 0;
  std::vector<std::string> errors_;
};

}  // namespace tov
