/*
 * Checks how wins and skips reach the store. Each test puts a store behind PlayerPrefs that sorts
 * the written keys by whether a batch was open, so the writes made by LevelProgress can be told
 * apart. The last test holds the unlocked count at the largest int.
 */
#include "game/levelflow/level_progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "engine/store/memory_store.h"
#include "engine/store/player_prefs.h"
#include "game/economy/pref_info.h"

namespace tov {
namespace {

// A memory store that notes which writes came inside a batch.
class BatchWatchingStore : public MemoryStore {
 public:
  void Put(std::string_view key, const StoreValue& value) override {
    (depth_ > 0 ? inBatch : outside).emplace_back(key);
    MemoryStore::Put(key, value);
  }
  void BeginBatch() override { ++depth_; }
  void EndBatch() override {
    // Batches may nest; only the EndBatch that brings the depth back to 0 counts as a finished
    // one.
    if (--depth_ == 0) ++batches;
  }
  std::vector<std::string> inBatch, outside;
  int batches = 0;

 private:
  int depth_ = 0;
};

class LevelProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<BatchWatchingStore>();
    // PlayerPrefs takes over the store in the next step, so the raw pointer is taken first. It is
    // good until TearDown swaps the store.
    store_ = owned.get();
    PlayerPrefs::SetStore(std::move(owned));
  }
  void TearDown() override { PlayerPrefs::UseFreshMemoryStore(); }
  BatchWatchingStore* store_ = nullptr;
};

TEST_F(LevelProgressTest, WinAndSkipWriteTheirKeysInOneBatch) {
  PrefInfo::SetTotalUnlockedLevel(51, GameMode::Mode0);
  // Forget what the preparation wrote outside a batch, so that the check below sees RecordWin
  // alone.
  store_->outside.clear();
  LevelProgress::RecordWin(51, GameMode::Mode0, 3);
  EXPECT_EQ(store_->batches, 1);
  EXPECT_TRUE(store_->outside.empty());
  const std::vector<std::string> keys = {"TotalUnlockedLevel_Mode0", "Stats_51_Mode0",
                                         "Stats_52_Mode0"};
  for (const std::string& key : keys) {
    EXPECT_NE(std::find(store_->inBatch.begin(), store_->inBatch.end(), key), store_->inBatch.end())
        << key;
  }

  LevelProgress::RecordSkip(52, GameMode::Mode0);
  EXPECT_EQ(store_->batches, 2);
  EXPECT_TRUE(store_->outside.empty());
}

TEST_F(LevelProgressTest, UnlockedCountSaturatesAtTheLargestInt) {
  constexpr int kMax = std::numeric_limits<int>::max();
  PrefInfo::SetTotalUnlockedLevel(kMax, GameMode::Mode1);
  // One more than the largest int would be signed overflow, which is undefined in C++, so the
  // count has to stay where it is.
  LevelProgress::RecordWin(3, GameMode::Mode1, 2);
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode1), kMax);
  LevelProgress::RecordSkip(4, GameMode::Mode1);
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode1), kMax);
  // One below still counts up.
  PrefInfo::SetTotalUnlockedLevel(kMax - 1, GameMode::Mode1);
  LevelProgress::RecordWin(3, GameMode::Mode1, 2);
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode1), kMax);
}

}  // namespace
}  // namespace tov
