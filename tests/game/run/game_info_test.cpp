/*
 * Checks the ways in which the run's tuning values are filled: loaded from a JSON asset by path,
 * loaded by the controller when it comes to life, or read from scene data through the field codec.
 * In each case the record starts with its built-in defaults, and source tells where its values
 * came from. An asset that fails to load leaves both untouched.
 */
#include "game/run/game_info.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "game/levelflow/game_controller.h"
#include "game/run/run_context.h"
#include "tests/engine/store/temp_folder.h"

namespace tov {
namespace {

// Reads the real asset under the normal content root, so a change to a tuning value there has to
// be made here too.
TEST(GameInfoTest, ShippedAssetLoadsEveryValue) {
  std::string error;
  GameInfo info = GameInfo::Load(GameInfo::kAssetPath, &error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(info.source, GameInfo::kAssetPath);
  EXPECT_FLOAT_EQ(info.movementPerSwipe, 0.013f);
  EXPECT_FLOAT_EQ(info.minOffset, 0.01f);
  EXPECT_FLOAT_EQ(info.maxRangeX, 4.0f);
  EXPECT_FLOAT_EQ(info.runSpeed, 0.1f);
  EXPECT_FLOAT_EQ(info.runShootSpeed, 0.05f);
  EXPECT_FLOAT_EQ(info.delayChecking, 0.2f);
  EXPECT_FLOAT_EQ(info.minRangeToAttack, 15.0f);
  EXPECT_FLOAT_EQ(info.timeDelayCharacterAttack, 0.6f);
  EXPECT_FLOAT_EQ(info.bulletSpeed, 30.0f);
  EXPECT_FLOAT_EQ(info.enemySpeed, 0.05f);
  EXPECT_EQ(info.enemyDieMat, "EnemyDie");
}

class GameInfoAssetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder.Path() / "tuning");
    Resources::SetContentRoot(folder.Path());
  }
  // The content root is shared by the whole process. Without this reset, later tests that read the
  // shipped asset would look in the temporary folder.
  void TearDown() override { Resources::SetContentRoot({}); }
  void Write(const std::string& text) {
    testing::WriteFile(folder.File("tuning/game_info.json"), text);
  }
  testing::TempFolder folder;
};

// mentions is a piece of text that the error has to contain, so that the message points at the
// file, key or type at fault.
struct BadAsset {
  const char* text;
  const char* mentions;
};
class GameInfoBadAssetTest : public GameInfoAssetTest,
                             public ::testing::WithParamInterface<BadAsset> {};

TEST_P(GameInfoBadAssetTest, BadAssetNamesTheProblemAndKeepsTheDefaults) {
  Write(GetParam().text);
  std::string error;
  GameInfo info = GameInfo::Load(GameInfo::kAssetPath, &error);
  EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
  // The first asset gives a valid 0.3 before it breaks off, yet the default of 0.1 must stay: a
  // bad asset is not applied in part.
  EXPECT_FLOAT_EQ(info.runSpeed, 0.1f);
  EXPECT_EQ(info.source, "");
}
// A misspelt or unknown key is an error as well, not something to skip. Otherwise a typing mistake
// would leave the default in force unnoticed.
INSTANTIATE_TEST_SUITE_P(Assets, GameInfoBadAssetTest,
                         ::testing::Values(BadAsset{"{ \"runSpeed\": 0.3, ", "game_info.json"},
                                           BadAsset{"{\"runSpeed\": \"fast\"}", "runSpeed"},
                                           BadAsset{"{\"runSped\": 0.3}", "runSped"},
                                           BadAsset{"[1, 2]", "object"},
                                           BadAsset{"{\"skin\": 3}", "skin"}));

TEST_F(GameInfoAssetTest, ControllerReadsTheAssetWhenItComesToLifeAndSaysWhenItCannot) {
  Write("{\"runSpeed\": 0.25, \"bulletSpeed\": 12}");
  {
    // The inner scope ends this world and its controller before the second one is made, so the two
    // do not exist side by side.
    World world;
    auto* game = world.CreateGameObject("Game")->AddComponent<GameController>();
    EXPECT_FLOAT_EQ(game->gameInfo.runSpeed, 0.25f);
    // Tuning() gives the values of the controller that was just created, without a pointer to it.
    EXPECT_FLOAT_EQ(Tuning().bulletSpeed, 12.0f);
    EXPECT_FLOAT_EQ(Tuning().enemySpeed, 0.05f) << "absent values keep the record's defaults";
  }
  std::filesystem::remove(folder.File("tuning/game_info.json"));
  // Earlier messages are dropped, so the one found below must come from the second controller.
  Log::ClearMemory();
  World world;
  auto* game = world.CreateGameObject("Game")->AddComponent<GameController>();
  // Neither the removed file nor the first controller leaves a trace: the speed is the default 0.1
  // and not 0.25.
  EXPECT_FLOAT_EQ(game->gameInfo.runSpeed, 0.1f);
  EXPECT_TRUE(Log::Contains("tuning asset 'tuning/game_info.json' could not be read"));
}

TEST(GameInfoCodecTest, SceneDataGivesInlineValuesOrAnAssetPath) {
  FieldReadContext ctx;
  GameInfo info;
  // Read returns an empty string on success and the error text otherwise. A JSON object holds the
  // values themselves, while a string is taken as the path of an asset.
  EXPECT_EQ(FieldCodec<GameInfo>::Read(info, nlohmann::json{{"maxRangeX", 3.5}}, ctx), "");
  EXPECT_FLOAT_EQ(info.maxRangeX, 3.5f);
  EXPECT_EQ(info.source, "scene data");
  GameInfo fromAsset;
  EXPECT_EQ(FieldCodec<GameInfo>::Read(fromAsset, nlohmann::json("tuning/game_info.json"), ctx),
            "");
  EXPECT_EQ(fromAsset.source, "tuning/game_info.json");
  GameInfo bad;
  EXPECT_NE(FieldCodec<GameInfo>::Read(bad, nlohmann::json(7), ctx), "");
  EXPECT_NE(FieldCodec<GameInfo>::Read(bad, nlohmann::json("tuning/missing.json"), ctx), "");
  const nlohmann::json written = FieldCodec<GameInfo>::Write(info);
  GameInfo back;
  // What Write produces has to be readable again by ReadJson, so the changed value survives a
  // round trip.
  EXPECT_EQ(back.ReadJson(written), "");
  EXPECT_FLOAT_EQ(back.maxRangeX, 3.5f);
}

TEST(GameInfoCodecTest, RecordGivenBySceneDataIsNotReplacedByTheAsset) {
  World world;
  GameObject* go = world.CreateForBuilding("Game", nullptr);
  auto* game = go->AddComponent<GameController>();
  FieldReadContext ctx;
  // The values are read while the controller is still being built. When FinishBuilding brings it
  // to life, it must see that the record is filled and not load the asset, which would put 0.1 in
  // place of 0.4.
  ASSERT_EQ(FieldCodec<GameInfo>::Read(game->gameInfo, nlohmann::json{{"runSpeed", 0.4}}, ctx), "");
  world.FinishBuilding(go);
  EXPECT_FLOAT_EQ(game->gameInfo.runSpeed, 0.4f);
}

}  // namespace
}  // namespace tov
