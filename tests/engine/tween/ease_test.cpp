/*
 * Checks the easing curves as plain functions of t, and the mapping between curves and their
 * names. The general rules run over kAll, which the end-point test and the name test share, while
 * single values and overshoot are checked for chosen curves.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tov {
namespace {

// Add a new curve here as well, or neither the end-point test nor the name test will cover it.
constexpr Ease kAll[] = {
    Ease::Linear,    Ease::InQuad,     Ease::OutQuad,     Ease::InOutQuad,  Ease::InCubic,
    Ease::OutCubic,  Ease::InOutCubic, Ease::InQuart,     Ease::OutQuart,   Ease::InOutQuart,
    Ease::InSine,    Ease::OutSine,    Ease::InOutSine,   Ease::InExpo,     Ease::OutExpo,
    Ease::InOutExpo, Ease::InCirc,     Ease::OutCirc,     Ease::InOutCirc,  Ease::InBack,
    Ease::OutBack,   Ease::InOutBack,  Ease::InElastic,   Ease::OutElastic, Ease::InOutElastic,
    Ease::InBounce,  Ease::OutBounce,  Ease::InOutBounce,
};

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndIsContinuousAtTheEnds) {
  for (Ease e : kAll) {
    SCOPED_TRACE(EaseName(e));
    EXPECT_FLOAT_EQ(EvaluateEase(e, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(EvaluateEase(e, 1.0f), 1.0f);
    // A curve may return 0 and 1 as special cases at the exact ends, so a point just inside shows
    // whether it jumps there. The tolerance leaves room for steep starts: OutCirc at 1e-6 is
    // already about 0.0014.
    EXPECT_NEAR(EvaluateEase(e, 1e-6f), 0.0f, 0.01f);
    EXPECT_NEAR(EvaluateEase(e, 1.0f - 1e-6f), 1.0f, 0.01f);
    // Clamped outside [0, 1].
    EXPECT_FLOAT_EQ(EvaluateEase(e, -3.0f), 0.0f);
    EXPECT_FLOAT_EQ(EvaluateEase(e, 7.0f), 1.0f);
    EXPECT_FLOAT_EQ(EvaluateEase(e, std::nanf("")), 0.0f);
  }
}

TEST(EaseTest, KnownValuesOfTheStandardCurves) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // The values follow from the formulas. InOutQuad at 0.75 is 1 - 2 * 0.25^2 = 0.875, OutSine at
  // 1/3 is sin(30 degrees) = 0.5, and OutExpo at 0.5 is 1 - 2^-5.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.5f, 0.5f},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutSine, 1.0f / 3.0f, 0.5f},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // first landing
      {Ease::InOutBounce, 0.5f, 0.5f},
      {Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(EaseTest, BackAndElasticOvershootButQuadDoesNot) {
  // Samples 1001 points including both ends, so a curve without overshoot gives exactly 1.
  auto maxOver = [](Ease e) {
    float m = 0;
    for (int i = 0; i <= 1000; ++i) m = std::max(m, EvaluateEase(e, i / 1000.0f));
    return m;
  };
  auto minUnder = [](Ease e) {
    float m = 0;
    for (int i = 0; i <= 1000; ++i) m = std::min(m, EvaluateEase(e, i / 1000.0f));
    return m;
  };
  EXPECT_GT(maxOver(Ease::OutBack), 1.05f);  // about 1.1
  EXPECT_GT(maxOver(Ease::OutElastic), 1.1f);
  EXPECT_LT(minUnder(Ease::InBack), -0.05f);
  EXPECT_FLOAT_EQ(maxOver(Ease::OutQuad), 1.0f);
  EXPECT_FLOAT_EQ(minUnder(Ease::InQuad), 0.0f);
}

TEST(EaseTest, NamesRoundTrip) {
  for (Ease e : kAll) {
    Ease back = Ease::Linear;
    ASSERT_TRUE(EaseFromName(EaseName(e), back)) << EaseName(e);
    EXPECT_EQ(back, e);
  }
  // Starts as something other than Linear to show that a failed lookup leaves the output alone.
  // Lookup is case-sensitive, so "outback" is unknown.
  Ease untouched = Ease::OutBack;
  EXPECT_FALSE(EaseFromName("outback", untouched));
  EXPECT_EQ(untouched, Ease::OutBack);
}

}  // namespace
}  // namespace tov
