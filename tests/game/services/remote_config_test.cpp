// Remote values copied into the store in their order, the int rule, the
// rule reload; failed sources; the analytics record and its delay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/store/player_prefs.h"
#include "game/services/analytics_service.h"
#include "tests/game/services/services_fixture.h"

namespace tov::test {
namespace {

// Declared before the world in each test, so the folder is removed after the world is gone. Write
// closes the file before it returns the path, and a reader therefore finds the full text.
struct TempFolder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("tovarin-services-" + std::to_string(::getpid()));
  TempFolder() { std::filesystem::create_directories(path); }
  ~TempFolder() { std::filesystem::remove_all(path); }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(path / name) << text;
    return (path / name).string();
  }
};

ServicesSettings FromFile(const std::string& file) {
  ServicesSettings s = ServicesWorld::TestSettings();
  s.remoteConfigFile = file;
  return s;
}

TEST(RemoteConfig, ValuesReachTheStoreAndThePacingReloadsItsRule) {
  TempFolder tmp;
  // The int rule accepts both forms: "40" as a string and 7 as a number end up as ints in the
  // store. The empty string for the plays is skipped, so no key is created for it.
  const std::string file = tmp.Write("remote.json", R"({
    "AdSetting_level": "1,2,3,4,5", "AdSetting_time_reward": "40", "level_show_rate": 7,
    "AdSetting_play": "", "AdSetting_time_gateplay": "9"})");
  ServicesWorld s(FromFile(file));
  // No fetch is requested here; the one made at start-up must have finished within this half
  // second.
  s.StepSeconds(0.5f);
  EXPECT_TRUE(s.firebase->copied) << s.firebase->fetchProblem;
  EXPECT_EQ(PlayerPrefs::GetString("AdSetting_level"), "1,2,3,4,5");
  EXPECT_EQ(PlayerPrefs::GetInt("AdSetting_time_reward", 0), 40);
  EXPECT_EQ(PlayerPrefs::GetInt("level_show_rate", 0), 7);
  EXPECT_EQ(PlayerPrefs::GetString("AdSetting_time_gateplay"), "9");
  EXPECT_FALSE(PlayerPrefs::HasKey("AdSetting_play")) << "an empty value keeps the default";
  // The pacing's own list has to change too, not just the stored string, which shows that the rule
  // was reloaded after the copy.
  EXPECT_EQ(s.ads->adSetting_level_list, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(s.ads->adSetting_time_reward, 40);
}

TEST(RemoteConfig, ABadIntStopsTheCopyAtItsKeyAndTheRuleStaysAsItWas) {
  TempFolder tmp;
  // The values are copied in order: the first key is written, "abc" fails as an int, and the key
  // after it is not reached. There is no rollback.
  const std::string file = tmp.Write("remote.json", R"({
    "AdSetting_time_iap": "1,1,1,1,1", "AdSetting_time_reward": "abc",
    "AdSetting_time_normal": "5,5,5,5,5"})");
  ServicesWorld s(FromFile(file));
  s.StepSeconds(0.5f);
  EXPECT_FALSE(s.firebase->copied);
  EXPECT_NE(s.firebase->fetchProblem.find("AdSetting_time_reward"), std::string::npos);
  EXPECT_EQ(PlayerPrefs::GetString("AdSetting_time_iap"), "1,1,1,1,1") << "the key before stays";
  EXPECT_FALSE(PlayerPrefs::HasKey("AdSetting_time_normal"));
  // The new string is already in the store, yet the pacing still works with its old list, because
  // the reload follows a complete copy only.
  EXPECT_EQ(s.ads->adSetting_time_iap_list, (std::vector<int>{60, 55, 50, 48, 45}))
      << "the rule was not reloaded";
}

TEST(RemoteConfig, MissingMalformedOrUnreachableSourcesLeaveTheStoredValues) {
  TempFolder tmp;
  struct Source {
    const char* what;
    ServicesSettings settings;
  };
  ServicesSettings url = ServicesWorld::TestSettings();
  url.remoteConfigUrl = "http://127.0.0.1:9/config.json";  // nothing scripted answers it
  const Source sources[] = {
      {"missing file", FromFile((tmp.path / "none.json").string())},
      {"not JSON", FromFile(tmp.Write("bad.json", "{\"AdSetting_level\": "))},
      {"not an object", FromFile(tmp.Write("list.json", "[1, 2]"))},
      {"unreachable address", url},
  };
  for (const Source& src : sources) {
    SCOPED_TRACE(src.what);
    ServicesWorld s(src.settings);
    // Written after the world is built, so it stands for a value the failed fetch must leave
    // untouched. Half a second then covers the whole attempt.
    PlayerPrefs::SetString("AdSetting_level", "4,16,36,61,101");  // an earlier session's value
    s.StepSeconds(0.5f);
    EXPECT_EQ(s.firebase->result, FireBaseManager::FetchResult::Failure);
    EXPECT_FALSE(s.firebase->fetchProblem.empty());
    EXPECT_EQ(PlayerPrefs::GetString("AdSetting_level"), "4,16,36,61,101");
  }
}

TEST(RemoteConfig, AnAddressAnswersThroughTheNetwork) {
  ServicesSettings settings = ServicesWorld::TestSettings();
  settings.remoteConfigUrl = "http://127.0.0.1:9/config.json";
  ServicesWorld s(settings);
  s.net.AnswerPage(settings.remoteConfigUrl, R"({"AdSetting_play": "1,1,1,1,1"})");
  // The start-up fetch may have gone out in the constructor's frame, before the page was scripted,
  // so the data is requested again.
  s.firebase->FetchData();
  s.StepSeconds(0.5f);
  EXPECT_TRUE(s.firebase->copied);
  EXPECT_EQ(s.ads->adSetting_play_list1, (std::vector<int>{1, 1, 1, 1, 1}));
}

TEST(Analytics, EventsLeaveAfterOneSecondOrFiveWhenNotReadyAndGoToTheFile) {
  TempFolder tmp;
  // No card and no ad network, which keeps the record down to the events sent by this test; the
  // count of three at the end relies on it.
  ServicesWorld s(ServicesWorld::TestSettings(), {.withCard = false, .withNetwork = false});
  const std::string file = (tmp.path / "analytics.jsonl").string();
  // Must come after the world is built, since the constructor clears the log file name.
  AnalyticsService::Get().SetLogFile(file);
  // Level 5 of mode 0 becomes LEVEL_0_005, with the level padded to three digits.
  s.firebase->LogLevel(5, 0);
  // The checks sit a little to each side of the delay, at 0.9 and 1.1 seconds, because time moves
  // in whole frames.
  s.StepSeconds(0.9f);
  EXPECT_FALSE(AnalyticsService::Get().WasSent("LEVEL_0_005"));
  s.StepSeconds(0.2f);
  EXPECT_TRUE(AnalyticsService::Get().WasSent("LEVEL_0_005"));

  // It stays false for the rest of the test, so the event leaves through the five-second limit and
  // not because the service became ready: 4.9 seconds is too early, 5.2 is enough.
  s.firebase->isReady = false;
  s.firebase->LogEvent("REWARDAD_DOUBLECOIN");
  s.StepSeconds(4.9f);
  EXPECT_FALSE(AnalyticsService::Get().WasSent("REWARDAD_DOUBLECOIN"));
  s.StepSeconds(0.3f);
  EXPECT_TRUE(AnalyticsService::Get().WasSent("REWARDAD_DOUBLECOIN")) << "sent after its grace";
  // Sent straight to the service, so it has no delay and is in the file when it is read below.
  AnalyticsService::Get().Send("SHOP", {{"item", "skin_3"}});

  std::ifstream in(file);
  std::vector<AnalyticsEvent> lines;
  for (std::string line; std::getline(in, line);) {
    AnalyticsEvent e;
    std::string error;
    // Each line has to parse by itself, as the log holds one record per line.
    ASSERT_TRUE(AnalyticsService::ParseLine(line, e, error)) << line << ": " << error;
    EXPECT_TRUE(TryParseGeneral(e.time)) << e.time;
    lines.push_back(e);
  }
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].name, "LEVEL_0_005");
  EXPECT_EQ(lines[1].name, "REWARDAD_DOUBLECOIN");
  EXPECT_EQ(lines[2].parameters.value("item", ""), "skin_3");
  EXPECT_EQ(AnalyticsService::Get().events().size(), 3u) << "kept in memory too";
}

}  // namespace
}  // namespace tov::test
