// The service hub on the real network backend against a server of the
// test's own on the loopback address: the staged connectivity check with
// its ping and web probe, and the remote configuration fetched from an
// address. Game time only moves while no request is in flight, so the
// checks' time-outs never race the server.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/world.h"
#include "engine/store/player_prefs.h"
#include "game/services/fire_base_manager.h"
#include "game/services/master_ads_controller.h"
#include "game/services/master_control.h"
#include "game/services/service_hub_builder.h"
#include "platform/net/system_network.h"
#include "tests/platform/net/loopback_server.h"

namespace tov {
namespace {

const std::map<std::string, std::string> kPages = {
    {"/", "<html>home</html>"},
    {"/config.json", R"({"AdSetting_level": "2,10,20,30,40", "level_show_rate": "4"})"}};

// The operating system's view is not under test here (a build machine may
// have no interface but loopback): only the loopback server counts.
class LoopbackNetwork : public net::SystemNetwork {
 public:
  bool IsReachable() const override { return true; }
};

struct Hub {
  World world;
  LoopbackNetwork network;
  MasterControl* hub = nullptr;
  MasterAdsController* ads = nullptr;
  FireBaseManager* firebase = nullptr;

  explicit Hub(const ServicesSettings& settings) {
    PlayerPrefs::UseFreshMemoryStore();
    Network::Set(&network);
    hub = BuildServiceHub(world, settings, false);
    ads = hub->GetComponentInChildren<MasterAdsController>(true);
    firebase = hub->GetComponentInChildren<FireBaseManager>(true);
    GameObject* root = hub->gameObject();
    world.FinishBuilding(root);
  }
  ~Hub() { Network::Set(nullptr); }

  // One frame of `dt`, after the requests in flight have finished (bounded
  // so a broken backend fails the test instead of hanging it).
  void Frame(float dt) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (network.Running() > 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    world.Step(dt);
  }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / 0.05f + 0.5f); ++i) Frame(0.05f);
  }
};

TEST(ServicesLoopback, TheStagedCheckPingsAndProbesALoopbackServer) {
  testing::LoopbackServer server(kPages);
  ServicesSettings settings;
  settings.pingHosts = {server.Host()};
  settings.webProbes = {"http://" + server.Host() + "/"};
  Hub h(settings);
  h.Seconds(0.5f);
  ASSERT_TRUE(h.hub->BestHostSearchDone());
  EXPECT_EQ(h.hub->bestHost, server.Host());
  int answers = 0;
  bool answer = false;
  h.hub->CheckInternet(
      [&](bool ok) {
        ++answers;
        answer = ok;
      },
      false);
  h.Seconds(3.0f);
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(answer) << "the loopback page answered";
}

TEST(ServicesLoopback, RemoteValuesComeFromAnAddressAndAClosedOneLeavesTheStore) {
  testing::LoopbackServer server(kPages);
  {
    ServicesSettings settings;
    settings.remoteConfigUrl = "http://" + server.Host() + "/config.json";
    Hub h(settings);
    h.Seconds(0.5f);
    EXPECT_TRUE(h.firebase->copied) << h.firebase->fetchProblem;
    EXPECT_EQ(PlayerPrefs::GetString("AdSetting_level"), "2,10,20,30,40");
    EXPECT_EQ(PlayerPrefs::GetInt("level_show_rate", 0), 4);
    EXPECT_EQ(h.ads->adSetting_level_list, (std::vector<int>{2, 10, 20, 30, 40}));
  }
  {
    ServicesSettings settings;
    settings.remoteConfigUrl = "http://" + server.Host() + "/missing.json";  // 404
    Hub h(settings);
    h.Seconds(0.5f);
    EXPECT_EQ(h.firebase->result, FireBaseManager::FetchResult::Failure);
    EXPECT_FALSE(PlayerPrefs::HasKey("AdSetting_level"));
  }
}

}  // namespace
}  // namespace tov
