#include "game/scenes/game_scene.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_build.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "game/run/run_layers.h"
#include "game/scenes/run_camera_wiring.h"
#include "game/services/master_control.h"

namespace tov {
namespace {

[[maybe_unused]] const bool kRegistered = [] {
  GameScene::Register();
  return true;
}();

// A prefab instance for the scene, still asleep. Errors go to out.errors,
// saying which part of the scene wanted it.
GameObject* LoadPart(SceneBuild& b, const GameSceneOptions& options, const std::string& prefab,
                     const char* part, GameSceneObjects& out) {
  SceneLoadOptions load;
  load.scene = b.scene();
  load.deferActivation = true;
  load.logErrors = false;
  load.prefabs = options.prefabs;
  SceneLoader::Result r = SceneLoader::LoadPrefab(prefab, b.world(), nullptr, load);
  for (const std::string& e : r.errors)
    out.errors.push_back(std::string("game scene, ") + part + " (prefab \"" + prefab + "\"): " + e);
  if (r.ok()) out.roots.emplace_back(r.root);
  return r.root;
}

// The pool wakes with the scene and at once copies its templates, so what
// it copies from must be there.
void CheckPool(GameObject& root, const std::string& prefab, GameSceneObjects& out) {
  const std::string where = Resources::PrefabFile(prefab) + ": ";
  CharacterPooling* pool = root.GetComponentInChildren<CharacterPooling>(true);
  if (!pool) {
    out.errors.push_back(where + "no object with a CharacterPooling");
    return;
  }
  const size_t before = out.errors.size();
  GameObject* member = pool->characterTemp.get();
  if (!member || !member->GetComponent<PlayerCharacter>())
    out.errors.push_back(where +
                         "CharacterPooling.characterTemp must name the crowd member template (an "
                         "object with a PlayerCharacter)");
  GameObject* bullet = pool->bulletTemp.get();
  if (!bullet || !bullet->GetComponent<Bullet>())
    out.errors.push_back(
        where +
        "CharacterPooling.bulletTemp must name the bullet template (an object with a Bullet)");
  if (!pool->trans || !pool->listBulletTrans)
    out.errors.push_back(where +
                         "CharacterPooling.trans and listBulletTrans must name the parents of "
                         "spare members and bullets");
  if (pool->FX_blood.size() < 2 || !pool->FX_blood[0] || !pool->FX_blood[1])
    out.errors.push_back(where +
                         "CharacterPooling.FX_blood must name two blood effects (ObjectAutoHide): "
                         "crowd members first, then enemies");
  if (out.errors.size() == before) out.pooling.Reset(pool);
}

// Leaves a tree that must never run: woken under an inactive holder (so
// nothing of it wakes) and destroyed at the end of the frame.
void Discard(World& world, const std::vector<Ref<GameObject>>& roots) {
  GameObject* holder = world.CreateGameObject("(discarded game scene)");
  holder->SetActive(false);
  for (const Ref<GameObject>& r : roots)
    if (GameObject* go = r.get()) {
      go->transform()->SetParent(holder->transform(), false);
      world.FinishBuilding(go);
    }
  world.Destroy(holder);
}

}  // namespace

VirtualCamera* GameSceneObjects::StateCamera(std::string_view state) const {
  for (size_t i = 0; i < kCameraStates.size(); ++i)
    if (kCameraStates[i] == state) return stateCameras[i].get();
  return nullptr;
}

GameSceneObjects GameScene::BuildInto(SceneBuild& b, const GameSceneOptions& options) {
  GameSceneObjects out;
  RunLayers::ApplyCollisionMatrix();

  // The camera comes first: CameraShake reads the main camera's aspect when it wakes.
  if (options.withCamera)
    if (GameObject* rig = LoadPart(b, options, options.cameraPrefab, "run camera", out))
      RunCameraWiring::Wire(*rig, Resources::PrefabFile(options.cameraPrefab), out);

  GameObject* sound = b.Create("SoundManager");
  out.sound.Reset(sound->AddComponent<SoundManager>());
  out.roots.emplace_back(sound);
  // The service hub brings the game's analytics; a scene played without one
  // (tools, tests of one level) logs through its own.
  if (MasterControl::Instance) {
    out.analytics.Reset(FireBaseManager::Instance.get());
  } else {
    GameObject* analytics = b.Create("FireBaseManager");
    out.analytics.Reset(analytics->AddComponent<FireBaseManager>());
    out.roots.emplace_back(analytics);
  }

  if (GameObject* pool = LoadPart(b, options, options.poolPrefab, "member and bullet pools", out))
    CheckPool(*pool, options.poolPrefab, out);

  // The level play controller; the catalogue below it is the parent of the loaded level.
  GameObject* flow = b.Create("GameController");
  auto* game = flow->AddComponent<GameController>();
  auto* manager = b.Create("LevelManager", flow->transform())->AddComponent<LevelManager>();
  game->levelManager.Reset(manager);
  std::string tuningError;
  GameInfo tuning = GameInfo::Load(GameInfo::kAssetPath, &tuningError);
  if (tuningError.empty()) {
    game->gameInfo = tuning;
  } else {
    out.warnings.push_back(tuningError + "; the run uses the built-in tuning");
    Log::Error(out.warnings.back(), "GameScene");
    game->gameInfo = GameInfo();
    game->gameInfo.source = "built-in defaults";
  }
  out.game.Reset(game);
  out.levelManager.Reset(manager);
  out.roots.emplace_back(flow);

  if (options.withScreens && out.errors.empty()) {
    Camera* camera = out.mainCamera.get();
    out.screens = BuildGameScreens(b, out.roots, camera ? camera->transform() : nullptr);
  }

  for (const std::string& e : out.errors) b.Fail(e);
  return out;
}

GameSceneObjects GameScene::Build(World& world, const GameSceneOptions& options) {
  SceneBuild build(world, world.activeScene(), std::string(kName));
  GameSceneObjects out = BuildInto(build, options);
  if (!out.ok()) {
    Discard(world, out.roots);
    for (const std::string& e : out.errors) Log::Error(e, "GameScene");
    GameSceneObjects failed;  // nothing of the scene to reach
    failed.errors = std::move(out.errors);
    failed.warnings = std::move(out.warnings);
    return failed;
  }
  for (const Ref<GameObject>& r : out.roots)
    if (GameObject* go = r.get()) world.FinishBuilding(go);
  return out;
}

void GameScene::Register() {
  SceneManager::RegisterScene(std::string(kName), [](SceneBuild& b) {
    GameSceneOptions options;
    options.withScreens = true;
    BuildInto(b, options);
  });
}

}  // namespace tov
