// What a tree may still do while it is being destroyed, and which objects
// "find" answers with afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tov {
namespace {

// Carries no data; the tests count Markers and read their names to see which objects are still
// alive.
struct Marker : Component {
  static void Reflect(TypeBuilder<Marker>&) {}
};
// Registered because one case below adds the component by its type name as text.
TOV_REGISTER_COMPONENT(Marker)

// Runs the given action from its OnDisable or OnDestroy.
struct HookAction : Component {
  // Chooses the hook: true runs the action in OnDisable, false in OnDestroy, so it runs in just
  // one of the two.
  bool inDisable = false;
  std::function<void(HookAction&)> action;
  void OnDisable() override {
    if (inDisable && action) action(*this);
  }
  void OnDestroy() override {
    if (!inDisable && action) action(*this);
  }
};

// Each case attempts one edit from a hook of an object that is being torn down. The scene is the
// same each time: Root holds Doomed, Doomed holds DoomedChild, and Other stands apart. So are the
// checks afterwards: the attempt is logged, Doomed is gone with all that was below it, and Root
// and Other are unharmed.
TEST(DestructionTest, TreeEditsFromDestroyHooksAreRefusedOrDieWithTheTree) {
  struct Case {
    const char* what;
    bool inDisable;
    std::function<void(HookAction&, GameObject* other)> action;
    // A piece of the logged text; the check searches for it and does not compare the whole
    // message.
    const char* expectedError;
  };
  const std::vector<Case> cases = {
      {"OnDestroy adds a component to its own object", false,
       [](HookAction& h, GameObject*) {
         // Enough additions to make a growing list move in memory.
         for (int i = 0; i < 8; ++i) EXPECT_EQ(h.gameObject()->AddComponent<Marker>(), nullptr);
       },
       "cannot add"},
      {"OnDisable adds a component by type name", true,
       [](HookAction& h, GameObject*) {
         EXPECT_EQ(h.gameObject()->AddComponentByType("Marker"), nullptr);
       },
       "cannot add"},
      {"OnDestroy moves its own object out of the tree", false,
       [](HookAction& h, GameObject*) { h.transform()->SetParent(nullptr); }, "cannot re-parent"},
      {"OnDestroy moves a living object into the tree", false,
       [](HookAction& h, GameObject* other) { other->transform()->SetParent(h.transform()); },
       "is being destroyed; choose a parent"},
      {"OnDestroy creates a child under its object", false,
       [](HookAction& h, GameObject*) {
         // Unlike the other edits, this one is not refused outright: a usable pointer comes back.
         // The new object accepts no components, though, and dies with its parent, which is why
         // Find("late") returns null further down.
         GameObject* late = h.gameObject()->world().CreateGameObject("late", h.transform());
         EXPECT_EQ(late->AddComponent<Marker>(), nullptr);
       },
       "destroyed with it"},
      {"OnDestroy instantiates a copy under its object", false,
       [](HookAction& h, GameObject* other) {
         EXPECT_EQ(h.gameObject()->world().Instantiate(other, h.transform()), nullptr);
       },
       "cannot Instantiate"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    World world;
    // The log memory is shared by the whole process. Without clearing it, an error from an earlier
    // case could satisfy the checks of this one.
    Log::ClearMemory();
    GameObject* root = world.CreateGameObject("Root");
    GameObject* doomed = world.CreateGameObject("Doomed", root->transform());
    // The Marker on the child would show up in the count below if any part of the subtree
    // survived.
    world.CreateGameObject("DoomedChild", doomed->transform())->AddComponent<Marker>();
    GameObject* other = world.CreateGameObject("Other");
    other->AddComponent<Marker>();
    auto* hook = doomed->AddComponent<HookAction>();
    hook->inDisable = k.inDisable;
    // Captures k and other by reference. That holds because Doomed is destroyed in the second
    // Step, while both are still in scope.
    hook->action = [&](HookAction& h) { k.action(h, other); };
    Ref<GameObject> doomedRef(doomed);
    world.Step(0.02f);

    // Destroy only schedules the removal; the hooks, and with them the action, run during the Step
    // that follows.
    world.Destroy(doomed);
    world.Step(0.02f);

    EXPECT_FALSE(doomedRef);
    EXPECT_TRUE(Log::Contains(k.expectedError));
    EXPECT_TRUE(Log::Contains("'Doomed'")) << "the error names the object";
    EXPECT_EQ(world.Find("late"), nullptr);
    EXPECT_EQ(root->transform()->childCount(), 0);
    EXPECT_EQ(other->transform()->parent(), nullptr) << "a refused move leaves it where it was";
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 1u) << "only Other's marker is left";
    // Root and Other.
    EXPECT_EQ(world.objectCount(), 2u);
    world.StepFrames(3);  // nothing dangling is touched in later frames
  }
}

// Objects are named by single letters, so joining the names of a query's result shows its order at
// a glance: destroying indices 1 and 3 removes b and d and must leave "acef".
TEST(DestructionTest, FindAnswersInCreationOrderAfterDestroys) {
  struct Case {
    const char* what;
    std::vector<int> destroyed;  // indices of the six objects a..f
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"first", {0}, "bcdef"},
      {"middle", {2}, "abdef"},
      {"last", {5}, "abcde"},
      {"several", {1, 3}, "acef"},
      {"all but one", {0, 1, 2, 4, 5}, "d"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    World world;
    std::vector<GameObject*> objects;
    for (char n = 'a'; n <= 'f'; ++n) {
      objects.push_back(world.CreateGameObject(std::string(1, n)));
      // Each object gets both a tag and a Marker so that lookups by tag and by type can be held
      // against the same expected order.
      objects.back()->tag = "Enemy";
      objects.back()->AddComponent<Marker>();
    }
    for (int i : k.destroyed) world.Destroy(objects[static_cast<size_t>(i)]);
    // The destroyed objects leave the queries only once this frame has ended.
    world.Step(0.02f);
    // Objects made afterwards come last.
    world.CreateGameObject("z")->AddComponent<Marker>();
    std::string found;
    for (Marker* m : world.FindObjectsOfType<Marker>()) found += m->name();
    EXPECT_EQ(found, k.expected + "z");
    std::string tagged;
    for (GameObject* g : world.FindGameObjectsWithTag("Enemy")) tagged += g->name;
    // z was given no tag, so it is missing here although the query by type lists it.
    EXPECT_EQ(tagged, k.expected);
    // The single-object lookup must return the oldest one left, the first letter of the expected
    // string.
    EXPECT_EQ(world.FindObjectOfType<Marker>()->name(), k.expected.substr(0, 1));
  }
}

TEST(DestructionTest, CreationOrderHoldsOverManyFramesOfChurn) {
  // Enough destroys to close up the object table several times over.
  World world;
  // Mirrors the world's living objects in creation order: new ones are appended, and std::erase_if
  // keeps the order of the rest.
  std::vector<Ref<GameObject>> alive;
  int next = 0;
  for (int frame = 0; frame < 40; ++frame) {
    for (int i = 0; i < 5; ++i) {
      GameObject* g = world.CreateGameObject(std::to_string(next++));
      g->AddComponent<Marker>();
      alive.emplace_back(g);
    }
    // Destroy every third living object, oldest first.
    for (size_t i = 0; i < alive.size(); i += 3) world.Destroy(alive[i].get());
    world.Step(0.02f);
    // Must come after Step: until the frame ends, a Ref to a destroyed object still reads as alive
    // and would not be erased.
    std::erase_if(alive, [](const Ref<GameObject>& r) { return !r; });
    std::vector<std::string> want, got;
    for (auto& r : alive) want.push_back(r->name);
    for (Marker* m : world.FindObjectsOfType<Marker>()) got.push_back(m->name());
    // Stops at the first bad frame, since later frames would only repeat the same mismatch.
    ASSERT_EQ(got, want) << "frame " << frame;
    ASSERT_EQ(world.objectCount(), alive.size());
  }
}

// Records which world is current while its own object is being destroyed. The pointer is followed
// without a check, so it has to be set before the world goes away.
struct WorldSeer : Component {
  World** seen = nullptr;
  void OnDestroy() override { *seen = &World::Current(); }
};

TEST(DestructionTest, CurrentWorldFollowsTheNewestLiveWorldInAnyDeletionOrder) {
  struct Case {
    const char* what;
    std::vector<int> deleteOrder;  // indices of three worlds made 0, 1, 2
  };
  const std::vector<Case> cases = {
      {"newest first", {2, 1, 0}},
      {"oldest first", {0, 1, 2}},
      {"middle first", {1, 0, 2}},
      {"oldest, newest, middle", {0, 2, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<std::unique_ptr<World>> worlds;
    std::vector<World*> seenInTeardown(3, nullptr);
    for (int i = 0; i < 3; ++i) {
      worlds.push_back(std::make_unique<World>());
      worlds.back()->CreateGameObject()->AddComponent<WorldSeer>()->seen =
          &seenInTeardown[static_cast<size_t>(i)];
    }
    // Kept in creation order, so back() is the newest world still alive. For the order 1, 0, 2 the
    // current world stays 2 after the first two deletions, and none is left after the third.
    std::vector<World*> live{worlds[0].get(), worlds[1].get(), worlds[2].get()};
    for (int i : k.deleteOrder) {
      // Saved for its address alone; after the reset it is compared but never dereferenced.
      World* dying = worlds[static_cast<size_t>(i)].get();
      worlds[static_cast<size_t>(i)].reset();
      EXPECT_EQ(seenInTeardown[static_cast<size_t>(i)], dying)
          << "a world's own hooks see it as current while it is torn down";
      std::erase(live, dying);
      if (live.empty()) {
        EXPECT_FALSE(World::HasCurrent());
      } else {
        ASSERT_TRUE(World::HasCurrent());
        EXPECT_EQ(&World::Current(), live.back());
      }
    }
  }
}

TEST(DestructionTest, ReplacingAWorldBeforeDeletingTheOldOneLeavesTheNewOneCurrent) {
  // How a front end restarts a level: make the new world, then drop the old one.
  auto world = std::make_unique<World>();
  world->CreateGameObject("old")->AddComponent<Marker>();
  world->Step(0.02f);
  auto next = std::make_unique<World>();
  // The move assignment deletes the old world while the new one already exists, so the old world's
  // teardown must give the current place back to the new one.
  world = std::move(next);
  ASSERT_TRUE(World::HasCurrent());
  EXPECT_EQ(&World::Current(), world.get());
  world->CreateGameObject("new")->AddComponent<Marker>();
  world->Step(0.02f);
  // The free function takes no world and asks the current one. A single Marker means it looked in
  // the new world.
  EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
}

}  // namespace
}  // namespace tov
