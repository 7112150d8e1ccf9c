// Debug builds stop at once, with a message naming the fix, when code breaks
// one of the world's invariants; release builds leave the checks out.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/world.h"

namespace tov {
namespace {

#ifndef NDEBUG
// Runs whatever a case puts into inUpdate from within the world's frame. It starts empty, so the
// first Step passes without harm.
struct Meddler : Component {
  std::function<void()> inUpdate;
  void Update() override {
    if (inUpdate) inUpdate();
  }
};

Routine Idle() {
  co_await NextFrame();
}
#endif

TEST(InvariantTest, BreakingAWorldInvariantStopsWithTheFix) {
#ifdef NDEBUG
  GTEST_SKIP() << "invariant checks are compiled out of release builds";
#else
  // In this style the child process runs the test binary afresh up to the death statement, instead
  // of continuing from a fork of a process that may have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* what;
    // Receives the owning pointer by reference, so that a case can delete the world from inside
    // its own frame.
    std::function<void(std::unique_ptr<World>& world, Meddler& m)> arrange;
    // A regular expression; the ".*" joins the part that names the problem to the part that names
    // the remedy.
    const char* message;
  };
  const std::vector<Case> cases = {
      {"stepping a world from its own Update",
       [](std::unique_ptr<World>& w, Meddler& m) { m.inUpdate = [&] { w->Step(0.02f); }; },
       "inside the same world's frame.*step again from the main loop"},
      {"stepping another world inside a frame",
       [](std::unique_ptr<World>&, Meddler& m) {
         // Shared ownership lets the lambda be stored: std::function needs a copyable callable,
         // which a captured unique_ptr would rule out.
         auto second = std::make_shared<World>();  // made outside any frame, as it should be
         m.inUpdate = [second] { second->Step(0.02f); };
       },
       "inside another world's frame.*one after the other"},
      {"deleting a world from its own Update",
       [](std::unique_ptr<World>& w, Meddler& m) { m.inUpdate = [&] { w.reset(); }; },
       "deleted inside its own frame.*after World::Step returns"},
      {"creating a world inside a frame",
       [](std::unique_ptr<World>&, Meddler& m) { m.inUpdate = [] { World nested; }; },
       "created inside another World's frame.*from the main loop"},
      {"starting a routine for a component of another world",
       [](std::unique_ptr<World>& w, Meddler&) {
         auto elsewhere = std::make_shared<World>();
         Meddler* foreign = elsewhere->CreateGameObject()->AddComponent<Meddler>();
         // This case breaks the rule right here in arrange, outside any frame, and not in the
         // Update that follows.
         w->StartRoutine(foreign, Idle(), "foreign");
       },
       "another world.*component's own StartCoroutine"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The whole block runs in the child process, so the world is built inside it and the parent
    // carries on to the next case.
    EXPECT_DEATH(
        {
          auto world = std::make_unique<World>();
          Meddler* m = world->CreateGameObject("meddler")->AddComponent<Meddler>();
          world->Step(0.02f);
          k.arrange(world, *m);
          world->Step(0.02f);
        },
        k.message);
  }
#endif
}

}  // namespace
}  // namespace tov
