#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <tuple>

#include "engine/anim/animation_events.h"
#include "engine/anim/baked_animation.h"
#include "engine/core/world.h"
#include "tests/support/counting_allocator.h"

namespace tov {

struct ShotTally : Component {
  int shots = 0;
  void Shoot() { ++shots; }
  static void Reflect(TypeBuilder<ShotTally>& t) { t.Method("Shoot", &ShotTally::Shoot); }
};
TOV_REGISTER_COMPONENT(ShotTally)

namespace {

// Events in time order, equal times in list order, for short lists kept in
// place and for long ones that spill over (a 0.1 s loop passed eight times).
TEST(EventHitsTest, ListsTheEventsPassedInTimeOrderEqualTimesInListOrder) {
  const std::vector<AnimationEvent> events = {
      {0.05f, "a"}, {0.0f, "b"}, {0.05f, "c"}, {0.02f, "d"}, {0.1f, "e"}};
  struct Case {
    float length, from, to;
    bool loop, inclusive;
  };
  const Case cases[] = {
      {1.0f, 0.0f, 0.06f, false, true},  // one-shot, from the start
      {1.0f, 0.0f, 0.06f, false, false},
      {0.1f, 0.0f, 0.33f, true, false},  // three passes of a loop
      {0.1f, 0.0f, 5.0f, true, true},    // capped at eight passes each: spills over
  };
  for (const Case& c : cases) {
    EventHits hits;
    CollectEvents(events, c.length, c.loop, c.from, c.to, c.inclusive, hits);
    // Every pass of every event in the interval, ordered by time, then by
    // the event's place in the list.
    std::vector<std::tuple<float, uint32_t>> expected;
    for (uint32_t e = 0; e < events.size(); ++e)
      for (int k = 0; k < (c.loop ? kMaxEventPassesPerUpdate : 1); ++k) {
        const float at = std::min(events[e].time, c.length) + static_cast<float>(k) * c.length;
        if ((c.inclusive ? at >= c.from : at > c.from) && at <= c.to) expected.emplace_back(at, e);
      }
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(hits.size(), expected.size()) << c.to;
    for (size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i], std::get<1>(expected[i])) << i;
  }
  EventHits many;
  CollectEvents(events, 0.1f, true, 0.0f, 5.0f, true, many);
  EXPECT_EQ(many.size(), 40u);
  std::vector<std::string> names;
  CollectEvents(events, 1.0f, false, 0.0f, 0.06f, true, names);
  EXPECT_EQ(names, (std::vector<std::string>{"b", "d", "a", "c"}));
}

// A crowd fires thousands of shots a second through clip events: a step in
// which a clip passes its event allocates nothing.
TEST(EventHitsTest, ShotEventsAllocateNothing) {
  World world;
  GameObject* go = world.CreateGameObject("member");
  auto* probe = go->AddComponent<ShotTally>();
  auto* anim = go->AddComponent<BakedAnimation>();
  anim->SetClips({{"shoot", 0.5f, true, {{0.1f, "Shoot"}, {0.3f, "Shoot"}}}});
  anim->Play(0, 1.0f);
  anim->Advance(0.2f);  // the first pass from the start
  const int before = probe->shots;
  allocation_count::allocations = 0;
  allocation_count::counting = true;
  for (int i = 0; i < 20; ++i) anim->Advance(0.25f);
  allocation_count::counting = false;
  EXPECT_EQ(allocation_count::allocations.load(), 0);
  EXPECT_EQ(probe->shots - before, 20);
}

}  // namespace
}  // namespace tov
