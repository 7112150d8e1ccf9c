/*
 * Checks that the game scene comes out complete or not at all. Good content is built directly,
 * with and without a camera, and also loaded by name through the scene manager. Broken content is
 * made either by changing a prefab in memory or by pointing Resources at another content folder;
 * the errors, the log and the static instances then show what was left behind. The content root is
 * shared by the whole process, so each test that moves it puts it back before its first check.
 */
#include <gtest/gtest.h>
#include <source_dir.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "game/run/run_layers.h"
#include "tests/game/scenes/game_scene_fixture.h"

namespace tov::test {
namespace {

class GameSceneBuildTest : public GameSceneFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(GameSceneBuildTest, EveryManagerIsReachableThroughItsInstance) {
  const bool withCamera = GetParam();
  BuildScene(withCamera);
  ASSERT_TRUE(scene.ok());

  EXPECT_EQ(GameController::Instance.get(), scene.game.get());
  EXPECT_EQ(LevelManager::Instance.get(), scene.levelManager.get());
  // The link between the two managers must lead to the same object as the static instance, or
  // parts of the game would talk to different level managers.
  EXPECT_EQ(GameController::Instance->levelManager.get(), LevelManager::Instance.get());
  EXPECT_EQ(CharacterPooling::Instance(), scene.pooling.get());
  EXPECT_EQ(FireBaseManager::Instance.get(), scene.analytics.get());
  EXPECT_EQ(SoundManager::Instance.get(), scene.sound.get());
  // Being registered is not enough: each manager must also sit on an object that is active along
  // with all its parents.
  for (Component* c : std::initializer_list<Component*>{scene.game.get(), scene.levelManager.get(),
                                                        scene.pooling.get(), scene.analytics.get(),
                                                        scene.sound.get()}) {
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->gameObject()->activeInHierarchy()) << c->gameObject()->name;
  }

  // The tuning record is the content's asset, and the pools were filled at once.
  EXPECT_EQ(scene.game->gameInfo.source, GameInfo::kAssetPath);
  EXPECT_TRUE(scene.warnings.empty()) << ::testing::PrintToString(scene.warnings);
  CharacterPooling* pool = scene.pooling.get();
  EXPECT_TRUE(pool->isInit);
  // One number sizes both pools, the members and the bullets.
  EXPECT_EQ(static_cast<int>(pool->listChars.size()), pool->num);
  EXPECT_EQ(static_cast<int>(pool->listBullets.size()), pool->num);

  // Bullets meet neither members nor each other; members pass the dead.
  const int bullet = RunLayers::Get(RunLayers::kBullet),
            member = RunLayers::Get(RunLayers::kCharacter);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(bullet, member));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(bullet, bullet));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(member, RunLayers::Get(RunLayers::kEnemyDie)));

  // The headless build ends here, after checking that no camera part was made. Everything below
  // needs the camera prefab.
  if (!withCamera) {
    EXPECT_EQ(CameraShake::Instance.get(), nullptr);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_FALSE(scene.rig);
    return;
  }
  EXPECT_EQ(CameraShake::Instance.get(), scene.cameraShake.get());
  ASSERT_TRUE(scene.mainCamera);
  EXPECT_EQ(Camera::main(), scene.mainCamera.get());
  // Later gates wait on the ObjectToHide layer, so they stay out of the picture only as long as
  // the main camera skips it.
  EXPECT_FALSE(scene.mainCamera->SeesLayer(RunLayers::Get(RunLayers::kObjectToHide)));
  EXPECT_FALSE(scene.mainCamera->SeesLayer(RunLayers::Get(RunLayers::kEnemyHide)));
  EXPECT_TRUE(scene.mainCamera->SeesLayer(RunLayers::Get(RunLayers::kObjectFog)));
  EXPECT_TRUE(scene.mainCamera->SeesLayer(0));

  std::set<VirtualCamera*> distinct;
  for (const Ref<VirtualCamera>& c : scene.stateCameras) {
    ASSERT_TRUE(c);
    distinct.insert(c.get());
  }
  // The set drops repeated pointers, so two states sharing one camera would make it smaller than
  // the list of states.
  EXPECT_EQ(distinct.size(), GameSceneObjects::kCameraStates.size());
  CameraShake* shake = scene.cameraShake.get();
  EXPECT_EQ(shake->stateRig.get(), scene.rig.get());
  EXPECT_EQ(shake->stateAnimator.get(), scene.cameraStates.get());
  // The camera that follows the crowd must be the one shown in the Play state, and its target the
  // same transform the shake moves as the crowd's centre.
  EXPECT_EQ(shake->followCamera.get(), scene.StateCamera("Play"));
  EXPECT_EQ(shake->followCenterTrans.get(), scene.followTarget.get());
  EXPECT_EQ(scene.StateCamera("Play")->follow.get(), scene.followTarget.get());
  EXPECT_EQ(scene.rig->animatedTarget.get(), scene.cameraStates.get());
  // Before any level the rig shows the start camera.
  EXPECT_EQ(scene.cameraStates->currentStateName(), "Start");
  EXPECT_EQ(scene.rig->liveCamera(), scene.StateCamera("Start"));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutCamera, GameSceneBuildTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Camera" : "Headless"; });

class GameSceneLoadTest : public GameSceneFixture {};

TEST_F(GameSceneLoadTest, LoadSceneByNameBuildsTheGameScene) {
  // Loading by name needs the scene's builder to be registered already; this tells a missing
  // registration apart from a failed build.
  ASSERT_TRUE(SceneManager::SceneExists(GameScene::kName));
  auto op = SceneManager::Of(world).LoadScene(GameScene::kName);
  Step(3);  // built at the end of a frame, awake in the next, first frame in the one after
  ASSERT_TRUE(op->isDone());
  ASSERT_FALSE(op->failed()) << ::testing::PrintToString(op->errors());
  ASSERT_TRUE(GameController::Instance);
  EXPECT_EQ(GameController::Instance->gameObject()->scene(), world.activeScene());
  EXPECT_EQ(world.activeScene()->name, GameScene::kName);
  EXPECT_TRUE(LevelManager::Instance);
  EXPECT_NE(CharacterPooling::Instance(), nullptr);
  EXPECT_TRUE(FireBaseManager::Instance);
  EXPECT_TRUE(SoundManager::Instance);
  EXPECT_TRUE(CameraShake::Instance);
  EXPECT_NE(Camera::main(), nullptr);
}

// ---------------------------------------------------------------- broken content

// A prefab of the content with one change.
using PrefabEdit = void (*)(nlohmann::json&);

// One way to break the content. The two prefab names go to the builder as they are, so a name that
// does not exist is a case by itself; the other cases keep the good names and change one prefab.
struct BrokenCase {
  const char* name;
  std::string poolPrefab;
  std::string cameraPrefab;
  std::string editedPrefab;  // which prefab `edit` changes ("" for none)
  // Null when no prefab is edited; the loader compares names first and so does not call it then.
  PrefabEdit edit;
  const char* expected;  // a part of the error
};

// Takes out just the rig's line that ties the state End2 to a camera. The rest of the prefab stays
// valid, so the error has to come from the check that every state has a camera.
void DropEnd2(nlohmann::json& rig) {
  for (auto& child : rig["children"])
    if (child["name"] == "CameraRig")
      for (auto& c : child["components"])
        if (c["type"] == "CameraRig") {
          auto& lines = c["fields"]["instructions"];
          for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i]["state"] == "End2") lines.erase(i);
        }
}

// The field stays in place with a null value, so the prefab can still be read and only the missing
// template is left to complain about.
void DropMemberTemplate(nlohmann::json& pool) {
  for (auto& c : pool["components"])
    if (c["type"] == "CharacterPooling") c["fields"]["characterTemp"] = nullptr;
}

void UnfollowPlay(nlohmann::json& rig) {
  // Relies on the follow field belonging to the first component of PlayCam. Indexing a missing key
  // creates it in this JSON library, so if the components were reordered the edit would land in
  // the wrong one without an error.
  for (auto& child : rig["children"])
    if (child["name"] == "CameraRig")
      for (auto& cam : child["children"])
        if (cam["name"] == "PlayCam") cam["components"][0]["fields"]["follow"] = nullptr;
}

class GameSceneBrokenTest : public GameSceneFixture,
                            public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(GameSceneBrokenTest, SaysWhatIsWrongAndLeavesNothingAwake) {
  const BrokenCase& c = GetParam();
  GameSceneOptions options;
  options.poolPrefab = c.poolPrefab;
  options.cameraPrefab = c.cameraPrefab;
  // The builder reads its prefabs through this function, which lets a case change one of them
  // without writing to the content folder.
  options.prefabs = [&c](std::string_view name) {
    JsonDocument doc = Resources::LoadPrefab(name);
    // A prefab that cannot be loaded is handed on as it came, so its own error reaches the
    // builder.
    if (!doc || name != c.editedPrefab) return doc;
    // The edit works on a copy, because the loaded document is held by a shared pointer and may
    // have other users.
    auto edited = std::make_shared<nlohmann::json>(*doc);
    c.edit(*edited);
    doc.data = edited;
    return doc;
  };
  scene = GameScene::Build(world, options);
  EXPECT_FALSE(scene.ok());
  bool named = false;
  // The expected text may be in any of the errors, since one fault can lead to several.
  for (const std::string& e : scene.errors)
    named = named || e.find(c.expected) != std::string::npos;
  EXPECT_TRUE(named) << "expected \"" << c.expected << "\" in "
                     << ::testing::PrintToString(scene.errors);
  EXPECT_TRUE(Log::Contains(c.expected));
  EXPECT_FALSE(scene.game);
  // Gives objects left over from the failed build the chance to wake and register themselves,
  // which the checks below would then notice.
  Step(2);
  EXPECT_FALSE(GameController::Instance);
  EXPECT_EQ(CharacterPooling::Instance(), nullptr);
  EXPECT_FALSE(CameraShake::Instance);
  EXPECT_TRUE(world.FindObjectsOfType<GameController>(true).empty());
  EXPECT_TRUE(world.FindObjectsOfType<PlayerCharacter>(true).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameSceneBrokenTest,
    ::testing::Values(BrokenCase{"MissingPool", "NoSuchPool", "RunCamera", "", nullptr,
                                 "prefabs/NoSuchPool.json"},
                      BrokenCase{"MissingCamera", "RunPool", "NoSuchCamera", "", nullptr,
                                 "prefabs/NoSuchCamera.json"},
                      BrokenCase{"PoolWithoutMemberTemplate", "RunPool", "RunCamera", "RunPool",
                                 DropMemberTemplate, "CharacterPooling.characterTemp"},
                      BrokenCase{"RigWithoutEnd2", "RunPool", "RunCamera", "RunCamera", DropEnd2,
                                 "no camera for the state \"End2\""},
                      BrokenCase{"PlayCameraFollowsNothing", "RunPool", "RunCamera", "RunCamera",
                                 UnfollowPlay, "follows nothing"}),
    [](const auto& info) { return std::string(info.param.name); });

// The speed is a word where a number belongs. Such a fault costs one warning that names the field,
// and the scene is still built with the default values.
TEST_F(GameSceneLoadTest, ABrokenTuningAssetFallsBackToTheBuiltInTuning) {
  // The content's prefabs beside a tuning asset with a bad value.
  namespace fs = std::filesystem;
  const fs::path content = Resources::ContentRoot();
  // Named for this process: other checkouts may run the same test at once.
  const fs::path root =
      fs::path(::testing::TempDir()) / ("game_scene_bad_tuning_" + std::to_string(getpid()));
  // Clears what an earlier run with the same process number may have left.
  fs::remove_all(root);
  fs::create_directories(root / "tuning");
  // The target is made absolute because a relative one would be looked up from the link's own
  // folder, not from the working directory.
  fs::create_directory_symlink(fs::absolute(content / "prefabs"), root / "prefabs");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // build reads it.
  std::ofstream(root / "tuning/game_info.json") << R"({ "runSpeed": "fast" })";
  Resources::SetContentRoot(root);
  scene = GameScene::Build(world, {});
  // Put back before the first ASSERT: a failing one returns at once and would leave the wrong
  // content root to the tests that follow.
  Resources::SetContentRoot({});
  ASSERT_TRUE(scene.ok()) << ::testing::PrintToString(scene.errors);
  ASSERT_EQ(scene.warnings.size(), 1u);
  EXPECT_NE(scene.warnings[0].find("runSpeed"), std::string::npos) << scene.warnings[0];
  EXPECT_TRUE(Log::Contains("built-in tuning"));
  Step();
  EXPECT_EQ(GameController::Instance.get(), scene.game.get());
  // Compared with a freshly made GameInfo, so the test keeps holding when the default speed is
  // retuned.
  EXPECT_FLOAT_EQ(scene.game->gameInfo.runSpeed, GameInfo().runSpeed);
  fs::remove_all(root);
}

TEST_F(GameSceneLoadTest, ABrokenGameSceneLeavesTheCurrentSceneLoaded) {
  // The registered builder reports through the scene load: the load fails
  // and the scene that was there stays.
  Scene* before = world.activeScene();
  // An object in the old scene; it shows that the scene's contents survive the failed load as well
  // as the scene itself.
  GameObject* keeper = world.CreateGameObject("Keeper");
  Resources::SetContentRoot(std::filesystem::path(TOVARIN_SOURCE_DIR) / "tests/game/scenes/data");
  auto op = SceneManager::Of(world).LoadScene(GameScene::kName);
  // The scene is built at the end of a frame, not inside LoadScene, so the changed content root
  // has to stay in place over these steps.
  Step(2);
  Resources::SetContentRoot({});
  ASSERT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  // The very same scene object must still be active, not an empty one made in its place.
  EXPECT_EQ(world.activeScene(), before);
  EXPECT_TRUE(keeper->activeInHierarchy());
  EXPECT_FALSE(GameController::Instance);
}

}  // namespace
}  // namespace tov::test
