#pragma once
// The game scene: everything a level is played in, built from code and the
// content data. Tools, tests and the window front end all build it here.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/core/ref.h"
#include "engine/core/transform_ref.h"
#include "engine/scene/json_document.h"
#include "game/feedback/sound_manager.h"
#include "game/levelflow/game_controller.h"
#include "game/levelflow/level_manager.h"
#include "game/run/camera_rig.h"
#include "game/run/camera_shake.h"
#include "game/run/character_pooling.h"
#include "game/run/virtual_camera.h"
#include "game/scenes/game_screens.h"
#include "game/services/fire_base_manager.h"

namespace tov {

class SceneBuild;
class World;

struct GameSceneOptions {
  // The run camera: main camera, follow target, state rig and CameraShake.
  // Headless play (simulation, balance runs) leaves it out.
  bool withCamera = true;
  // The UI canvas with every panel, the app controller and the back key:
  // the game as the player sees it. Headless play of one level leaves it out.
  bool withScreens = false;
  // Prefabs of the content folder (content/prefabs/<name>.json).
  std::string poolPrefab = "RunPool";      // CharacterPooling with its member and bullet templates
  std::string cameraPrefab = "RunCamera";  // the camera rig with its framing per state
  // Where prefabs come from; Resources::LoadPrefab when empty.
  std::function<JsonDocument(std::string_view name)> prefabs;
};

// What Build made. References read as null once their object is gone.
struct GameSceneObjects {
  static constexpr std::array<const char*, 5> kCameraStates = {"Start", "Play", "End", "End2",
                                                               "End3"};

  Ref<GameController> game;  // holds gameInfo; its levelManager is the one below
  Ref<LevelManager> levelManager;
  Ref<CharacterPooling> pooling;
  Ref<FireBaseManager> analytics;
  Ref<SoundManager> sound;

  // The run camera (all null without withCamera).
  Ref<Camera> mainCamera;
  TransformRef followTarget;
  Ref<CameraRig> rig;
  Ref<Animator> cameraStates;
  Ref<CameraShake> cameraShake;
  std::array<Ref<VirtualCamera>, kCameraStates.size()> stateCameras;  // in kCameraStates order

  GameScreens screens;  // all null without withScreens

  std::vector<Ref<GameObject>> roots;  // the scene's top objects, in build order
  std::vector<std::string> errors;     // why the scene could not be built
  std::vector<std::string> warnings;   // built, but with a fallback (e.g. built-in tuning)

  bool ok() const { return errors.empty(); }
  // The camera shown in a state ("Play"), or null.
  VirtualCamera* StateCamera(std::string_view state) const;
};

class GameScene {
 public:
  // The scene name the engine's SceneManager knows this scene by.
  static constexpr std::string_view kName = "Game";

  // Builds the scene into `world` and wakes it. On any error nothing of it
  // is left awake (the objects made go at the end of the frame) and `errors`
  // says what was missing or broken.
  static GameSceneObjects Build(World& world, const GameSceneOptions& options = {});

  // The same inside a scene load: the objects wake when the scene activates;
  // errors fail the load.
  static GameSceneObjects BuildInto(SceneBuild& build, const GameSceneOptions& options = {});

  // Registers the builder of the scene named "Game", the whole game with
  // its screens (done at program start; calling it again is harmless).
  static void Register();
};

}  // namespace tov
