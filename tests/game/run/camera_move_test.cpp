/*
 * Checks CameraMove, a component that shares one `Instance` and shifts a camera parent when its
 * methods are called, not frame by frame. The fixture places a parent and a player at uneven
 * positions, and Make wires a new component to both. The main camera has to exist before Make
 * runs, since the component records it and its lens at creation.
 */
#include "game/run/camera_move.h"

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/core/world.h"

namespace tov {
namespace {

class CameraMoveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* camGo = world.CreateGameObject("Main Camera");
    camGo->tag = "MainCamera";
    mainCam = camGo->AddComponent<Camera>();
    mainCam->fieldOfView = 65.0f;
    parent = world.CreateGameObject("CameraParent")->transform();
    parent->SetPosition({0.0f, 6.0f, -7.0f});
    player = world.CreateGameObject("Player")->transform();
    player->SetPosition({1.0f, 0.0f, 2.0f});
  }
  CameraMove* Make() {
    GameObject* go = world.CreateGameObject("CameraMove");
    // Placed off the origin before the component is added, so that its move to zero at creation
    // can be seen.
    go->transform()->SetPosition({3.0f, 3.0f, 3.0f});
    auto* m = go->AddComponent<CameraMove>();
    m->parTrans = parent;
    m->playerTrans = player;
    return m;
  }

  World world;
  Camera* mainCam = nullptr;
  Transform* parent = nullptr;
  Transform* player = nullptr;
};

TEST_F(CameraMoveTest, FirstOneCreatedIsTheInstanceAndRecordsTheMainCamera) {
  CameraMove* first = Make();
  EXPECT_EQ(CameraMove::Instance.get(), first);
  EXPECT_EQ(first->cam.get(), mainCam);
  EXPECT_FLOAT_EQ(first->startField, 65.0f);
  EXPECT_EQ(first->transform()->position(), glm::vec3(0.0f)) << "moved to the origin at creation";
  EXPECT_FLOAT_EQ(first->zoomInField, 50.0f);
  EXPECT_FLOAT_EQ(first->startFieldTrailer, 120.0f);
  EXPECT_EQ(first->startPos, glm::vec3(0.0f, 5.1f, -6.03f));

  CameraMove* second = Make();
  EXPECT_EQ(CameraMove::Instance.get(), first);
  EXPECT_EQ(second->cam.get(), mainCam);
}

TEST_F(CameraMoveTest, OffsetSetUpAndEndFollow) {
  CameraMove* m = Make();
  m->CalculateOffset();
  // The offset is parent minus player: (0, 6, -7) - (1, 0, 2) = (-1, 6, -9).
  EXPECT_EQ(m->offset, glm::vec3(-1.0f, 6.0f, -9.0f));

  Transform* other = world.CreateGameObject("Other")->transform();
  // Differs from the 65 recorded at creation, so the check below proves that SetUp reads the lens
  // again.
  mainCam->fieldOfView = 40.0f;
  m->SetUp(other);
  EXPECT_TRUE(m->isMoving);
  EXPECT_EQ(m->playerTrans.get(), other);
  EXPECT_FLOAT_EQ(m->startField, 40.0f);
  EXPECT_EQ(parent->position(), m->offset);

  // No per-frame behaviour: the parent stays where SetUp put it.
  other->SetPosition({0.0f, 0.0f, 20.0f});
  world.StepFrames(10);
  EXPECT_EQ(parent->position(), m->offset);

  // The parent goes to startPos, (0, 5.1, -6.03) at creation, and not back to the (0, 6, -7) the
  // fixture gave it.
  m->EndFollow();
  EXPECT_FALSE(m->isMoving);
  EXPECT_EQ(parent->position(), m->startPos);
}

TEST_F(CameraMoveTest, MissingTransformsAreSkipped) {
  CameraMove* m = Make();
  m->parTrans = nullptr;
  // A value other than zero, so that a write made without a parent would show.
  m->offset = {1.0f, 2.0f, 3.0f};
  m->CalculateOffset();
  EXPECT_EQ(m->offset, glm::vec3(1.0f, 2.0f, 3.0f));
  m->SetUp(nullptr);
  EXPECT_TRUE(m->isMoving);
  m->EndFollow();
  EXPECT_FALSE(m->isMoving);
}

}  // namespace
}  // namespace tov
