// The services' settings file: the shipped one, and every way a file can be
// wrong ending in the defaults with a message that names the value.
#include "game/services/services_settings.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace tov {
namespace {

TEST(ServicesSettings, TheShippedFileIsCleanAndNamesNoHost) {
  const ServicesSettings s = ServicesSettings::Load();
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(s.problems.empty()) << s.problems.front();
  EXPECT_TRUE(s.pingHosts.empty());
  EXPECT_TRUE(s.webProbes.empty());
  EXPECT_TRUE(s.timeService.empty());
  EXPECT_TRUE(s.remoteConfigUrl.empty());
  EXPECT_TRUE(ServicesSettings::IsSdkKey(s.sdkKey));
  for (const std::string& id : {s.interstitialUnitId, s.rewardedUnitId, s.bannerUnitId})
    EXPECT_TRUE(ServicesSettings::IsUnitId(id)) << id;
  EXPECT_EQ(s.productKeys, std::vector<std::string>{"army_remove_ads"});
}

// Each row breaks one value and leaves the rest out. The loop then expects a single problem naming
// that value, and the same fields at their defaults whichever row it was.
TEST(ServicesSettings, WrongValuesGiveTheDefaultsAndSayWhich) {
  struct Case {
    const char* json;
    const char* named;
  };
  const Case cases[] = {
      {R"([1,2])", "one JSON object"},
      {R"({"connectivity": 5})", "connectivity must be an object"},
      {R"({"connectivity": {"pingHosts": ["a", "b", "c", "d"]}})", "pingHosts"},
      {R"({"connectivity": {"pingHosts": [""]}})", "pingHosts"},
      {R"({"connectivity": {"webProbes": ["ftp://x"]}})", "webProbes"},
      {R"({"ads": {"sdkKey": "short"}})", "sdkKey"},
      {R"({"ads": {"bannerUnitId": "0E8D5B3A91F2C746"}})", "bannerUnitId"},
      {R"({"ads": {"testNetwork": {"loadSeconds": -1}}})", "loadSeconds"},
      {R"({"ads": {"testNetwork": {"displays": "yes"}}})", "displays"},
      {R"({"store": {"productKeys": []}})", "productKeys"},
      {R"({"store": {"answer": "maybe"}})", "answer"},
      {R"({"remoteConfig": {"url": "file:///etc/passwd"}})", "url"},
  };
  // A default-constructed object is the reference, so the expected values follow the struct when
  // its defaults change.
  const ServicesSettings defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const ServicesSettings s =
        ServicesSettings::FromJson(nlohmann::json::parse(c.json), "services.json");
    // Stops the test before problems[0] is read from an empty list, and also fails if one wrong
    // value is reported twice.
    ASSERT_EQ(s.problems.size(), 1u);
    EXPECT_NE(s.problems[0].find(c.named), std::string::npos) << s.problems[0];
    EXPECT_TRUE(s.pingHosts.empty());
    EXPECT_EQ(s.productKeys, defaults.productKeys);
    EXPECT_EQ(s.adAnswers.loadSeconds, defaults.adAnswers.loadSeconds);
    EXPECT_TRUE(s.adAnswers.displays);
    EXPECT_TRUE(s.remoteConfigUrl.empty());
  }
}

TEST(ServicesSettings, AMissingOrBrokenFileGivesTheDefaults) {
  // The first path names a file that is not there. The second starts inside the content but
  // reduces to ../etc/passwd, one level above the root, and must end in the defaults as well.
  for (const char* path : {"settings/none.json", "tuning/../settings/../../etc/passwd"}) {
    SCOPED_TRACE(path);
    const ServicesSettings s = ServicesSettings::Load(path);
    ASSERT_FALSE(s.problems.empty());
    EXPECT_EQ(s.productKeys, std::vector<std::string>{"army_remove_ads"});
  }
}

TEST(ServicesSettings, DataFilesLiveInTheDataFolder) {
  ServicesSettings s;
  EXPECT_EQ(s.DataFile("analytics.jsonl"), "") << "no folder: memory only";
  s.dataFolder = "/data/tovarin";
  EXPECT_EQ(s.DataFile("analytics.jsonl"), "/data/tovarin/analytics.jsonl");
  // An absolute name is kept as it is and not joined to the folder.
  EXPECT_EQ(s.DataFile("/tmp/x.json"), "/tmp/x.json");
  // An empty name stays empty even with a folder set, so it never turns into the path of the
  // folder itself.
  EXPECT_EQ(s.DataFile(""), "");
}

}  // namespace
}  // namespace tov
