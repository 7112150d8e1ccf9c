/*
 * Runs one set of rules against both the in-memory and the SQLite store: values come back
 * unchanged, typed reads fall back to defaults, and replacing, deleting and listing keys behave
 * alike. Each parameterized test gets a fresh store from SetUp, so no test depends on another's
 * entries. A separate test covers turning values into text.
 */
#include "engine/store/key_value_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"
#include "tests/engine/store/temp_folder.h"

namespace tov {
namespace {

using tov::testing::TempFolder;

// The rules every store keeps, run against each implementation.
class KeyValueStoreTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "memory") {
      store_ = std::make_unique<MemoryStore>();
    } else {
      store_ = SqliteStore::Open(folder_.File("prefs.sqlite3"));
      // A fatal failure in SetUp makes googletest skip the test body, so no test uses a null
      // store.
      ASSERT_NE(store_, nullptr);
    }
  }
  // Declared before store_ and so destroyed after it: the store closes its file while the folder
  // object still exists.
  TempFolder folder_;
  std::unique_ptr<KeyValueStore> store_;
};

// Differs from == for floats: 0.0 and -0.0 count as different, and a NaN matches another NaN
// although NaN does not equal itself.
bool SameValue(const StoreValue& a, const StoreValue& b) {
  // Also guarantees that the std::get<float> below finds a float and cannot throw.
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    float fb = std::get<float>(b);
    if (std::isnan(*fa)) return std::isnan(fb);
    return *fa == fb && std::signbit(*fa) == std::signbit(fb);
  }
  return a == b;
}

// The limits of each type and the strings likely to be cut or altered. The length 10 is needed for
// the string with a zero byte: built from the pointer alone it would end after "nul".
const StoreValue kValues[] = {
    StoreValue(int32_t{0}),
    StoreValue(int32_t{-1}),
    StoreValue(std::numeric_limits<int32_t>::min()),
    StoreValue(std::numeric_limits<int32_t>::max()),
    StoreValue(0.1f),
    StoreValue(-0.0f),
    StoreValue(std::numeric_limits<float>::denorm_min()),
    StoreValue(std::numeric_limits<float>::max()),
    StoreValue(-std::numeric_limits<float>::infinity()),
    StoreValue(std::numeric_limits<float>::quiet_NaN()),
    StoreValue(std::string()),
    StoreValue(std::string("Stats_12_Mode1")),
    StoreValue(std::string("Tiếng Việt 日本語")),
    StoreValue(std::string("nul\0inside", 10)),
    StoreValue(std::string(100000, 'x')),
};

TEST_P(KeyValueStoreTest, EveryTypeRoundTrips) {
  for (size_t i = 0; i < std::size(kValues); ++i) {
    std::string key = std::to_string(i);
    store_->Put(key, kValues[i]);
    auto back = store_->Find(key);
    ASSERT_TRUE(back.has_value()) << key;
    EXPECT_TRUE(SameValue(*back, kValues[i])) << key << " = " << StoreValueToText(kValues[i]);
  }
  // Each index is its own key, so 15 values must leave 15 keys, the empty string and the NaN
  // included.
  EXPECT_EQ(store_->Keys().size(), std::size(kValues));
}

TEST_P(KeyValueStoreTest, TypedAccessorsReadTheirOwnType) {
  store_->SetInt("Coin", 250);
  store_->SetFloat("IQ", 117.5f);
  store_->SetString("Language", "vi");
  EXPECT_EQ(store_->GetInt("Coin", -1), 250);
  EXPECT_EQ(store_->GetFloat("IQ", -1), 117.5f);
  EXPECT_EQ(store_->GetString("Language", "en"), "vi");
}

TEST_P(KeyValueStoreTest, AbsentOrOtherTypedKeysReadAsTheDefault) {
  store_->SetInt("AnInt", 7);
  store_->SetFloat("AFloat", 2.5f);
  store_->SetString("AString", "12");
  struct Case {
    const char* key;
    int32_t intRead;
    float floatRead;
    std::string stringRead;
  };
  // Defaults: int 41, float 4.5, string "def".
  const Case cases[] = {
      {"Missing", 41, 4.5f, "def"},
      {"AnInt", 7, 4.5f, "def"},
      {"AFloat", 41, 2.5f, "def"},
      {"AString", 41, 4.5f, "12"},
  };
  // Each key is read as all three types, so at most one read in a row finds its own type. The
  // string "12" is not parsed into the int 12, and the int 7 is not widened to 7.0.
  for (const Case& c : cases) {
    EXPECT_EQ(store_->GetInt(c.key, 41), c.intRead) << c.key;
    EXPECT_EQ(store_->GetFloat(c.key, 4.5f), c.floatRead) << c.key;
    EXPECT_EQ(store_->GetString(c.key, "def"), c.stringRead) << c.key;
  }
  EXPECT_FALSE(store_->HasKey("Missing"));
  EXPECT_TRUE(store_->HasKey("AFloat"));
}

TEST_P(KeyValueStoreTest, WritingAnotherTypeReplacesTheEntry) {
  store_->SetInt("Hint", 3);
  store_->SetFloat("Hint", 0.25f);
  // The float took the place of the int instead of standing beside it, so the int read gets its
  // default.
  EXPECT_EQ(store_->GetInt("Hint", -1), -1);
  EXPECT_EQ(store_->GetFloat("Hint", -1), 0.25f);
  store_->SetString("Hint", "three");
  EXPECT_EQ(store_->GetFloat("Hint", -1), -1);
  EXPECT_EQ(store_->GetString("Hint"), "three");
  EXPECT_EQ(store_->Keys(), std::vector<std::string>{"Hint"});
}

TEST_P(KeyValueStoreTest, DeleteKeyRemovesOnlyThatKey) {
  store_->SetInt("Heart", 2);
  store_->SetString("LastDieTime", "2024-05-01 10:00:00");
  store_->DeleteKey("LastDieTime");
  // Deleting a key that was never written must do nothing, so Heart is still checked afterwards.
  store_->DeleteKey("NeverWritten");
  EXPECT_FALSE(store_->HasKey("LastDieTime"));
  EXPECT_EQ(store_->GetString("LastDieTime", "now"), "now");
  EXPECT_EQ(store_->GetInt("Heart"), 2);
}

TEST_P(KeyValueStoreTest, DeleteAllEmptiesTheStoreAndItStaysUsable) {
  store_->SetInt("Coin", 1);
  store_->SetFloat("IQ", 1);
  store_->SetString("Language", "en");
  store_->DeleteAll();
  EXPECT_TRUE(store_->Keys().empty());
  EXPECT_FALSE(store_->HasKey("Coin"));
  // Clearing must remove the entries only; the store still has to accept new ones.
  store_->SetInt("Coin", 5);
  EXPECT_EQ(store_->GetInt("Coin"), 5);
}

TEST_P(KeyValueStoreTest, KeysComeInByteOrder) {
  // Bytes compare as unsigned values: '1' sorts before '2', which puts Stats_10 ahead of Stats_2,
  // capitals come before small letters, and 0xff comes last. Compared as signed characters, 0xff
  // would come before the letters. The empty key is a valid one.
  for (const char* key : {"b", "Stats_2_Mode0", "", "a", "Stats_10_Mode0", "\xff"}) {
    store_->SetInt(key, 1);
  }
  std::vector<std::string> expected{"", "Stats_10_Mode0", "Stats_2_Mode0", "a", "b", "\xff"};
  EXPECT_EQ(store_->Keys(), expected);
}

// The parameter doubles as the test name's suffix, so it may hold only letters, digits and
// underscores. SetUp takes any name other than "memory" as SQLite.
INSTANTIATE_TEST_SUITE_P(Stores, KeyValueStoreTest, ::testing::Values("memory", "sqlite"),
                         [](const auto& info) { return info.param; });

TEST(StoreValueToText, WritesValuesReadably) {
  EXPECT_EQ(StoreValueToText(StoreValue(int32_t{-12})), "-12");
  // The nearest float to 0.1 is slightly larger, and the text must not show those extra digits.
  EXPECT_EQ(StoreValueToText(StoreValue(0.1f)), "0.1");
  EXPECT_EQ(StoreValueToText(StoreValue(std::string("01"))), "01");
}

}  // namespace
}  // namespace tov
