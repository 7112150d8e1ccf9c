// The tutorial hands of the home screen: the pointer that hides itself and
// the hand that grows in, slides and shrinks away in a loop.
#include "game/screens/home_hand.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace tov::test {
namespace {

// The component registers itself as Instance and switches its own object off during the first
// frame, so SetUp has to activate the object as well as move it.
TEST(HandTut, HidesOnItsFirstFrameAndShowsWhereItIsSetUp) {
  World world;
  GameObject* go = world.CreateGameObject("Hand");
  auto* hand = go->AddComponent<HandTut>();
  world.StepFrames(1, 0.02f);
  EXPECT_EQ(HandTut::Instance.get(), hand);
  EXPECT_FALSE(go->activeSelf());
  hand->SetUp({10.0f, -20.0f, 0.0f});
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(go->transform()->localPosition(), glm::vec3(10.0f, -20.0f, 0.0f));
  hand->Hide();
  EXPECT_FALSE(go->activeSelf());
}

// A hand that moves between a at the origin and b at x = 0.9. Both references are set before
// FinishBuilding, so they are there when the component starts. The step n always uses the frame
// time given to the constructor.
struct HandScene {
  explicit HandScene(float frame) : frame(frame) {
    GameObject* root = world.CreateForBuilding("Tutorial", nullptr);
    GameObject* a = world.CreateForBuilding("A", root->transform());
    GameObject* b = world.CreateForBuilding("B", root->transform());
    b->transform()->SetLocalPosition({0.9f, 0.0f, 0.0f});
    GameObject* go = world.CreateForBuilding("Hand", root->transform());
    move = go->AddComponent<HandMove>();
    move->a = TransformRef(a);
    move->b = TransformRef(b);
    world.FinishBuilding(root);
    hand = go->transform();
  }
  void Step(int n = 1) { world.StepFrames(n, frame); }
  float frame;
  World world;
  HandMove* move = nullptr;
  Transform* hand = nullptr;
};

TEST(HandMove, GrowsAtTheStartSlidesByFixedStepsWaitsAndShrinksBackToTheStart) {
  HandScene s(0.05f);
  s.Step();
  EXPECT_EQ(s.hand->localScale(), glm::vec3(0.0f)) << "it starts unseen at a";
  // With the first step this makes six frames of 0.05 s, 0.3 s of the 0.5 s delay.
  s.Step(5);  // inside the first half second
  EXPECT_EQ(s.hand->localScale(), glm::vec3(0.0f));

  int growing = 0;
  // The count also takes in the frames left of the delay. The limit of 200 ends the loop if the
  // hand never grows.
  while (s.hand->localScale().x < 0.98f && growing < 200) {
    s.Step();
    ++growing;
    EXPECT_EQ(s.hand->localPosition(), glm::vec3(0.0f)) << "it grows in place";
  }
  EXPECT_GT(growing, 30) << "a tenth of the way each frame";
  // The slide covers a tenth of the distance from a to b each frame: 0.9 / 10 = 0.09.
  s.Step();
  EXPECT_NEAR(s.hand->localPosition().x, 0.09f, 1e-5f);
  s.Step(9);
  EXPECT_NEAR(s.hand->localPosition().x, 0.9f, 1e-5f) << "ten frames of 0.09 reach b";

  // Eleven frames are 0.55 s, just over the wait of 0.5 s, so the next frame falls within the
  // shrinking.
  s.Step(11);  // the half-second wait at b
  const float before = s.hand->localScale().x;
  s.Step();
  EXPECT_NEAR(s.hand->localScale().x, before * 0.9f, 1e-5f) << "then it shrinks";
  int shrinking = 0;
  // The hand shrinks at b and then jumps to a, so x falling below 0.5 marks the end of the round.
  // Both delays are back at 0.5 by then, ready for the next one.
  while (s.hand->localPosition().x > 0.5f && shrinking < 200) {
    s.Step();
    ++shrinking;
  }
  EXPECT_EQ(s.hand->localPosition(), glm::vec3(0.0f)) << "back at a";
  EXPECT_EQ(s.hand->localScale(), glm::vec3(0.0f));
  EXPECT_FLOAT_EQ(s.move->delay, 0.5f);
  EXPECT_FLOAT_EQ(s.move->delay2, 0.5f);
}

TEST(HandMove, ItsStepsArePerFrameWhateverTheFrameTime) {
  for (const float frame : {0.01f, 0.1f}) {
    SCOPED_TRACE(frame);
    HandScene s(frame);
    s.move->delay = 0.0f;
    s.Step();
    int frames = 0;
    while (s.hand->localScale().x < 0.98f && frames < 200) {
      s.Step();
      ++frames;
    }
    // After n frames the scale is 1 - 0.9^n: about 0.9797 after 37 and 0.9818 after 38, so 38 is
    // the first to pass 0.98. The 1 added is the step before the loop, which already grows the
    // hand because the delay is 0.
    EXPECT_EQ(frames + 1, 38) << "from 0 to 0.98 in steps of a tenth of the way";
  }
}

}  // namespace
}  // namespace tov::test
