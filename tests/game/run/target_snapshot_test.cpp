#include "game/run/target_snapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace tov {
namespace {

// What a member picks when it compares with every enemy in list order.
int ScanAll(const TargetSnapshot& s, const glm::vec3& from, float reach2) {
  float best = reach2;
  int target = -1;
  for (size_t i = 0; i < s.positions.size(); ++i) {
    const glm::vec3 d = s.positions[i] - from;
    const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
    if (d2 < best) {
      best = d2;
      target = static_cast<int>(i);
    }
  }
  return target;
}

// Enemy blocks on a lattice (members between two are equally near both), listed
// along the grid's order and against it, scattered enemies, a few strays
// and broken positions; members all around and far away. The grid must pick
// exactly the enemy the full scan picks, for every reach.
TEST(TargetSnapshotTest, PicksWhatAFullScanPicks) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> spread(-30.0f, 30.0f), height(-1.0f, 1.0f);
  for (int layout = 0; layout < 4; ++layout) {
    SCOPED_TRACE(layout);
    TargetSnapshot s;
    const int count = layout == 0 ? 10 : 300;  // below and above the grid's size
    for (int i = 0; i < count; ++i) {
      glm::vec3 p(0.5f * static_cast<float>(i % 20 - 10), 0.0f, 0.5f * static_cast<float>(i / 20));
      if (layout == 1) p = -p;  // listed against the grid's order
      if (layout == 2) p = {spread(rng), height(rng), spread(rng)};
      s.positions.push_back(p);
    }
    if (layout == 3) {
      s.positions[5] = glm::vec3(NAN, 0, 0);
      s.positions[6] = glm::vec3(INFINITY, 0, 1);
      s.positions.push_back(s.positions[40]);  // the same place twice
      s.positions.push_back({500.0f, 0.0f, -500.0f});
    }
    s.enemies.assign(s.positions.size(), nullptr);
    for (float reach2 : {15.0f, 0.5f, 200.0f}) {
      SCOPED_TRACE(reach2);
      s.Index(15.0f);
      int found = 0;
      for (int m = 0; m < 2000; ++m) {
        glm::vec3 from(spread(rng) * 0.5f, height(rng), spread(rng) * 0.5f);
        const size_t k = static_cast<size_t>(m) % (s.positions.size() - 1);
        if (m % 7 == 0) from = s.positions[k];
        if (m % 5 == 0) from = 0.5f * (s.positions[k] + s.positions[k + 1]);  // equally near
        if (m % 11 == 0) from.x += 1e7f;
        const int want = ScanAll(s, from, reach2);
        ASSERT_EQ(s.Nearest(from, reach2), want) << from.x << " " << from.y << " " << from.z;
        found += want >= 0 ? 1 : 0;
      }
      EXPECT_GT(found, 100);
    }
    EXPECT_EQ(s.Nearest(glm::vec3(NAN), 15.0f), -1);
  }
}

}  // namespace
}  // namespace tov
