/*
 * Tests three singleton bases that differ in how an instance comes about and what happens to extra
 * ones. Singleton makes one on demand and tolerates duplicates, SingletonAbstract only knows an
 * instance that was placed and registered, and SingletonComponent searches the scene and replaces
 * duplicates with a new object. Their static state belongs to the type, so it has to follow the
 * World of the running test.
 */
#include "game/foundation/singleton.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/foundation/singleton_abstract.h"
#include "game/foundation/singleton_component.h"

namespace tov {
namespace singleton_test {

// Static state is kept per type, so separate types keep the on-demand case and the duplicate case
// from affecting each other.
struct OnDemand : Singleton<OnDemand> {};
struct TwoPlaced : Singleton<TwoPlaced> {};

struct Placed : SingletonAbstract<Placed> {
  int lateAwakes = 0;
  void LateStart() override {}
  // Runs only for the instance that gets registered, so the counter tells a registered component
  // from a refused one.
  void LateAwake() override { ++lateAwakes; }
};

struct Found : SingletonComponent<Found> {
  static Found* Get() { return _Instance(); }
};
struct Duplicated : SingletonComponent<Duplicated> {
  static Duplicated* Get() { return _Instance(); }
};

TEST(SingletonTest, MadeOnDemandOnceAndSurvivesSceneLoads) {
  World world;
  OnDemand* a = OnDemand::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->gameObject()->name, "(singleton) tov::singleton_test::OnDemand");
  // No scene is loaded here; surviving a load is checked by the scene the object was put in.
  EXPECT_EQ(a->gameObject()->scene(), world.dontDestroyScene());
  EXPECT_EQ(OnDemand::Instance(), a);
  EXPECT_EQ(world.FindObjectsOfType<OnDemand>().size(), 1u);
  EXPECT_FALSE(OnDemand::IsDestroy());
  world.Destroy(a->gameObject());
  world.Step(0.02f);
  EXPECT_TRUE(OnDemand::IsDestroy());
  {
    // The destroyed flag must not block a new instance: a read in the next world makes one and
    // clears the flag, and the end of that world sets it again.
    World next;  // the next session makes its own
    ASSERT_NE(OnDemand::Instance(), nullptr);
    EXPECT_FALSE(OnDemand::IsDestroy());
  }
  EXPECT_TRUE(OnDemand::IsDestroy());
}

TEST(SingletonTest, TwoPlacedInstancesAreLeftAloneAndNothingIsMade) {
  World world;
  auto* first = world.CreateGameObject("A")->AddComponent<TwoPlaced>();
  auto* second = world.CreateGameObject("B")->AddComponent<TwoPlaced>();
  TwoPlaced* got = TwoPlaced::Instance();
  // With two placed, either one may be returned, so the test does not rely on an order.
  EXPECT_TRUE(got == first || got == second);
  world.Step(0.02f);
  EXPECT_EQ(world.FindObjectsOfType<TwoPlaced>().size(), 2u);
  EXPECT_EQ(world.Find("(singleton) tov::singleton_test::TwoPlaced"), nullptr);
}

TEST(SingletonAbstractTest, FirstRegistersAndASecondIsNeitherRegisteredNorDestroyed) {
  World world;
  auto* first = world.CreateGameObject("First")->AddComponent<Placed>();
  auto* second = world.CreateGameObject("Second")->AddComponent<Placed>();
  EXPECT_EQ(Placed::Instance(), first);
  EXPECT_EQ(first->lateAwakes, 1);
  EXPECT_EQ(second->lateAwakes, 0);
  world.Step(0.02f);
  EXPECT_TRUE(second->IsAlive());
  EXPECT_EQ(Placed::Instance(), first);
}

TEST(SingletonAbstractTest, NoneRegisteredReadsNullAndAFreshSceneCanRegisterAgain) {
  {
    // The registration must end with this world. If it stayed, the component placed in the next
    // world would count as a second one and its LateAwake would not run.
    World world;
    EXPECT_EQ(Placed::Instance(), nullptr);
    world.CreateGameObject("Pool")->AddComponent<Placed>();
    EXPECT_NE(Placed::Instance(), nullptr);
  }
  World next;
  auto* again = next.CreateGameObject("Pool")->AddComponent<Placed>();
  EXPECT_EQ(Placed::Instance(), again);
  EXPECT_EQ(again->lateAwakes, 1);
}

TEST(SingletonComponentTest, FoundInTheSceneIsKeptWithoutSurvivingLoads) {
  World world;
  auto* placed = world.CreateGameObject("Placed")->AddComponent<Found>();
  EXPECT_EQ(Found::Get(), placed);
  EXPECT_NE(placed->gameObject()->scene(), world.dontDestroyScene());
}

TEST(SingletonComponentTest, DuplicatesAreDestroyedWithOneErrorAndAFreshOneIsMade) {
  World world;
  Log::ClearMemory();
  auto* a = world.CreateGameObject("A")->AddComponent<Duplicated>();
  auto* b = world.CreateGameObject("B")->AddComponent<Duplicated>();
  // The raw pointers must not be followed after the step that removes the objects; these
  // references turn false instead.
  Ref<GameObject> ra(a->gameObject()), rb(b->gameObject());
  Duplicated* fresh = Duplicated::Get();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, a);
  EXPECT_NE(fresh, b);
  EXPECT_EQ(fresh->gameObject()->name, "Duplicated");
  EXPECT_EQ(fresh->gameObject()->scene(), world.dontDestroyScene());
  EXPECT_EQ(
      Log::Count(
          "You have more than one Duplicated in the Scene. You only need one - it's a singleton!"),
      1u);
  world.Step(0.02f);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rb);
  EXPECT_EQ(Duplicated::Get(), fresh);
  // The second read returns the new instance directly, so the error is not logged again.
  EXPECT_EQ(Log::Count("You have more than one"), 1u);
}

}  // namespace singleton_test
}  // namespace tov
