/*
 * Follows the crowd from the win to the payout, and the progress bar on the way there. The win
 * stacks the members into rows and places the staircase; each step then takes the members that
 * touch it out of the crowd, and the win is shown when none are left. A staircase must therefore
 * exist before the win, and the controller built last is the one in use. The bar tests work apart
 * from the stairs, with a finish box and two images of their own.
 */
#include <algorithm>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/ui/image.h"
#include "game/run/progress_component.h"
#include "game/run/stair_controller.h"
#include "game/run/stair_obj.h"
#include "tests/game/run/run_fixture.h"

namespace tov::test {
namespace {

class FinishStairsTest : public RunFixture {
 protected:
  // A staircase of `steps` trigger steps, one unit apart in z and one unit
  // apart in height, inactive until the win places it.
  GameObject* AddStaircase(int steps) {
    // Objects made for building do not come to life until FinishBuilding, so the controller
    // already has its trans when it does.
    GameObject* holder = world.CreateForBuilding("Stairs", nullptr);
    GameObject* stairs = world.CreateForBuilding("Steps", holder->transform());
    // Only the child that carries the steps is switched off. The holder stays active, so its
    // controller can register as the instance.
    stairs->SetActive(false);
    for (int k = 0; k < steps; ++k) {
      GameObject* step = world.CreateForBuilding("Step" + std::to_string(k), stairs->transform());
      // The box is 0.8 high, so step k spans heights k + 0.05 to k + 0.85 and depths k - 0.25 to k
      // + 0.25. Neighbouring steps do not overlap.
      step->transform()->SetLocalPosition(
          {0.0f, static_cast<float>(k) + 0.45f, static_cast<float>(k)});
      auto* box = step->AddComponent<BoxCollider>();
      box->isTrigger = true;
      box->size = {10.0f, 0.8f, 0.5f};
      stepObjs.push_back(step->AddComponent<StairObj>());
    }
    holder->AddComponent<StairController>()->trans = stairs->transform();
    world.FinishBuilding(holder);
    Step();
    return stairs;
  }
  Collider* ColliderOf(PlayerCharacter* m) { return m->GetComponent<Collider>(); }

  // Steps in the order they were built, lowest first; the world owns them. A second staircase is
  // appended and does not replace the first.
  std::vector<StairObj*> stepObjs;
};

TEST_F(FinishStairsTest, TowerRowsAreCentredAndStackedTopRowHighest) {
  BuildLevel({.members = 1});
  crowd->AddCharacterStart(6);
  Start();
  Step();
  // The order before the win decides the rows, so it is copied here and the checks do not depend
  // on later changes to the list.
  std::vector<Ref<PlayerCharacter>> members = crowd->listCharacters;
  crowd->OnWinGame();
  // Long enough for the rows to be in place, but short of the 1.88 s that a tower of three rows
  // runs, so the crowd is still moving at the end.
  StepSeconds(1.0f);
  const float d = crowd->distancePerCharacter;
  const float bodyX = crowd->rb->transform()->position().x;
  // rows 1, 2, 3 from list positions 0 | 1 2 | 3 4 5
  const std::vector<std::vector<float>> xs = {{0.0f}, {-d / 2, d / 2}, {-d, 0.0f, d}};
  size_t index = 0;
  std::vector<float> rowY;
  for (const auto& row : xs) {
    for (float x : row) {
      const glm::vec3 p = members[index++]->transform()->localPosition();
      // The rows are centred on x = 0 of the level, not on the body, so the body's own x is taken
      // off. With the body at 0.5, the left member of the second row has local x = -d/2 - 0.5.
      EXPECT_NEAR(p.x, x - bodyX, 1e-4f);
      EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    }
    // index has already moved past the row, so index - 1 is its last member, which stands for the
    // height of the whole row.
    rowY.push_back(members[index - 1]->transform()->localPosition().y);
  }
  EXPECT_GT(rowY[0], rowY[1]);
  EXPECT_GT(rowY[1], rowY[2]);
  EXPECT_NEAR(rowY[2], 0.0f, 1e-4f) << "the last row stays on the ground";
  EXPECT_TRUE(crowd->_isMoving) << "the crowd keeps running while the tower is built";
}

// A single member forms one row that is both the top and the ground row, so it must not be lifted.
TEST_F(FinishStairsTest, OneMemberStandsOnTheGroundAtOnce) {
  BuildLevel({.members = 1});
  Start();
  Step();
  crowd->OnWinGame();
  EXPECT_EQ(crowd->lists, std::vector<int>{1});
  StepSeconds(0.3f);
  EXPECT_NEAR(Member(0)->transform()->localPosition().y, 0.0f, 1e-4f);
}

TEST_F(FinishStairsTest, StepTakesAMemberOutOfTheCrowdAndTheLastOneBecomesMain) {
  BuildLevel({.members = 1});
  crowd->AddCharacterStart(4);
  AddStaircase(1);
  StairObj* step = stepObjs[0];
  // A reference is held because the step takes the member out of the crowd, after which Member(1)
  // is somebody else.
  Ref<PlayerCharacter> toucher(Member(1));
  // The staircase is still inactive without a win, so the contact is made by calling the handler
  // directly.
  step->OnTriggerEnter(ColliderOf(toucher.get()));
  EXPECT_EQ(CrowdSize(), 3);
  EXPECT_TRUE(std::none_of(crowd->listCharacters.begin(), crowd->listCharacters.end(),
                           [&](const Ref<PlayerCharacter>& r) { return r == toucher; }));
  EXPECT_EQ(crowd->mainChar.get(), crowd->listCharacters.back().get());
  EXPECT_FALSE(toucher->rb->isKinematic) << "physics takes over the body";
  const glm::vec3 s = step->transform()->position();
  const glm::vec3 p = toucher->transform()->position();
  // The member is set 0.5 below and 0.8 in front of the centre of the step. For step 0 at height
  // 0.45 and z = 0 that gives y = -0.05 and z = -0.8.
  EXPECT_NEAR(p.y, s.y - 0.5f, 1e-4f);
  EXPECT_NEAR(p.z, s.z - 0.8f, 1e-4f);
  EXPECT_EQ(toucher->transform()->parent(), step->transform()) << "it stays on the step";
  EXPECT_FALSE(step->isSfx) << "the first contact played the step's sound";

  // A member that already stands on a step, or anything not tagged "Character", is ignored.
  step->OnTriggerEnter(ColliderOf(toucher.get()));
  EXPECT_EQ(CrowdSize(), 3);
  // This member is still in the crowd and would be taken; the changed tag alone keeps it there.
  Member(0)->gameObject()->tag = "Untagged";
  step->OnTriggerEnter(ColliderOf(Member(0)));
  EXPECT_EQ(CrowdSize(), 3);
}

TEST_F(FinishStairsTest, WinRunsTheCrowdUpTheStairsAndPaysWhenItIsEmpty) {
  BuildLevel({.members = 1});
  crowd->AddCharacterStart(6);
  // One step more than the three rows that six members form.
  AddStaircase(4);
  Start();
  StepSeconds(0.5f);
  map->Finish();
  EXPECT_EQ(crowd->lists, (std::vector<int>{1, 2, 3}));
  // The time limit turns a crowd that gets stuck into a failure that reports how many members are
  // left.
  const bool climbed = world.StepUntil([&] { return game->isWinShown; }, 20.0f, kFrame);
  ASSERT_TRUE(climbed) << CrowdSize() << " members never reached a step";
  EXPECT_EQ(CrowdSize(), 0);
  EXPECT_FALSE(crowd->_isMoving);
  // The number is kept from the moment of the win, so it is still 6 although the stairs have
  // emptied the crowd.
  EXPECT_EQ(game->membersAtWin, 6);
  EXPECT_EQ(game->towerRows, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(game->currentEarnedCoin, 6) << "3 rows: factor 1";
  EXPECT_FALSE(stepObjs[0]->isSfx) << "the ground row reached the first step";
}

TEST_F(FinishStairsTest, NewestStaircaseIsTheOneTheFinishUses) {
  BuildLevel({.members = 1});
  AddStaircase(1);
  StairController* first = StairController::Instance.get();
  ASSERT_NE(first, nullptr);
  AddStaircase(1);
  StairController* second = StairController::Instance.get();
  EXPECT_NE(second, first);
  // Destroying the newest controller clears the instance. It does not fall back to the first one,
  // although that still exists.
  world.Destroy(second->gameObject());
  Step();
  EXPECT_EQ(StairController::Instance.get(), nullptr);
}

// ---------------------------------------------------------------- progress bar

class ProgressBarTest : public RunFixture {
 protected:
  // finishZ is the centre of a box one unit deep, so the face the crowd reaches first lies at
  // finishZ - 0.5.
  void BuildWithFinish(float finishZ) {
    BuildLevel({.members = 1});
    GameObject* finish = world.CreateGameObject("Finish");
    finish->transform()->SetPosition({0.0f, 0.0f, finishZ});
    auto* box = finish->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {10.0f, 2.0f, 1.0f};
    crowd->finishCollider.Reset(box);
    GameObject* hud = world.CreateGameObject("Progress");
    progress = hud->AddComponent<ProgressComponent>();
    progress->progressImg.Reset(
        world.CreateGameObject("Fill", hud->transform())->AddComponent<Image>());
    progress->finishImg.Reset(
        world.CreateGameObject("Icon", hud->transform())->AddComponent<Image>());
    progress->unreachImg = "flag_grey";
    progress->reachImg = "flag_gold";
  }
  float Fill() const { return progress->progressImg->fillAmount(); }
  const std::string& Icon() const { return progress->finishImg->sprite; }

  // Null until BuildWithFinish has run, so call that before Fill or Icon. The world owns the
  // component.
  ProgressComponent* progress = nullptr;
};

TEST_F(ProgressBarTest, FillsWithTheMainMembersWayToTheFinish) {
  BuildWithFinish(20.5f);  // near face at z = 20
  progress->SetUp();
  EXPECT_EQ(Fill(), 0.0f);
  EXPECT_EQ(Icon(), "flag_grey");
  const float startZ = Member(0)->transform()->position().z;
  EXPECT_NEAR(progress->finishPoint.z, 20.0f, 1e-4f);
  // The length of the bar runs from where the member stands at SetUp to the near face, so SetUp
  // must come before the crowd moves.
  EXPECT_NEAR(progress->distance, 20.0f - startZ, 1e-4f);
  Start();
  world.StepUntil([&] { return Member(0)->transform()->position().z >= startZ + 10.0f; }, 10.0f,
                  kFrame);
  // One more step lets the bar take in the last movement. The tolerance of 0.01 leaves room for
  // being one step behind: 0.1 of a way of about 20 is 0.005.
  Step();
  const float z = Member(0)->transform()->position().z;
  EXPECT_NEAR(Fill(), 1.0f - (20.0f - z) / (20.0f - startZ), 0.01f);
  EXPECT_EQ(Icon(), "flag_grey");
  world.StepUntil([&] { return Member(0)->transform()->position().z >= 20.0f; }, 10.0f, kFrame);
  Step();
  // Exact equality is right here, since the fill is capped at 1 from the near face onwards.
  EXPECT_EQ(Fill(), 1.0f);
  EXPECT_EQ(Icon(), "flag_gold");
}

TEST_F(ProgressBarTest, ClearStopsTheBar) {
  BuildWithFinish(20.5f);
  progress->SetUp();
  Start();
  StepSeconds(0.5f);
  progress->Clear();
  // The crowd goes on running after Clear, so a bar that was still updated would move away from
  // this value in the next second.
  const float held = Fill();
  StepSeconds(1.0f);
  EXPECT_EQ(Fill(), held);
}

TEST_F(ProgressBarTest, FillArithmetic) {
  BuildWithFinish(20.5f);
  progress->finishPoint = {0.0f, 0.0f, 20.0f};
  progress->distance = 16.0f;  // the bar started at z = 4
  struct Case {
    float z, fill;
  };
  // The fill is 1 - (20 - z) / 16. At z = 8 that is 1 - 12/16 = 0.25, and at z = 19 it is 0.9375.
  // At z = 25 the formula gives 1.3125, which is capped at 1.
  for (Case c : {Case{4.0f, 0.0f}, Case{8.0f, 0.25f}, Case{12.0f, 0.5f}, Case{19.0f, 0.9375f},
                 Case{20.0f, 1.0f}, Case{25.0f, 1.0f}})
    EXPECT_FLOAT_EQ(progress->FillAt(c.z), c.fill) << "z " << c.z;
  // A distance of zero cannot be divided by, so the bar counts as full, even for a z in front of
  // the finish point.
  progress->distance = 0.0f;
  EXPECT_EQ(progress->FillAt(10.0f), 1.0f) << "a bar set up on the finish is full";
}

}  // namespace
}  // namespace tov::test
