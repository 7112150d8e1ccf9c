/*
 * Drives routines and delayed calls of components by stepping a World, and checks when they
 * resume, end or get stopped. A routine runs at once up to its first wait when started; after that
 * it moves on only inside the world's steps. The tests therefore count frames of 0.02 s and look
 * at the component's recorded events just before and just after a wait should be over. Log memory
 * is shared between tests, so those that search it clear it first.
 */
#include <gtest/gtest.h>

#include "engine/core/field_codec.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tov {
namespace {

// events records the order in which the routine bodies run. calls is both the target of the Invoke
// tests and the condition that Parent waits for.
struct Runner : Component {
  std::vector<std::string> events;
  int calls = 0;
  void Ping() { ++calls; }
  // Invoke finds its method by this string, so it has to match the name the tests pass.
  static void Reflect(TypeBuilder<Runner>& t) { t.Method("Ping", &Runner::Ping); }

  Routine Child() {
    events.push_back("child-start");
    co_await Wait(0.1f);
    events.push_back("child-end");
  }
  Routine Parent() {
    events.push_back("parent-start");
    co_await Child();
    events.push_back("parent-after-child");
    // The condition reads calls through this, so the component must outlive the waiting routine.
    co_await WaitUntil([this] { return calls >= 1; });
    events.push_back("parent-end");
  }
  Routine Forever() {
    while (true) {
      events.push_back("tick");
      co_await NextFrame();
    }
  }
  Routine Throws() {
    // Waiting first makes the exception arise inside a world step and not in the StartCoroutine
    // call.
    co_await NextFrame();
    throw std::runtime_error("boom");
  }
};
TOV_REGISTER_COMPONENT(Runner)

TEST(RoutineTest, NestedRoutineWaitsAndConditions) {
  World world;
  auto* r = world.CreateGameObject()->AddComponent<Runner>();
  RoutineHandle h = r->StartCoroutine(r->Parent());
  // No step has run yet: starting Parent also ran Child up to its own wait.
  EXPECT_EQ(r->events, (std::vector<std::string>{"parent-start", "child-start"}));
  world.StepFrames(4, 0.02f);  // 0.08 s: not yet
  EXPECT_EQ(r->events.size(), 2u);
  // Six frames make 0.12 s, past the wait of 0.1 s. Parent goes on in the same step as its child
  // ends, then waits again because calls is still 0.
  world.StepFrames(2, 0.02f);
  EXPECT_EQ(r->events.back(), "parent-after-child");
  EXPECT_TRUE(r->IsRoutineRunning(h));
  r->Ping();
  world.Step(0.02f);
  EXPECT_EQ(r->events.back(), "parent-end");
  EXPECT_FALSE(r->IsRoutineRunning(h));
}

TEST(RoutineTest, GameTimeWaitsStopAtTimeScaleZeroButRealtimeGoesOn) {
  World world;
  struct Waiter : Component {
    bool game = false, real = false;
    Routine G() {
      co_await Wait(0.5f);
      game = true;
    }
    Routine R() {
      co_await WaitRealtime(0.5f);
      real = true;
    }
  };
  auto* w = world.CreateGameObject()->AddComponent<Waiter>();
  w->StartCoroutine(w->G());
  w->StartCoroutine(w->R());
  world.SetTimeScale(0);
  // 60 frames are 1.2 s of real time but no game time, so only the realtime wait of 0.5 s can end.
  world.StepFrames(60, 0.02f);
  EXPECT_FALSE(w->game);
  EXPECT_TRUE(w->real);
  world.SetTimeScale(1);
  // 26 frames make 0.52 s, just over the 0.5 s of game time, none of which had passed before.
  world.StepFrames(26, 0.02f);
  EXPECT_TRUE(w->game);
}

TEST(RoutineTest, RoutinesStopWithTheirObjectAndByHandleOrName) {
  World world;
  GameObject* go = world.CreateGameObject();
  auto* r = go->AddComponent<Runner>();
  r->StartCoroutine(r->Forever(), "loop");
  world.StepFrames(2);
  size_t ticks = r->events.size();
  r->SetEnabled(false);  // disabling only the component keeps routines going
  world.StepFrames(2);
  EXPECT_GT(r->events.size(), ticks);
  go->SetActive(false);
  // Taken again after the deactivation, so a single further tick would show.
  ticks = r->events.size();
  world.StepFrames(3);
  EXPECT_EQ(r->events.size(), ticks);
  EXPECT_EQ(world.runningRoutineCount(), 0u);

  go->SetActive(true);
  r->SetEnabled(true);
  r->StartCoroutine(r->Forever(), "loop");
  RoutineHandle h = r->StartCoroutine(r->Forever());
  // Ends only the named routine; the unnamed one runs the same body and is left for the handle.
  r->StopCoroutine("loop");
  EXPECT_EQ(world.runningRoutineCount(), 1u);
  r->StopCoroutine(h);
  EXPECT_EQ(world.runningRoutineCount(), 0u);
  r->StartCoroutine(r->Forever());
  world.Destroy(go);
  world.Step(0.02f);
  EXPECT_EQ(world.runningRoutineCount(), 0u);
}

TEST(RoutineTest, ExceptionInRoutineIsLoggedNotPropagated) {
  World world;
  Log::ClearMemory();
  auto* r = world.CreateGameObject("thrower")->AddComponent<Runner>();
  r->StartCoroutine(r->Throws(), "bad");
  EXPECT_NO_THROW(world.StepFrames(3));
  EXPECT_TRUE(Log::Contains("boom"));
  EXPECT_EQ(world.runningRoutineCount(), 0u);
}

TEST(RoutineTest, InvokeByNameRunsOnceCancelsAndRepeats) {
  World world;
  Log::ClearMemory();
  auto* r = world.CreateGameObject()->AddComponent<Runner>();
  r->Invoke("Ping", 0.1f);
  EXPECT_TRUE(r->IsInvoking("Ping"));
  world.StepFrames(4, 0.02f);
  // Only 0.08 s have passed; the next two frames cross the delay of 0.1 s.
  EXPECT_EQ(r->calls, 0);
  world.StepFrames(2, 0.02f);
  EXPECT_EQ(r->calls, 1);
  EXPECT_FALSE(r->IsInvoking());
  r->Invoke("Ping", 0.1f);
  r->CancelInvoke("Ping");
  world.StepFrames(10, 0.02f);
  EXPECT_EQ(r->calls, 1);
  r->InvokeRepeating("Ping", 0.0f, 0.1f);
  world.StepFrames(26, 0.02f);  // 0.52 s: at 0, 0.1, ... 0.5
  // Six calls from the repetition plus the one from the first Invoke; the cancelled one adds
  // nothing.
  EXPECT_EQ(r->calls, 7);
  // An unknown name does not throw; it shows up in the log under that name.
  r->Invoke("NoSuchOperation", 0);
  world.Step(0.02f);
  EXPECT_TRUE(Log::Contains("NoSuchOperation"));
}

}  // namespace
}  // namespace tov
