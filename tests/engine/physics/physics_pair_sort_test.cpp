#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "engine/physics/pair_sort.h"

namespace tov {
namespace {

// Sizes on both sides of the switch to the radix sort, and slot counts that
// need one, two and three digits of varying width.
TEST(PhysicsPairSort, SortsLikeStdSortForAnySizeAndSlotRange) {
  std::mt19937 rng(3);
  std::vector<uint64_t> scratch;
  for (uint32_t slots : {2u, 40u, 200u, 1300u, 12050u, 70000u, 3000000u})
    for (size_t n : {0u, 1u, 255u, 256u, 257u, 3000u, 40000u}) {
      SCOPED_TRACE(testing::Message() << slots << " slots, " << n << " pairs");
      std::uniform_int_distribution<uint32_t> slot(0, slots - 1);
      std::set<uint64_t> unique;
      while (unique.size() < std::min<size_t>(n, size_t(slots) * (slots - 1) / 2)) {
        uint32_t a = slot(rng), b = slot(rng);
        if (a != b) unique.insert(a < b ? (uint64_t(a) << 32 | b) : (uint64_t(b) << 32 | a));
      }
      std::vector<uint64_t> keys(unique.begin(), unique.end());
      std::shuffle(keys.begin(), keys.end(), rng);
      SortPairKeys(keys, scratch);
      EXPECT_TRUE(std::equal(keys.begin(), keys.end(), unique.begin(), unique.end()));
    }
}

}  // namespace
}  // namespace tov
