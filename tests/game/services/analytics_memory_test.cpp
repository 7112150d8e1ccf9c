// The analytics stand-in's memory record stays bounded: a session that
// plays thousands of levels keeps the last events, not all of them.
#include <gtest/gtest.h>

#include <string>

#include "game/services/analytics_service.h"

namespace tov {
namespace {

TEST(AnalyticsMemory, TheRecordKeepsTheLastEventsAndStopsGrowing) {
  AnalyticsService& a = AnalyticsService::Get();
  a.Clear();
  a.SetLogFile("");
  const size_t kept = AnalyticsService::kKeptEvents;
  for (size_t i = 0; i < kept; ++i) a.Send("LEVEL_" + std::to_string(i));
  const size_t capacity = a.events().capacity();
  for (size_t i = kept; i < 3 * kept + 7; ++i) a.Send("LEVEL_" + std::to_string(i));

  ASSERT_EQ(a.events().size(), kept);
  ASSERT_EQ(a.sent().size(), kept);
  EXPECT_EQ(a.events().capacity(), capacity) << "no growth once full";
  EXPECT_EQ(a.events().back().name, "LEVEL_" + std::to_string(3 * kept + 6));
  EXPECT_EQ(a.events().front().name, "LEVEL_" + std::to_string(2 * kept + 7));
  EXPECT_EQ(a.sent().front(), a.events().front().name);
  EXPECT_TRUE(a.WasSent("LEVEL_" + std::to_string(3 * kept)));
  EXPECT_FALSE(a.WasSent("LEVEL_5")) << "the oldest are let go";
  a.Clear();
}

}  // namespace
}  // namespace tov
