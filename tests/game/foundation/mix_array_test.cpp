#include "game/foundation/mix_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tov {
namespace {

// How many numbers a shuffle drew: the shared generator's next value is the
// reference generator's value after that many draws.
int DrawsOf(size_t length, uint64_t seed) {
  MixArray::rng.Reseed(seed);
  std::vector<int> a(length);
  MixArray::Shuffle(a);
  const uint64_t next = MixArray::rng.NextU64();
  Random ref(seed);
  for (int draws = 0; draws < 64; ++draws) {
    if (ref.NextU64() == next) return draws;
  }
  return -1;
}

TEST(MixArrayTest, DrawsOneNumberPerPositionFromTheEndAndNoneBelowTwo) {
  EXPECT_EQ(DrawsOf(0, 7), 0);
  EXPECT_EQ(DrawsOf(1, 7), 0);
  EXPECT_EQ(DrawsOf(2, 7), 1);
  EXPECT_EQ(DrawsOf(5, 7), 4);
}

TEST(MixArrayTest, SwapsTheDrawnIndexWithTheLastUnshuffledOne) {
  const uint64_t seed = 12345;
  MixArray::rng.Reseed(seed);
  std::vector<int> shuffled = {10, 11, 12, 13, 14, 15};
  MixArray::Shuffle(shuffled);
  // The same draws, replayed by hand: n = 6 draws below 6 and swaps with 5, then 5 with 4 ...
  Random ref(seed);
  std::vector<int> expected = {10, 11, 12, 13, 14, 15};
  for (int n = 6; n >= 2; --n) std::swap(expected[ref.NextInt(n)], expected[n - 1]);
  EXPECT_EQ(shuffled, expected);
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, (std::vector<int>{10, 11, 12, 13, 14, 15}));
}

TEST(MixArrayTest, ShufflesReferencesAndEveryOrderComesUp) {
  MixArray::rng.Reseed(99);
  std::vector<std::vector<std::string>> seen;
  for (int i = 0; i < 200; ++i) {
    std::vector<std::string> a = {"a", "b", "c"};
    MixArray::Shuffle(a);
    if (std::find(seen.begin(), seen.end(), a) == seen.end()) seen.push_back(a);
  }
  EXPECT_EQ(seen.size(), 6u);
}

}  // namespace
}  // namespace tov
