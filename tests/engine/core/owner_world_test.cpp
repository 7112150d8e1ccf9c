// Component operations act on the component's own world, even while another
// world is current (a front end that builds the next level's world first).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/world.h"

namespace tov {
namespace {

// Leaves visible traces of work done by routines and delayed calls, so a check can tell whether
// the right world ran them.
struct Worker : Component {
  int pings = 0;
  int ticks = 0;
  RoutineHandle tick;
  bool waited = false;
  void Ping() { ++pings; }
  // Gives the method a name that Invoke and CancelInvoke can look up as text.
  static void Reflect(TypeBuilder<Worker>& t) { t.Method("Ping", &Worker::Ping); }
  // Never finishes by itself: it counts once a frame until stopped, so any frame it runs too long
  // shows in ticks.
  Routine Tick() {
    while (true) {
      ++ticks;
      co_await NextFrame();
    }
  }
  Routine WaitAWhile() {
    // 0.1 s fits inside the ten frames of 0.02 s that its own world runs after the start.
    co_await Wait(0.1f);
    waited = true;
  }
};
TOV_REGISTER_COMPONENT(Worker)

TEST(OwnerWorldTest, EveryComponentOperationUsesItsOwnWorld) {
  struct Case {
    const char* what;
    std::function<void(Worker&)> before;            // while the own world is still current
    std::function<void(Worker&)> act;               // while the other world is current
    std::function<void(const Ref<Worker>&)> check;  // after 10 more frames of the own world
  };
  const auto startTick = [](Worker& w) { w.tick = w.StartCoroutine(w.Tick(), "tick"); };
  // If the stop had gone to the wrong world, the ten later frames would have raised the count
  // above 1.
  const auto stoppedAfterOneFrame = [](const Ref<Worker>& w) { EXPECT_EQ(w->ticks, 1); };
  const std::vector<Case> cases = {
      {"StopCoroutine by handle", startTick,
       [](Worker& w) {
         EXPECT_TRUE(w.IsRoutineRunning(w.tick));
         w.StopCoroutine(w.tick);
         EXPECT_FALSE(w.IsRoutineRunning(w.tick));
       },
       stoppedAfterOneFrame},
      {"StopCoroutine by name", startTick, [](Worker& w) { w.StopCoroutine("tick"); },
       stoppedAfterOneFrame},
      {"StopAllCoroutines", startTick, [](Worker& w) { w.StopAllCoroutines(); },
       stoppedAfterOneFrame},
      {"Invoke and IsInvoking", [](Worker&) {},
       [](Worker& w) {
         // Due after 0.05 s, so the own world's ten frames, 0.2 s in all, are enough to fire it
         // once.
         w.Invoke("Ping", 0.05f);
         EXPECT_TRUE(w.IsInvoking("Ping"));
         EXPECT_TRUE(w.IsInvoking());
       },
       [](const Ref<Worker>& w) { EXPECT_EQ(w->pings, 1); }},
      {"CancelInvoke by name", [](Worker& w) { w.InvokeRepeating("Ping", 0.1f, 0.02f); },
       [](Worker& w) {
         // Still waiting at this point: the first ping is due after 0.1 s and the own world has
         // run a single 0.02 s frame.
         EXPECT_TRUE(w.IsInvoking("Ping"));
         w.CancelInvoke("Ping");
         EXPECT_FALSE(w.IsInvoking());
       },
       [](const Ref<Worker>& w) { EXPECT_EQ(w->pings, 0); }},
      {"CancelInvoke of all", [](Worker& w) { w.Invoke("Ping", 0.1f); },
       [](Worker& w) { w.CancelInvoke(); }, [](const Ref<Worker>& w) { EXPECT_EQ(w->pings, 0); }},
      {"a routine's wait reads its own world's clock", [](Worker&) {},
       [](Worker& w) { w.StartCoroutine(w.WaitAWhile()); },
       [](const Ref<Worker>& w) { EXPECT_TRUE(w->waited); }},
      {"Destroy through the free helper", [](Worker&) {},
       [](Worker& w) { Destroy(w.gameObject()); }, [](const Ref<Worker>& w) { EXPECT_FALSE(w); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto own = std::make_unique<World>();
    Worker* w = own->CreateGameObject("worker")->AddComponent<Worker>();
    // The last case destroys the worker, so the check receives a Ref, which then reads as null,
    // and not the raw pointer.
    Ref<Worker> ref(w);
    k.before(*w);
    own->Step(0.02f);
    World other;  // now current, and far ahead in time
    // Puts the other world 4 s ahead while the own world stands at 0.02 s, so an operation that
    // read the wrong clock would behave visibly differently.
    other.StepFrames(200, 0.02f);
    ASSERT_EQ(&World::Current(), &other);
    k.act(*w);
    own->StepFrames(10, 0.02f);
    k.check(ref);
    EXPECT_EQ(other.runningRoutineCount(), 0u) << "nothing leaked into the current world";
    // The other world was never given an object, so any found here was created by an operation
    // that went astray.
    EXPECT_EQ(other.objectCount(), 0u);
  }
}

TEST(OwnerWorldTest, RoutineHandlesOfOneWorldNeverStopAnotherWorldsRoutines) {
  World first;
  Worker* a = first.CreateGameObject()->AddComponent<Worker>();
  RoutineHandle ha = a->StartCoroutine(a->Tick());
  World second;
  Worker* b = second.CreateGameObject()->AddComponent<Worker>();
  RoutineHandle hb = b->StartCoroutine(b->Tick());
  // Each handle is the first its world gives out, yet they must differ; otherwise one world's
  // handle could match a routine of the other.
  EXPECT_NE(ha, hb);
  // A foreign handle matches nothing in b's world, so neither a's routine nor b's own is stopped.
  b->StopCoroutine(ha);
  EXPECT_TRUE(a->IsRoutineRunning(ha));
  EXPECT_TRUE(b->IsRoutineRunning(hb));
}

}  // namespace
}  // namespace tov
