/*
 * Tests a signal that calls its subscribers when memory runs low. Subscribe hands back a
 * Subscription object that keeps the callback registered until it is reset or destroyed. The cases
 * cover call order, changes made while a notification is running, a subscriber that throws, and a
 * Subscription that outlives its signal.
 */
#include "engine/core/low_memory.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/log.h"

namespace tov {
namespace {

TEST(LowMemorySignal, CallsSubscribersInOrderUntilTheyLeave) {
  LowMemorySignal signal;
  std::vector<int> calls;
  auto a = signal.Subscribe([&] { calls.push_back(1); });
  auto b = signal.Subscribe([&] { calls.push_back(2); });
  signal.NotifyLowMemory();
  b.Reset();
  {
    // Destroying c at the end of this block unsubscribes it, so 3 is recorded once.
    auto c = signal.Subscribe([&] { calls.push_back(3); });
    signal.NotifyLowMemory();
  }
  signal.NotifyLowMemory();
  // First call 1, 2; then b has left and c has joined, 1, 3; then only a remains, 1.
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 1, 3, 1}));
  EXPECT_EQ(signal.SubscriberCount(), 1u);
  EXPECT_FALSE(b.Active());
  EXPECT_TRUE(a.Active());
}

TEST(LowMemorySignal, ChangesDuringANotificationApplyAtOnce) {
  LowMemorySignal signal;
  std::vector<int> calls;
  // Both are optionals declared ahead of the first subscriber so that its callback can drop one
  // and fill the other.
  std::optional<LowMemorySignal::Subscription> second;
  std::optional<LowMemorySignal::Subscription> added;
  auto first = signal.Subscribe([&] {
    calls.push_back(1);
    second.reset();  // leaves before its turn: not called
    // The guard keeps the second notification from subscribing again. The new callback is not run
    // by the notification that added it, so 3 first appears in the next one.
    if (!added) added = signal.Subscribe([&] { calls.push_back(3); });
  });
  second = signal.Subscribe([&] { calls.push_back(2); });
  signal.NotifyLowMemory();
  EXPECT_EQ(calls, (std::vector<int>{1}));
  signal.NotifyLowMemory();
  EXPECT_EQ(calls, (std::vector<int>{1, 1, 3}));
}

TEST(LowMemorySignal, ThrowingSubscriberIsLoggedAndOthersStillRun) {
  Log::ClearMemory();
  LowMemorySignal signal;
  int calls = 0;
  // Subscribed ahead of good, so its exception is thrown before good has had its turn.
  auto bad = signal.Subscribe([] { throw std::runtime_error("cache busy"); });
  auto good = signal.Subscribe([&] { ++calls; });
  signal.NotifyLowMemory();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Log::Contains("cache busy"));
}

TEST(LowMemorySignal, SubscriptionMayOutliveTheSignal) {
  LowMemorySignal::Subscription kept;
  {
    LowMemorySignal signal;
    kept = signal.Subscribe([] {});
    EXPECT_TRUE(kept.Active());
  }
  // The signal is gone, so the Subscription must report itself inactive and the Reset below must
  // not reach for the signal.
  EXPECT_FALSE(kept.Active());
  kept.Reset();
}

}  // namespace
}  // namespace tov
