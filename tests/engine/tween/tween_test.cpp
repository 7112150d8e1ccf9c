/*
 * Steps a World in fixed frames and checks where tweens have brought transforms, colours and plain
 * values at chosen moments. A test starts tweens, advances the world and compares the state with a
 * value worked out from start, end and elapsed time, so the order of calls and steps is the
 * timeline. Counters captured by reference in OnComplete show whether a tween completed and how
 * often; being captured that way, they must outlive the tween. Much of the rest concerns
 * conflicts: a second tween on the same property, cancelling, and targets destroyed on the way.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/core/world.h"

namespace tov {
namespace {

// A minimal colour target. Being a component too, it can be tweened through the interface and also
// destroyed or cancelled like other components.
struct Swatch : Component, IColourTarget {
  glm::vec4 colour{1.0f};
  glm::vec4 TweenColour() const override { return colour; }
  void SetTweenColour(const glm::vec4& c) override { colour = c; }
};

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::ClearMemory(); }
  // The world must be declared first, since go is created from it and t is taken from go.
  World world;
  GameObject* go = world.CreateGameObject("box");
  Transform* t = go->transform();
};

constexpr float kDt = 0.1f;

// The angle of the rotation that leads from a to b. The absolute value is needed because q and -q
// are the same rotation, and the minimum keeps rounding from passing acos a value above 1. A dot
// product of 0.7071 gives 2 * 45 = 90 degrees.
float DegreesBetween(const glm::quat& a, const glm::quat& b) {
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}
constexpr float kTol = 1e-3f;

TEST_F(TweenTest, MoveFollowsTimeAndDelayAndReadsStartWhenDelayEnds) {
  int done = 0;
  Tweens::Move(t, {10, 0, 0}, 1.0f).SetDelay(0.5f).OnComplete([&] { ++done; });
  world.StepFrames(3, kDt);
  t->SetPosition({2, 0, 0});  // moved during the delay: the tween starts from here
  world.StepFrames(2, kDt);   // t = 0.5: delay over, 0 s into the tween
  EXPECT_NEAR(t->position().x, 2.0f, kTol);
  // Half of the way from 2 to 10 is 6. Had the start been read when the tween was created, x would
  // be 5.
  world.StepFrames(5, kDt);  // halfway
  EXPECT_NEAR(t->position().x, 6.0f, kTol);
  EXPECT_EQ(done, 0);
  world.StepFrames(5, kDt);
  EXPECT_NEAR(t->position().x, 10.0f, kTol);
  EXPECT_EQ(done, 1);
  // Two more seconds show that completion is not reported again.
  world.StepFrames(20, kDt);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, EaseShapesTheInterpolationAndEndsExactlyOnTarget) {
  Tweens::MoveLocalX(t, 8, 1.0f).SetEase(Ease::InQuad);
  world.StepFrames(5, kDt);
  EXPECT_NEAR(t->localPosition().x, 8 * 0.25f, kTol);
  // Starts while the move is still running. The two drive different properties, so neither stops
  // the other. OutBack overshoots on the way, yet the end must be exactly 3.
  Tweens::ScaleY(go->transform(), 3, 0.4f).SetEase(Ease::OutBack);
  world.StepFrames(10, kDt);
  EXPECT_FLOAT_EQ(t->localPosition().x, 8.0f);
  EXPECT_FLOAT_EQ(t->localScale().y, 3.0f);
  EXPECT_FLOAT_EQ(t->localScale().x, 1.0f);  // single-axis scale leaves the others
}

TEST_F(TweenTest, ZeroDurationAppliesInTheSameFrame) {
  struct Starter : Component {
    void Update() override {
      // Update runs in every frame, so the flag limits this to one tween.
      if (!fired)
        Tweens::Scale(transform(), {2, 2, 2}, 0.0f).OnComplete([this] {
          completedInFrame = Time::frameCount();
        });
      fired = true;
    }
    bool fired = false;
    int completedInFrame = -1;
  };
  auto* s = go->AddComponent<Starter>();
  world.Step(kDt);
  // The first step is frame 0. A value of -1 would mean the callback never ran, and 1 that it came
  // a frame late.
  EXPECT_EQ(s->completedInFrame, 0);
  EXPECT_FLOAT_EQ(t->localScale().z, 2.0f);
}

TEST_F(TweenTest, LoopsRestartAndYoyoCompleteOnceAtTheRightEnd) {
  struct Case {
    LoopType type;
    int loops;
    float checkAt;   // seconds
    float expected;  // x at checkAt
    float endX;
  };
  // Restart at 1.25 s is a quarter into the second pass, so x is 2.5. Yoyo runs that pass
  // backwards from 10, giving 7.5, and two passes end at the start. With three passes the last
  // runs forward again: 5 at 2.5 s, 10 at the end.
  const Case cases[] = {
      {LoopType::Restart, 3, 1.25f, 2.5f, 10.0f},
      {LoopType::Yoyo, 2, 1.25f, 7.5f, 0.0f},
      {LoopType::Yoyo, 3, 2.5f, 5.0f, 10.0f},
  };
  for (const Case& c : cases) {
    World w;
    GameObject* o = w.CreateGameObject("o");
    int done = 0;
    Tweens::MoveX(o->transform(), 10, 1.0f).SetLoops(c.loops, c.type).OnComplete([&] { ++done; });
    // Rounded because the division can land just below a whole number, and a plain cast would then
    // lose a frame.
    const int checkFrames = static_cast<int>(std::lround(c.checkAt / 0.05f));
    w.StepFrames(checkFrames, 0.05f);
    EXPECT_NEAR(o->transform()->position().x, c.expected, kTol) << c.loops;
    EXPECT_EQ(done, 0);
    // Five more seconds outlast the longest case of three one-second passes.
    w.StepFrames(100, 0.05f);
    EXPECT_FLOAT_EQ(o->transform()->position().x, c.endX);
    EXPECT_EQ(done, 1);
  }
}

TEST_F(TweenTest, EndlessLoopNeverCompletesUntilKilled) {
  int done = 0;
  TweenHandle h = Tweens::RotateBy(t, {0, 0, 360}, 0.5f).SetLoops(-1).OnComplete([&] { ++done; });
  world.StepFrames(100, kDt);
  EXPECT_TRUE(h.IsActive());
  // Kill ends the tween without calling OnComplete, so done stays 0 below.
  h.Kill();
  EXPECT_FALSE(h.IsActive());
  world.StepFrames(2, kDt);
  EXPECT_EQ(done, 0);
  h.Kill();  // killing twice is harmless
  // Setters on the handle of a dead tween must do nothing and still chain.
  h.SetDelay(1).SetEase(Ease::OutQuad);
}

TEST_F(TweenTest, CancelStopsEveryTweenOfTheTargetWithoutCompletion) {
  int done = 0;
  Tweens::Move(t, {10, 0, 0}, 1.0f).OnComplete([&] { ++done; });
  Tweens::Scale(t, {3, 3, 3}, 1.0f).OnComplete([&] { ++done; });
  // Still waiting in its delay when Cancel runs, yet it counts among the three.
  Tweens::Rotate(t, glm::vec3(0, 90, 0), 1.0f).SetDelay(2.0f).OnComplete([&] { ++done; });
  GameObject* other = world.CreateGameObject("other");
  Tweens::MoveY(other->transform(), 5, 1.0f);
  world.StepFrames(5, kDt);
  const glm::vec3 where = t->position();
  EXPECT_TRUE(Tweens::IsTweening(t));
  EXPECT_EQ(Tweens::Cancel(t), 3);
  EXPECT_FALSE(Tweens::IsTweening(t));
  // Three seconds would be enough for all the cancelled tweens to finish, the delayed one
  // included.
  world.StepFrames(30, kDt);
  EXPECT_EQ(t->position(), where);
  EXPECT_EQ(done, 0);
  EXPECT_FLOAT_EQ(other->transform()->position().y, 5.0f);
}

TEST_F(TweenTest, ANewTweenOfTheSamePropertyRetargetsTheRunningOne) {
  int firstDone = 0, secondDone = 0;
  Tweens::MoveLocal(t, {10, 0, 0}, 1.0f).OnComplete([&] { ++firstDone; });
  world.StepFrames(5, kDt);  // x = 5
  Tweens::MoveLocal(t, {0, 0, 4}, 1.0f).OnComplete([&] { ++secondDone; });
  world.StepFrames(5, kDt);  // halfway from (5,0,0) to (0,0,4)
  EXPECT_NEAR(t->localPosition().x, 2.5f, kTol);
  EXPECT_NEAR(t->localPosition().z, 2.0f, kTol);
  world.StepFrames(10, kDt);
  EXPECT_NEAR(t->localPosition().x, 0.0f, kTol);
  EXPECT_NEAR(t->localPosition().z, 4.0f, kTol);
  // A tween that is replaced has not reached its end, so its callback must not run.
  EXPECT_EQ(firstDone, 0);
  EXPECT_EQ(secondDone, 1);
}

TEST_F(TweenTest, SingleAxisTweenTakesOnlyItsAxisFromARunningMove) {
  Tweens::MoveLocal(t, {10, 10, 10}, 1.0f);
  world.StepFrames(2, kDt);
  // At 0.2 s all axes stand at 2. From there y goes to -1 under the new tween, while x and z carry
  // on to 10 under the old one.
  Tweens::MoveLocalY(t, -1, 0.5f);
  world.StepFrames(10, kDt);
  EXPECT_NEAR(t->localPosition().x, 10.0f, kTol);
  EXPECT_NEAR(t->localPosition().z, 10.0f, kTol);
  EXPECT_NEAR(t->localPosition().y, -1.0f, kTol);
}

TEST_F(TweenTest, DelayedTweenTakesOverOnlyWhenItStarts) {
  // A pulse: grow, then shrink back after the growth has finished.
  Tweens::Scale(t, {2, 2, 2}, 0.2f);
  // Drives the same property as the line above but waits 0.2 s. If it took over when created, the
  // growth would stop at once and the scale would never reach 2.
  Tweens::Scale(t, {1, 1, 1}, 0.2f).SetDelay(0.2f);
  world.StepFrames(2, kDt);
  EXPECT_NEAR(t->localScale().x, 2.0f, kTol);
  world.StepFrames(2, kDt);
  EXPECT_NEAR(t->localScale().x, 1.0f, kTol);
}

TEST_F(TweenTest, WorldMoveReplacesLocalMoveOfTheSameTransform) {
  GameObject* parent = world.CreateGameObject("parent");
  parent->transform()->SetPosition({100, 0, 0});
  t->SetParent(parent->transform(), false);
  Tweens::MoveLocal(t, {0, 0, 50}, 1.0f);
  world.StepFrames(2, kDt);
  // A world move and a local move cannot share one transform, so this ends the local one
  // completely, even though it drives only y. By then z has covered 0.2 of 50, which is 10.
  Tweens::MoveY(t, 3, 0.5f);
  world.StepFrames(10, kDt);
  EXPECT_NEAR(t->position().y, 3.0f, kTol);
  EXPECT_NEAR(t->position().z, 10.0f, kTol);  // stopped where the local move left it
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeTweensButNotUnscaledOnes) {
  GameObject* ui = world.CreateGameObject("ui");
  int uiDone = 0;
  Tweens::MoveX(t, 10, 1.0f);
  Tweens::MoveX(ui->transform(), 10, 1.0f).SetUnscaled().OnComplete([&] { ++uiDone; });
  world.StepFrames(2, kDt);
  world.SetTimeScale(0);
  // With time stopped, x stays at 2. The unscaled tween gets its remaining 0.8 s from these frames
  // and completes.
  world.StepFrames(8, kDt);
  EXPECT_NEAR(t->position().x, 2.0f, kTol);
  EXPECT_NEAR(ui->transform()->position().x, 10.0f, kTol);
  EXPECT_EQ(uiDone, 1);
  world.SetTimeScale(0.5f);
  world.StepFrames(4, kDt);  // 0.2 s of game time
  EXPECT_NEAR(t->position().x, 4.0f, kTol);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
  int done = 0;
  Tweens::Move(t, {10, 0, 0}, 1.0f).OnComplete([&] { ++done; });
  GameObject* holder = world.CreateGameObject("holder");
  auto* sw = holder->AddComponent<Swatch>();
  Tweens::Alpha(sw, 0.0f, 1.0f).OnComplete([&] { ++done; });
  GameObject* owner = world.CreateGameObject("owner");
  float value = 0;
  // A value tween has no target of its own, so SetOwner ties its life to an object.
  Tweens::Value(0, 1, 1.0f, [&](float v) { value = v; }).SetOwner(owner).OnComplete([&] {
    ++done;
  });
  world.StepFrames(2, kDt);
  // Covers three ways a tween can lose what it depends on: the object of a transform, a colour
  // component, and the owner of a value.
  world.Destroy(go);
  world.Destroy(sw);
  world.Destroy(owner);
  world.StepFrames(20, kDt);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  // The value had reached about 0.2 when its owner was destroyed; going on would have brought it
  // to 1.
  EXPECT_LT(value, 0.5f);
}

TEST_F(TweenTest, AlphaKeepsColourAndTakesOverTheAlphaOfARunningColourTween) {
  auto* sw = go->AddComponent<Swatch>();
  sw->colour = {1, 0, 0, 1};
  Tweens::Colour(sw, {0, 0, 1, 0.5f}, 1.0f);
  world.StepFrames(5, kDt);
  // Takes over only the alpha, which has reached 0.75 by now. The colour tween still turns red to
  // blue, but its own final alpha of 0.5 must not appear.
  Tweens::Alpha(sw, 1.0f, 0.5f);
  world.StepFrames(10, kDt);
  EXPECT_NEAR(sw->colour.r, 0.0f, kTol);
  EXPECT_NEAR(sw->colour.b, 1.0f, kTol);
  EXPECT_NEAR(sw->colour.a, 1.0f, kTol);
}

TEST_F(TweenTest, ObjectColourTweenReachesEveryColourTargetBelowIt) {
  auto* own = go->AddComponent<Swatch>();
  GameObject* child = world.CreateGameObject("child", t);
  // Inactive objects below the target have to be included as well.
  child->SetActive(false);
  auto* kid = child->AddComponent<Swatch>();
  own->colour = {1, 1, 1, 1};
  kid->colour = {0.5f, 0.5f, 0.5f, 0.2f};
  int done = 0;
  Tweens::Alpha(go, 0.6f, 1.0f).OnComplete([&] { ++done; });
  world.StepFrames(5, kDt);
  // Half way to 0.6, the first goes from 1 to 0.8 and the second from 0.2 to 0.4. A shared start
  // value would make them equal.
  EXPECT_NEAR(own->colour.a, 0.8f, kTol);  // each from its own start
  EXPECT_NEAR(kid->colour.a, 0.4f, kTol);
  world.StepFrames(6, kDt);
  EXPECT_NEAR(own->colour.a, 0.6f, kTol);
  EXPECT_NEAR(kid->colour.a, 0.6f, kTol);
  EXPECT_NEAR(kid->colour.r, 0.5f, kTol);
  // Two targets are driven by a single tween, so it completes once.
  EXPECT_EQ(done, 1);

  // A colour tween of the boss-model kind: the object's targets go to an opaque colour.
  const glm::vec4 red(103 / 255.0f, 74 / 255.0f, 74 / 255.0f, 1.0f);
  Tweens::Colour(go, red, 0.3f);
  world.StepFrames(4, kDt);
  EXPECT_NEAR(own->colour.g, red.g, kTol);
  EXPECT_NEAR(kid->colour.a, 1.0f, kTol);
}

TEST_F(TweenTest, CancelByObjectCoversItsTransformColoursAndOwnedValues) {
  auto* sw = go->AddComponent<Swatch>();
  Tweens::MoveX(t, 3, 1.0f);
  Tweens::Alpha(sw, 0, 1.0f);
  Tweens::Value(0, 1, 1.0f, [](float) {}).SetOwner(go);
  // Has no owner, so cancelling the object must leave it running. It is the one tween still active
  // at both counts.
  Tweens::Value(0, 1, 1.0f, [](float) {});
  EXPECT_EQ(Tweens::Cancel(go), 3);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  Tweens::Alpha(sw, 0, 1.0f);
  Tweens::Value(0, 1, 1.0f, [](float) {}).SetOwner(sw);
  EXPECT_EQ(Tweens::Cancel(sw), 2);  // a colour component: its colour tweens and what it owns
  Tweens::Alpha(sw, 0, 1.0f);
  // Passed as the interface, the target names only its colour tweens.
  EXPECT_EQ(Tweens::Cancel(static_cast<IColourTarget*>(sw)), 1);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenTest, MoveTowardsATransformFollowsItAndKeepsItsLastPositionWhenItDies) {
  GameObject* dest = world.CreateGameObject("dest");
  dest->transform()->SetPosition({10, 0, 0});
  Tweens::Move(t, dest->transform(), 1.0f);
  world.StepFrames(5, kDt);
  dest->transform()->SetPosition({20, 0, 0});
  world.StepFrames(1, kDt);
  // The start stays at 0 and the end is read again while running, so 0.6 of the way to 20 is 12.
  EXPECT_NEAR(t->position().x, 12.0f, kTol);  // 0.6 of the way to the moved target
  world.Destroy(dest);
  world.StepFrames(10, kDt);
  EXPECT_NEAR(t->position().x, 20.0f, kTol);
}

TEST_F(TweenTest, RotateTakesTheShortWayAndRotateByMakesWholeTurns) {
  t->SetRotation(QuatFromEulerDegrees({0, 350, 0}));
  // From 350 to 10 degrees the short way is 20 degrees, so half way is 0. The long way round would
  // pass 180.
  Tweens::Rotate(t, glm::vec3(0, 10, 0), 1.0f);
  world.StepFrames(5, kDt);
  EXPECT_LT(DegreesBetween(t->rotation(), QuatFromEulerDegrees({0, 0, 0})),
            0.05f);  // not through 180
  world.StepFrames(5, kDt);
  EXPECT_LT(DegreesBetween(t->rotation(), QuatFromEulerDegrees({0, 10, 0})), 0.05f);

  GameObject* wheel = world.CreateGameObject("wheel");
  Tweens::RotateBy(wheel->transform(), {0, 0, 720 + 90}, 1.0f);
  world.StepFrames(5, kDt);  // 405 degrees: one turn and 45
  EXPECT_NEAR(wheel->transform()->localEulerAngles().z, 45.0f, 0.05f);
  world.StepFrames(5, kDt);
  EXPECT_NEAR(wheel->transform()->localEulerAngles().z, 90.0f, 0.05f);
}

TEST_F(TweenTest, OnCompleteCanChainTheNextTween) {
  std::vector<int> order;
  // The callback starts a tween of the same property while the first is finishing, so the tween
  // system must accept new tweens from inside a step.
  Tweens::MoveX(t, 1, 0.2f).OnComplete([&] {
    order.push_back(1);
    Tweens::MoveX(t, 0, 0.2f).OnComplete([&] { order.push_back(2); });
  });
  world.StepFrames(2, kDt);
  EXPECT_EQ(order, std::vector<int>{1});
  world.StepFrames(2, kDt);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_NEAR(t->position().x, 0.0f, kTol);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndCallsOnCompleteOnce) {
  int done = 0;
  TweenHandle h = Tweens::MoveZ(t, 7, 5.0f).SetDelay(1).OnComplete([&] { ++done; });
  // Skips both the delay of 1 s and the duration of 5 s, without any frame being stepped.
  h.Complete();
  EXPECT_FLOAT_EQ(t->position().z, 7.0f);
  EXPECT_EQ(done, 1);
  // Eight seconds exceed the six the tween would have needed, so a second completion would show
  // up.
  world.StepFrames(80, kDt);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ValueTweensDriveSettersAndThrowingSettersAreLogged) {
  glm::vec3 v(0.0f);
  Tweens::Value(glm::vec3(0), glm::vec3(2, 4, 6), 1.0f, [&](const glm::vec3& x) { v = x; });
  // The exception must not leave the step. The tween that threw is dropped after logging, and the
  // other one keeps running, which leaves a count of 1.
  Tweens::Value(0, 1, 1.0f, [](float) { throw std::runtime_error("boom"); });
  world.StepFrames(5, kDt);
  EXPECT_NEAR(v.y, 2.0f, kTol);
  EXPECT_TRUE(Log::Contains("boom"));
  EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenTest, BadArgumentsAreReportedNotFatal) {
  // A call without a usable target or setter gives an inactive handle, so callers can chain on it
  // without a check.
  EXPECT_FALSE(Tweens::Move(nullptr, {1, 1, 1}, 1).IsActive());
  EXPECT_TRUE(Log::Contains("the transform is null"));
  EXPECT_FALSE(Tweens::Alpha(static_cast<IColourTarget*>(nullptr), 1, 1).IsActive());
  EXPECT_FALSE(Tweens::Value(0, 1, 1, std::function<void(float)>()).IsActive());
  // Bad numbers are reported but do not cancel the tween: it still reaches 4 in the next step.
  Tweens::MoveX(t, 4, -2.0f).SetLoops(-7).SetDelay(std::nanf(""));
  EXPECT_TRUE(Log::Contains("duration -2"));
  EXPECT_TRUE(Log::Contains("loops -7"));
  world.Step(kDt);
  EXPECT_FLOAT_EQ(t->position().x, 4.0f);  // ran as a zero-length tween
}

}  // namespace
}  // namespace tov
