/*
 * Checks the seeded generator Random, from its raw 64-bit output up to the integer, float and
 * point draws. The tests seed their generators with fixed numbers, so the statistical limits give
 * the same verdict on every run as long as the algorithm stays the same; a new algorithm may need
 * them looked at again. Two contracts differ and must not be mixed up: an integer range leaves out
 * its upper bound, a float range includes it. Narrow ranges are drawn until both ends or all
 * values turn up, wide ones are judged by counts and means.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace tov {
namespace {

TEST(Random, SameSeedSameSequenceAndReseedRestarts) {
  Random a(1234);
  Random b(1234);
  Random c(1235);
  std::vector<uint64_t> first;
  int differences = 0;
  for (int i = 0; i < 100; ++i) {
    uint64_t x = a.NextU64();
    first.push_back(x);
    EXPECT_EQ(x, b.NextU64());
    // Adds 1 for a differing pair, so the 100 expected below means that the neighbouring seeds
    // 1234 and 1235 never agree at the same position.
    differences += x != c.NextU64();
  }
  EXPECT_EQ(differences, 100);
  // By now a is 100 draws into its sequence; reseeding has to drop that state completely for the
  // stored values to come again.
  a.Reseed(1234);
  for (uint64_t x : first) EXPECT_EQ(a.NextU64(), x);
}

TEST(Random, GlobalInstanceIsReseedable) {
  Random::Global().Reseed(99);
  Random local(99);
  // Both generators advance by one draw per pass. Another user of the global instance between the
  // reseed and this loop would shift its sequence and break the match.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Global().Range(0, 1000), local.Range(0, 1000));
}

TEST(Random, IntRangeStaysInsideAndReachesEveryValue) {
  struct Case {
    int min;
    int max;
  };
  // Ranges below, across and above zero, and two that touch the limits of int, where careless
  // bound arithmetic would overflow.
  const Case cases[] = {
      {0, 1}, {0, 10}, {-5, -2}, {-3, 4}, {INT_MAX - 3, INT_MAX}, {INT_MIN, INT_MIN + 5}};
  Random random(7);
  for (const Case& c : cases) {
    std::set<int> seen;
    // The widest case has 10 values, so 2000 even draws leave practically no chance of missing
    // one.
    for (int i = 0; i < 2000; ++i) {
      int v = random.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      seen.insert(v);
    }
    // With the upper bound left out, the width is the number of values: {-5, -2} gives -5, -4 and
    // -3, and -2 - (-5) = 3.
    EXPECT_EQ(static_cast<int64_t>(seen.size()), static_cast<int64_t>(c.max) - c.min)
        << c.min << ".." << c.max;
  }
}

TEST(Random, IntRangeCoversTheFullIntRange) {
  Random random(8);
  int negatives = 0;
  for (int i = 0; i < 1000; ++i) {
    // The width here is 2^32 - 1, which does not fit in an int, so the difference of the bounds
    // needs a wider or unsigned type.
    int v = random.Range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
    negatives += v < 0;
  }
  // About 500 are expected with a standard deviation near 16, so these limits lie some six
  // deviations out.
  EXPECT_GT(negatives, 400);
  EXPECT_LT(negatives, 600);
}

TEST(Random, EmptyOrReversedIntRangeGivesMin) {
  Random random(9);
  // No value satisfies min <= v < max in the first three calls, and min is the defined answer.
  // NextInt likewise falls back to 0 for a zero or negative bound.
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(7, 3), 7);
  EXPECT_EQ(random.Range(-1, -10), -1);
  EXPECT_EQ(random.NextInt(0), 0);
  EXPECT_EQ(random.NextInt(-4), 0);
  EXPECT_EQ(random.NextInt(1), 0);
}

TEST(Random, NextIntIsUniform) {
  Random random(10);
  constexpr int kBuckets = 6;
  constexpr int kDraws = 600000;
  int counts[kBuckets] = {};
  for (int i = 0; i < kDraws; ++i) {
    int v = random.NextInt(kBuckets);
    // Stops the test before a bad value could index outside counts.
    ASSERT_GE(v, 0);
    ASSERT_LT(v, kBuckets);
    ++counts[v];
  }
  double expected = static_cast<double>(kDraws) / kBuckets;
  double chi2 = 0;
  // Each bucket expects 100000 hits; one that is off by 300 adds 300 * 300 / 100000 = 0.9 to the
  // sum.
  for (int n : counts) chi2 += (n - expected) * (n - expected) / expected;
  // 5 degrees of freedom: 20.5 is the 0.999 quantile.
  EXPECT_LT(chi2, 20.5);
}

TEST(Random, FloatRangeIncludesBothBounds) {
  Random random(11);
  const float lo = 1.0f;
  // The next float after 1, so nothing lies between the bounds and each draw has to be one of
  // them.
  const float hi = std::nextafter(1.0f, 2.0f);
  bool sawLo = false;
  bool sawHi = false;
  for (int i = 0; i < 200 && !(sawLo && sawHi); ++i) {
    float v = random.Range(lo, hi);
    ASSERT_TRUE(v == lo || v == hi);
    sawLo |= v == lo;
    sawHi |= v == hi;
  }
  EXPECT_TRUE(sawLo);
  EXPECT_TRUE(sawHi);
}

TEST(Random, FloatRangeBoundsAndOddArguments) {
  Random random(12);
  // a and b are the arguments as passed, lo and hi the limits for the result. They differ for {5,
  // 1}, where reversed float bounds are swapped instead of giving the first one as integers do.
  struct Case {
    float a;
    float b;
    float lo;
    float hi;
  };
  // big - (-big) overflows to infinity in float, so scaling a draw by the plain difference would
  // fail the isfinite check.
  const float big = std::numeric_limits<float>::max();
  const Case cases[] = {
      {-3.0f, -1.0f, -3.0f, -1.0f}, {5.0f, 1.0f, 1.0f, 5.0f},     {2.0f, 2.0f, 2.0f, 2.0f},
      {-big, big, -big, big},       {0.0f, 1e-30f, 0.0f, 1e-30f},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 1000; ++i) {
      float v = random.Range(c.a, c.b);
      ASSERT_TRUE(std::isfinite(v));
      ASSERT_GE(v, c.lo);
      ASSERT_LE(v, c.hi);
    }
  }
  const float inf = std::numeric_limits<float>::infinity();
  // With an infinite or NaN bound the first argument comes back unchanged. NaN is unequal to
  // itself, so the last case needs isnan.
  EXPECT_EQ(random.Range(0.0f, inf), 0.0f);
  EXPECT_EQ(random.Range(-inf, 3.0f), -inf);
  EXPECT_EQ(random.Range(1.0f, std::nanf("")), 1.0f);
  EXPECT_TRUE(std::isnan(random.Range(std::nanf(""), 1.0f)));
}

TEST(Random, ValueSpansZeroToOneInclusive) {
  Random random(13);
  bool sawZero = false;
  bool sawOne = false;
  double sum = 0;
  // Each end has a chance of 2^-24 per draw.
  constexpr int kMaxDraws = 1 << 28;
  int draws = 0;
  // 2^28 draws at 2^-24 give 16 expected hits per end, so missing one has a chance of about e^-16.
  for (; draws < kMaxDraws && !(sawZero && sawOne); ++draws) {
    float v = random.Value();
    if (v < 0.0f || v > 1.0f) FAIL() << v;
    sawZero |= v == 0.0f;
    sawOne |= v == 1.0f;
    sum += v;
  }
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(sawOne);
  EXPECT_NEAR(sum / draws, 0.5, 0.001);
}

TEST(Random, PointsFillTheUnitBallAndDisc) {
  Random random(14);
  constexpr int kDraws = 20000;
  int outerShell = 0;
  int octants[8] = {};
  glm::vec3 sum(0);
  for (int i = 0; i < kDraws; ++i) {
    glm::vec3 p = random.InsideUnitSphere();
    float len = glm::length(p);
    ASSERT_LE(len, 1.0f + 1e-6f);
    outerShell += len > 0.9f;
    // The signs form a three-bit index: (0.2, -0.1, 0.5) gives 1 | 0 | 4 = 5.
    ++octants[(p.x > 0) | ((p.y > 0) << 1) | ((p.z > 0) << 2)];
    sum += p;
  }
  // Uniform in volume: 1 - 0.9^3 = 27.1% lie beyond radius 0.9.
  EXPECT_NEAR(static_cast<double>(outerShell) / kDraws, 0.271, 0.02);
  // 2500 points per octant, give or take 400.
  for (int n : octants) EXPECT_NEAR(n, kDraws / 8.0, kDraws * 0.02);
  EXPECT_LT(glm::length(sum / float(kDraws)), 0.02f);

  int outerRing = 0;
  for (int i = 0; i < kDraws; ++i) {
    glm::vec2 p = random.InsideUnitCircle();
    ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
    outerRing += glm::length(p) > 0.9f;
  }
  // Uniform in area: 1 - 0.9^2 = 19%.
  EXPECT_NEAR(static_cast<double>(outerRing) / kDraws, 0.19, 0.02);
}

}  // namespace
}  // namespace tov
