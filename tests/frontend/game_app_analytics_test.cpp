// The analytics record of a played session: from the home screen through a
// win of level 1 and a loss of level 2, the events the analytics service
// sent, in order, by name.
#include <gtest/gtest.h>
#include <source_dir.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/crowd_pilot.h"
#include "frontend/game_app.h"
#include "game/screens/result_panel.h"
#include "game/screens/result_panel_fail.h"
#include "game/services/analytics_service.h"

namespace tov {
namespace {

using frontend::CrowdPilot;
using frontend::GameApp;

// The gate's left panel adds thirty members: a bot that steers wins, one
// that runs straight loses.
constexpr const char* kLevel = TOVARIN_SOURCE_DIR "/tests/frontend/data/steer_or_lose_level.json";
constexpr glm::vec2 kTrack{540.0f, 900.0f};

bool Open(const Component* c) {
  return c && c->gameObject()->activeInHierarchy();
}

std::vector<std::string> SentNames() {
  std::vector<std::string> names;
  for (const AnalyticsEvent& e : AnalyticsService::Get().events()) {
    EXPECT_TRUE(e.parameters.empty()) << e.name << " goes out without parameters";
    names.push_back(e.name);
  }
  return names;
}

// Steps with the bot's finger on the crowd until pred holds.
bool PlayUntil(GameApp& app, CrowdPilot& pilot, const std::function<bool()>& pred, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds / GameApp::kStep) && !pred(); ++i) {
    pilot.Frame();
    app.Step();
  }
  return pred();
}

TEST(GameAppAnalytics, AWinThenALossSendTheLevelEventsInTheOrderTheyHappened) {
  GameApp app;
  frontend::GameAppOptions options;
  options.storePath = ":memory:";
  options.levelFile = kLevel;
  ServicesSettings services = ServicesSettings::Load();
  services.adAnswers = LocalAdAnswers{};  // every load succeeds after 1 s
  services.remoteConfigFile.clear();
  services.remoteConfigUrl.clear();
  services.dataFolder.clear();  // the record stays in memory
  options.services = std::move(services);
  std::string error;
  ASSERT_TRUE(app.Open(std::move(options), error)) << error;
  ASSERT_TRUE(app.WaitUntilHome()) << app.error();
  app.StepSeconds(2.0f);  // every event leaves 1 s after it was logged
  // The hub starts with the loader scene, which stands for at least 2.3 s:
  // the first interstitial load (1 s) answers before the game scene sets up
  // level 1 behind the home screen.
  EXPECT_EQ(SentNames(), (std::vector<std::string>{"ADS_INTERSTITIAL", "LEVEL_0_001"}));

  app.Tap(kTrack);
  CrowdPilot greedy(app.world(), "greedy");
  ASSERT_TRUE(PlayUntil(
      app, greedy, [] { return Open(ResultPanel::Instance.get()); }, 60.0f));
  ASSERT_TRUE(app.TapButton("NextButton"));
  ASSERT_TRUE(app.WaitUntilHome()) << app.error();

  app.Tap(kTrack);
  CrowdPilot idle(app.world(), "idle");
  ASSERT_TRUE(PlayUntil(
      app, idle, [] { return Open(ResultPanelFail::Instance.get()); }, 60.0f));
  app.StepSeconds(2.0f);  // every event leaves 1 s after it was logged

  EXPECT_EQ(SentNames(), (std::vector<std::string>{
                             "ADS_INTERSTITIAL",
                             "LEVEL_0_001",
                             "LEVEL_WIN_001",
                             "LEVEL_WIN_MODE_Mode0_LV_001",
                             "LEVEL_STAR_001_0",  // no star is ever earned
                             "LEVEL_0_002",
                         }))
      << "no interstitial before 3 unlocked levels, and a loss sends nothing of its own: "
         "the level flow spends no life";
}

}  // namespace
}  // namespace tov
