#pragma once
// The state of one scene load, shared between the scene manager and whoever
// waits for it (the loader screen's progress bar).
#include <functional>
#include <string>
#include <vector>

namespace tov {

class Scene;

class SceneLoadOperation {
 public:
  explicit SceneLoadOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

  // 0 to 0.9 while the scene is being built, held at 0.9 while activation is
  // not allowed, 1 once the new scene is active.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  // When false, a finished load waits at 0.9 until this is set true.
  bool allowSceneActivation = true;
  // Called once when the load ends, loaded or failed.
  std::function<void(SceneLoadOperation&)> completed;

  const std::string& sceneName() const { return sceneName_; }
  // The scene being built, then the loaded scene; null after a failure.
  Scene* scene() const { return scene_; }
  bool failed() const { return failed_; }
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  friend class SceneManager;
  std::string sceneName_;
  Scene* scene_ = nullptr;
  float progress_ = 0.0f;
  bool done_ = false;
  bool failed_ = false;
  std::vector<std::string> errors_;
};

}  // namespace tov
