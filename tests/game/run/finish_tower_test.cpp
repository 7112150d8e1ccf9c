/*
 * Checks how a crowd is split into tower rows and where the win puts the staircase. ShowArray
 * turns the member count into row sizes, and the number of rows sets how long the crowd runs on,
 * which in turn gives the distance to the stairs.
 */
#include "game/run/stair_controller.h"
#include "tests/game/run/run_fixture.h"

namespace tov::test {
namespace {

struct RowsCase {
  int members;
  std::vector<int> rows;
};
class TowerRowsTest : public RunFixture, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(TowerRowsTest, RowsOfOneTwoThreeWithTheRestSortedIn) {
  BuildLevel({.members = 1, .poolSize = 0});
  crowd->AddCharacterStart(GetParam().members);
  crowd->ShowArray();
  EXPECT_EQ(crowd->lists, GetParam().rows);
}
// Rows grow by one until the next would not fit, and the rest is sorted in as another row: 12 = 1
// + 2 + 3 + 4 with 2 left over gives 1, 2, 2, 3, 4.
INSTANTIATE_TEST_SUITE_P(Sizes, TowerRowsTest,
                         ::testing::Values(RowsCase{1, {1}}, RowsCase{2, {1, 1}},
                                           RowsCase{6, {1, 2, 3}}, RowsCase{7, {1, 1, 2, 3}},
                                           RowsCase{10, {1, 2, 3, 4}},
                                           RowsCase{12, {1, 2, 2, 3, 4}}));

TEST_F(TowerRowsTest, WinPlacesTheStaircaseWhereTheCrowdWillBe) {
  BuildLevel({.members = 1});
  GameObject* holder = world.CreateGameObject("Stairs");
  GameObject* steps = world.CreateGameObject("Steps", holder->transform());
  steps->transform()->SetPosition({1.5f, 2.0f, 0.0f});
  steps->SetActive(false);
  holder->AddComponent<StairController>()->trans = steps->transform();
  crowd->AddCharacterStart(6);
  Start();
  Step();
  // Read before the win, since the distance is counted from here.
  const float z = crowd->transform()->position().z;
  crowd->OnWinGame();
  EXPECT_TRUE(steps->activeSelf());
  // 3 rows: (3 + 1) x 0.22 + 1 = 1.88 s of running, 94 physics steps.
  EXPECT_NEAR(steps->transform()->position().z, z + 94 * crowd->zSpeed, 1e-4f);
  // Only the depth is matched to the crowd; the sideways position stays as it was.
  EXPECT_EQ(steps->transform()->position().x, 1.5f);
  EXPECT_EQ(crowd->mainChar.get(), Member(5));
}

}  // namespace
}  // namespace tov::test
