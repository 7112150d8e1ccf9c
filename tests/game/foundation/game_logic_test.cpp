/*
 * Tests the list of objects that GameLogic updates: an object registers, gets OnUpdate with the
 * frame time on every World::Step, and stops getting it once deregistered. The fixture builds a
 * new World for each test and reads the instance from it, so the list starts empty. The small
 * helper types record the calls or change the list while it is being walked.
 */
#include "game/foundation/game_logic.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"

namespace tov {
namespace {

struct Recorder : IUpdateable {
  // Not owned: two recorders may share one vector, which must outlive them both.
  std::vector<float>* calls;
  explicit Recorder(std::vector<float>* c) : calls(c) {}
  void OnUpdate(float dt) override { calls->push_back(dt); }
};

// Appends another object the first time it is called.
struct Spawner : IUpdateable {
  Spawner(GameLogic* l, IUpdateable* n) : logic(l), next(n) {}
  GameLogic* logic;
  IUpdateable* next;
  bool done = false;
  void OnUpdate(float) override {
    if (!done) logic->RegisterUpdateableObject(next);
    done = true;
  }
};

class GameLogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The world member is already built when SetUp runs, so the first read has a world in which to
    // create the object.
    logic = GameLogic::Instance();
    Log::ClearMemory();
  }
  World world;
  GameLogic* logic = nullptr;
};

TEST_F(GameLogicTest, CreatedOnFirstReadUnderItsOwnName) {
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(logic->gameObject()->name, "GameLogic");
  EXPECT_EQ(GameLogic::Instance(), logic);
}

TEST_F(GameLogicTest, RegisterTwiceKeepsOneEntryAndDeregisterStopsTheCalls) {
  std::vector<float> calls;
  Recorder r(&calls);
  Recorder other(&calls);
  logic->RegisterUpdateableObject(&r);
  logic->RegisterUpdateableObject(&r);
  EXPECT_EQ(logic->updateableObjects().size(), 1u);
  // Deregistering an object that was never registered leaves the list as it is.
  logic->DeregisterUpdateableObject(&other);
  EXPECT_EQ(logic->updateableObjects().size(), 1u);
  world.Step(0.02f);
  world.Step(0.02f);
  // Two steps give two calls, not four, although the object was registered twice.
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_FLOAT_EQ(calls[0], 0.02f);
  logic->DeregisterUpdateableObject(&r);
  world.Step(0.02f);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(GameLogicTest, ObjectAppendedDuringTheWalkIsCalledInTheSameFrame) {
  std::vector<float> calls;
  Recorder late(&calls);
  Spawner spawner(logic, &late);
  logic->RegisterUpdateableObject(&spawner);
  world.Step(0.02f);
  // The spawner sits at index 0 and appends the other object at index 1 during its own call. The
  // walk must look at the current size to reach index 1 in the same step, which the log lines "i:
  // 0" and "i: 1" confirm.
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(Log::Count("gamelogic"), 1u);
  EXPECT_EQ(Log::Count("i: 0"), 1u);
  EXPECT_EQ(Log::Count("i: 1"), 1u);
  // Both objects are locals and die before the fixture's world does, so they must leave the list
  // here or it would keep dangling pointers.
  logic->DeregisterUpdateableObject(&spawner);
  logic->DeregisterUpdateableObject(&late);
}

TEST_F(GameLogicTest, SampleRegistersOnItsFirstFrameAndLeavesWhenDestroyed) {
  GameObject* go = world.CreateGameObject("Sample");
  auto* sample = go->AddComponent<UpdateableSample>();
  // Adding the component does not register it yet; the first step does.
  EXPECT_TRUE(logic->updateableObjects().empty());
  world.Step(0.02f);
  ASSERT_EQ(logic->updateableObjects().size(), 1u);
  EXPECT_EQ(logic->updateableObjects()[0], static_cast<IUpdateable*>(sample));
  world.Step(0.02f);
  EXPECT_TRUE(Log::Contains("ecececec"));
  world.Destroy(go);
  world.Step(0.02f);
  EXPECT_TRUE(logic->updateableObjects().empty());
}

}  // namespace
}  // namespace tov
