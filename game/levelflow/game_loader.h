#pragma once
#include <memory>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace tov {

class SceneLoadOperation;

// The loader scene's one component: loads the game scene (build index 1) in
// the background behind a progress bar and an animated "LOADING" caption.
// The bar shows the real progress up to 0.9; then it starts again at 0.45
// and fills to 1 over what is left of a 2-second minimum, so a fast load
// still reads as a loading screen rather than a flash. A load that fails
// stops the bar and says so in the caption instead of waiting for ever.
class GameLoader : public Component {
 public:
  static constexpr float kStartDelay = 0.1f;
  static constexpr float kMinimumSeconds = 2.0f;
  static constexpr float kHeldProgress =
      0.9f;  // what a finished load reports until it may activate
  static constexpr float kRestartFill = 0.45f;
  static constexpr float kActivateDelay = 0.3f;
  static constexpr float kCaptionStep = 0.15f;
  static constexpr int kGameSceneIndex = 1;

  Ref<Text> text;
  Ref<Image> loadingBar;

  void Start() override;
  // Starts the load routine again.
  void LoadScene();

  // The load under way (null before it starts); for tests and tools.
  const std::shared_ptr<SceneLoadOperation>& operation() const { return operation_; }
  bool failed() const { return failed_; }

  static void Reflect(TypeBuilder<GameLoader>& t) {
    t.Field("text", &GameLoader::text).Field("loadingBar", &GameLoader::loadingBar);
  }

 private:
  Routine LoadRoutine();
  Routine CaptionRoutine();
  void SetFill(float amount);

  std::shared_ptr<SceneLoadOperation> operation_;
  bool failed_ = false;
};

}  // namespace tov
