#include "tests/game/scenes/app_scenes_fixture.h"

#include "engine/scene/scene_manager.h"
#include "game/scenes/loader_scene.h"

namespace tov::test {

AppScenes::AppScenes(std::string_view scene) {
  // The game registers both scenes at program start; a test may have set
  // another list of build scenes before this.
  SceneManager::Of(world).LoadScene(scene);
  Step(2);  // built at the end of the first frame, awake in the second
}

AppScenes::~AppScenes() {
  LoaderScene::Register();  // a test may have changed the build's scene list
}

bool AppScenes::StepUntil(const std::function<bool()>& pred, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f) && !pred(); ++i) Step();
  return pred();
}

}  // namespace tov::test
