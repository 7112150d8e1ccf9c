// Routines are looked up by owner and by handle; these pin down that the
// lookups find exactly the routines the full scans used to find.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace tov {
namespace {

// Records the end of a routine's frame (its locals die when it is stopped).
struct EndMark {
  std::vector<std::string>* log;
  std::string name;
  ~EndMark() { log->push_back(name); }
};

struct Looper : Component {
  std::vector<std::string>* log = nullptr;
  int ticks = 0;
  Routine Loop(std::string name) {
    EndMark mark{log, std::move(name)};
    while (true) {
      ++ticks;
      co_await NextFrame();
    }
  }
  Routine Once() { co_await NextFrame(); }
  Routine StopsItsOwner() {
    co_await NextFrame();
    StopAllCoroutines();
    ++ticks;  // a stopped routine runs on to its next wait
    co_await NextFrame();
    ++ticks;
  }
};

TEST(RoutineOwnerTest, StoppingOneComponentEndsItsRoutinesInStartOrderAndNoOthers) {
  std::vector<std::string> log;  // outlives the world, whose routines write to it
  World world;
  GameObject* a = world.CreateGameObject("A");
  GameObject* b = world.CreateGameObject("B");
  auto* ra = a->AddComponent<Looper>();
  auto* rb = b->AddComponent<Looper>();
  ra->log = rb->log = &log;
  ra->StartCoroutine(ra->Loop("a1"));
  rb->StartCoroutine(rb->Loop("b1"));
  ra->StartCoroutine(ra->Loop("a2"), "named");
  rb->StartCoroutine(rb->Loop("b2"), "named");
  ra->StartCoroutine(ra->Loop("a3"));
  world.StepFrames(2);

  rb->StopCoroutine("named");
  EXPECT_EQ(log, (std::vector<std::string>{"b2"}));
  a->SetActive(false);
  EXPECT_EQ(log, (std::vector<std::string>{"b2", "a1", "a2", "a3"}));
  const int bTicks = rb->ticks;
  world.StepFrames(2);
  EXPECT_EQ(rb->ticks, bTicks + 2);  // b1 goes on
  EXPECT_EQ(world.runningRoutineCount(), 1u);

  // The component starts afresh once its object is back.
  a->SetActive(true);
  ra->StartCoroutine(ra->Loop("a4"));
  world.Destroy(a);
  world.Step(0.02f);
  EXPECT_EQ(log.back(), "a4");
  EXPECT_EQ(world.runningRoutineCount(), 1u);
}

TEST(RoutineOwnerTest, HandlesFindTheirRoutineAfterEarlierOnesAreGone) {
  std::vector<std::string> log;  // outlives the world, whose routines write to it
  World world;
  auto* r = world.CreateGameObject()->AddComponent<Looper>();
  r->log = &log;
  RoutineHandle once = r->StartCoroutine(r->Once());
  RoutineHandle first = r->StartCoroutine(r->Loop("first"));
  RoutineHandle second = r->StartCoroutine(r->Loop("second"));
  world.StepFrames(3);  // `once` ended and was dropped
  EXPECT_FALSE(r->IsRoutineRunning(once));
  r->StopCoroutine(once);  // an ended routine: nothing happens
  EXPECT_TRUE(log.empty());
  r->StopCoroutine(second);
  EXPECT_EQ(log, (std::vector<std::string>{"second"}));
  EXPECT_TRUE(r->IsRoutineRunning(first));
  EXPECT_FALSE(r->IsRoutineRunning(second));
  EXPECT_FALSE(r->IsRoutineRunning(RoutineHandle(12345)));
}

TEST(RoutineOwnerTest, ARoutineStoppingItsOwnerEndsAtItsNextWait) {
  std::vector<std::string> log;  // outlives the world, whose routines write to it
  World world;
  auto* r = world.CreateGameObject()->AddComponent<Looper>();
  r->log = &log;
  r->StartCoroutine(r->Loop("loop"));
  RoutineHandle h = r->StartCoroutine(r->StopsItsOwner());
  world.StepFrames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"loop"}));
  EXPECT_FALSE(r->IsRoutineRunning(h));
  EXPECT_EQ(world.runningRoutineCount(), 0u);
  // loop ticked on start and once more; StopsItsOwner once after its stop.
  EXPECT_EQ(r->ticks, 3);
  r->StartCoroutine(r->Loop("again"));
  EXPECT_EQ(world.runningRoutineCount(), 1u);
}

}  // namespace
}  // namespace tov
