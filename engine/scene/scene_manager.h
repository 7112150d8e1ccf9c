#pragma once
// Scenes by name: a scene is either a file content/scenes/<name>.json (an
// object with an "objects" array of top objects) or a builder function
// registered in code. Loading replaces every loaded scene; objects marked
// DontDestroyOnLoad survive.
//
// Timing: the new scene is built (at once for LoadScene, in steps across
// frames for LoadSceneAsync) at the end of frames; once it is complete and
// activation is allowed, the old scenes are unloaded at the end of that frame
// (their objects get OnDisable/OnDestroy then), and the new scene's objects
// wake (Awake, OnEnable) at the start of the next frame's update phase, before
// Update. A load that fails leaves the current scene as it is.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/scene/scene_build.h"
#include "engine/scene/scene_load_operation.h"

namespace tov {

class Scene;

// How much of a background load runs per frame.
enum class LoadingPriority { Low, BelowNormal, Normal, High };

class SceneManager : public EngineSystem {
 public:
  using Builder = std::function<void(SceneBuild&)>;
  static constexpr std::string_view kSceneFolder = "scenes";

  // Registered builders serve every world; a builder wins over a file of the same name.
  static void RegisterScene(std::string name, Builder builder);
  static bool IsRegistered(std::string_view name);
  // The scenes of the build in order, for loading by index.
  static void SetBuildScenes(std::vector<std::string> names);
  static std::string BuildSceneName(int index);  // "" when out of range

  static SceneManager& Of(World& world);
  static SceneManager& Current();

  // Registered, or a file in content/scenes/. why (optional) says what is missing.
  static bool SceneExists(std::string_view name, std::string* why = nullptr);

  std::shared_ptr<SceneLoadOperation> LoadScene(std::string_view name);
  std::shared_ptr<SceneLoadOperation> LoadScene(int buildIndex);
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);

  void SetBackgroundLoadingPriority(LoadingPriority p) { priority_ = p; }
  LoadingPriority backgroundLoadingPriority() const { return priority_; }
  // Build steps per frame of a background load at the current priority.
  int stepsPerFrame() const;
  bool isLoading() const { return !queue_.empty() || !waking_.empty(); }

  void BeforeUpdate(World& world) override;
  void EndOfFrame(World& world) override;

 private:
  struct Load {
    std::shared_ptr<SceneLoadOperation> op;
    std::unique_ptr<SceneBuild> build;
    bool async = false;
  };

  std::shared_ptr<SceneLoadOperation> Request(std::string_view name, bool async);
  std::shared_ptr<SceneLoadOperation> RequestIndex(int index, bool async);
  void Start(World& world, Load& load);
  void RunSteps(World& world, Load& load, int budget);
  void Fail(World& world, Load& load);
  void Swap(World& world, Load& load);
  static void Complete(SceneLoadOperation& op);

  std::deque<Load> queue_;
  std::vector<std::shared_ptr<SceneLoadOperation>> waking_;
  LoadingPriority priority_ = LoadingPriority::BelowNormal;
};

}  // namespace tov
