// The hub's best-host search and staged connectivity check on a scripted
// network: time-outs, ties, the operating system's view, the web probes and
// the please-wait overlay.
#include <gtest/gtest.h>

#include "engine/core/url_opener.h"
#include "game/services/local_store.h"
#include "tests/game/services/services_fixture.h"

namespace tov::test {
namespace {

// Runs the hub's host search and connectivity check against a scripted network, with tests of the
// hub's start and of opening links after them. The helper makes settings with the wanted hosts,
// pages and time service; a test builds a ServicesWorld from them, scripts or holds answers on its
// network, lets time pass and checks the result. The world already searches with what it finds at
// its start, so answers scripted later count only after ApplySettings has started the search
// again. The result of a check arrives in an Answer, which also fails the test if it is called
// twice.
ServicesSettings WithHosts(std::vector<std::string> hosts, std::vector<std::string> pages = {},
                           std::string clock = {}) {
  ServicesSettings s = ServicesWorld::TestSettings();
  s.pingHosts = std::move(hosts);
  s.webProbes = std::move(pages);
  s.timeService = std::move(clock);
  return s;
}

struct Answer {
  bool called = false;
  bool value = false;
  // The returned function keeps a pointer to this Answer, so the object has to stay where it is
  // until the check has finished.
  std::function<void(bool)> Callback() {
    return [this](bool ok) {
      EXPECT_FALSE(called) << "the callback is called once";
      called = true;
      value = ok;
    };
  }
};

TEST(Connectivity, TheFastestHostWinsTiesKeepTheEarlierAndSilenceKeepsTheFirst) {
  {
    ServicesWorld s(WithHosts({"10.0.0.1", "10.0.0.2", "10.0.0.3"}));
    // No answers scripted: every ping fails.
    s.StepSeconds(1.0f);
    EXPECT_TRUE(s.hub->BestHostSearchDone());
    EXPECT_EQ(s.hub->bestHost, "10.0.0.1");
  }
  {
    ServicesSettings settings = WithHosts({"a", "b", "c"});
    ServicesWorld s(settings);
    s.net.AnswerPing("a", 40);
    s.net.AnswerPing("b", 12);
    s.net.AnswerPing("c", 12);
    s.hub->ApplySettings(settings);  // search again with the answers in place
    s.StepSeconds(1.0f);
    // b and c both answer in 12, and the earlier one is kept; a with 40 loses although it comes
    // first.
    EXPECT_EQ(s.hub->bestHost, "b");
  }
  {
    ServicesWorld s(WithHosts({"slow", "quick"}));
    s.net.Hold("slow");  // never answers: given up after 5 s of real time
    s.net.AnswerPing("quick", 30);
    s.hub->ApplySettings(WithHosts({"slow", "quick"}));
    s.StepSeconds(4.5f);
    // quick has answered long ago, but the search is done only when every host has answered or
    // been given up.
    EXPECT_FALSE(s.hub->BestHostSearchDone());
    s.StepSeconds(1.0f);
    EXPECT_TRUE(s.hub->BestHostSearchDone());
    EXPECT_EQ(s.hub->bestHost, "quick");
  }
}

TEST(Connectivity, WithoutProbeHostsTheCheckReportsTheOperatingSystemsView) {
  ServicesWorld s;  // the shipped settings: no host at all
  EXPECT_TRUE(s.hub->hosts.empty());
  for (bool reachable : {true, false}) {
    s.net.reachable = reachable;
    Answer a;
    s.hub->CheckInternet(a.Callback(), false);
    Time::SetTimeScale(0.0f);  // the first wait is real time
    // 1.9 s lies just before the 2 s wait and the 0.2 s after it just beyond. Time scale 0 shows
    // that the wait does not depend on game time.
    s.StepSeconds(1.9f);
    EXPECT_FALSE(a.called);
    s.StepSeconds(0.2f);
    EXPECT_TRUE(a.called);
    EXPECT_EQ(a.value, reachable);
    Time::SetTimeScale(1.0f);
  }
  EXPECT_TRUE(s.net.Asked().empty()) << "nothing was sent anywhere";
}

TEST(Connectivity, AnUnreachableNetworkAnswersFalseAfterTwoSecondsWithoutAPing) {
  ServicesWorld s(WithHosts({"h"}));
  // Lets the search at start-up finish, so that its pings are already in the count taken below.
  s.StepSeconds(1.0f);
  s.net.reachable = false;
  const size_t asked = s.net.Asked().size();
  Answer a;
  s.hub->CheckInternet(a.Callback(), true);
  s.StepSeconds(2.1f);
  EXPECT_TRUE(a.called);
  EXPECT_FALSE(a.value);
  EXPECT_EQ(s.net.Asked().size(), asked);
}

TEST(Connectivity, WebProbesRunInOrderAndTheFirstWithBytesAnswers) {
  ServicesSettings settings =
      WithHosts({"h"}, {"http://127.0.0.1:1/a", "https://127.0.0.1:1/b"}, "http://127.0.0.1:1");
  {
    ServicesWorld s(settings);
    s.net.AnswerPing("h", 5);
    s.hub->ApplySettings(settings);
    s.StepSeconds(0.5f);
    Answer a;
    s.hub->CheckInternet(a.Callback(), false);
    s.StepSeconds(3.0f);
    ASSERT_TRUE(a.called);
    EXPECT_FALSE(a.value) << "every probe came back empty";
    // Only the last four requests matter, as the pings come before them. With empty answers the
    // https page is asked a second time and the time service comes last.
    const std::vector<std::string> tail(s.net.Asked().end() - 4, s.net.Asked().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"http://127.0.0.1:1/a", "https://127.0.0.1:1/b",
                                              "https://127.0.0.1:1/b",
                                              "http://127.0.0.1:1/api/json/utc/now"}));
  }
  {
    ServicesWorld s(settings);
    s.net.AnswerPing("h", 5);
    s.net.AnswerPage("https://127.0.0.1:1/b", "<html></html>");
    s.hub->ApplySettings(settings);
    s.StepSeconds(0.5f);
    Answer a;
    s.hub->CheckInternet(a.Callback(), false);
    s.StepSeconds(3.0f);
    EXPECT_TRUE(a.called && a.value);
    // The first page that returns bytes ends the check: the page is not asked again and the time
    // service is not asked at all.
    EXPECT_EQ(s.net.Asked().back(), "https://127.0.0.1:1/b");
  }
}

TEST(Connectivity, ASlowPingShowsThePleaseWaitOverlayWhichStaysAfterTheAnswer) {
  ServicesWorld s(WithHosts({"h"}));
  s.StepSeconds(1.0f);
  // Held only after the search has finished, so it is the ping of the check itself that hangs.
  s.net.Hold("h");
  Answer a;
  s.hub->CheckInternet(a.Callback(), true);
  s.StepSeconds(2.0f);
  // Counted from the call: at 2.25 s, a quarter of a second into the ping, the overlay is still
  // hidden; at 2.45 s it shows.
  s.StepSeconds(0.25f);
  EXPECT_FALSE(s.waiting->IsShown());
  s.StepSeconds(0.2f);
  EXPECT_TRUE(s.waiting->IsShown());
  s.StepSeconds(5.0f);  // the ping times out
  EXPECT_TRUE(a.called);
  EXPECT_FALSE(a.value);
  EXPECT_TRUE(s.waiting->IsShown()) << "the callback's owner hides it";
  EXPECT_EQ(s.waiting->TimesShown(), 1);
}

}  // namespace
}  // namespace tov::test

namespace tov::test {
namespace {

TEST(ServiceHub, ASecondHubGoesButStillHearsLowMemoryAndTheFirstStartsOnce) {
  ServicesWorld s;
  EXPECT_TRUE(s.hub->isInit);
  EXPECT_EQ(LocalStore::Get().Products().size(), 1u) << "the purchaser started the store";
  GameObject* copy = s.world.CreateGameObject("MasterControl (copy)");
  // The Ref turns empty when the object is destroyed, so it can be tested after the step, when the
  // plain pointers to the copy must no longer be used.
  Ref<GameObject> copyRef(copy);
  auto* second = copy->AddComponent<MasterControl>();
  // Sent before the step, while the second hub still exists; it removes itself only during the
  // next step.
  LowMemorySignal::Global().NotifyLowMemory();
  EXPECT_EQ(second->LowMemoryCollections(), 1);
  EXPECT_EQ(s.hub->LowMemoryCollections(), 1);
  s.Step();
  EXPECT_EQ(MasterControl::Instance.get(), s.hub);
  EXPECT_FALSE(copyRef) << "the later copy destroyed itself";
  const size_t products = LocalStore::Get().Products().size();
  s.hub->Init();  // a second start does nothing
  EXPECT_EQ(LocalStore::Get().Products().size(), products);
}

}  // namespace
}  // namespace tov::test

namespace tov::test {
namespace {

TEST(ServiceHub, LinksOpenOnlyAsWebAddressesAndInstalledAppsComeFromTheSettings) {
  ServicesSettings settings = ServicesWorld::TestSettings();
  settings.installedApps = {"com.example.other"};
  ServicesWorld s(settings);
  RecordingUrlOpener opener;
  MasterControl::SetUrlOpener(&opener);
  for (const char* link :
       {"https://example.invalid/store?id=com.tovarin.game", "file:///etc/passwd",
        "javascript:alert(1)", "http://ex ample.invalid", "; rm -rf ~"})
    s.hub->OpenURL(link);
  // The opener is a local object, so the hub is detached from it before the test ends.
  MasterControl::SetUrlOpener(nullptr);
  // Of the five links only the well-formed https address reaches the opener; other schemes, an
  // address with a space in its host and plain text are dropped.
  EXPECT_EQ(opener.Opened(),
            std::vector<std::string>{"https://example.invalid/store?id=com.tovarin.game"});
  EXPECT_TRUE(s.hub->CheckAppInstallation("com.example.other"));
  EXPECT_FALSE(s.hub->CheckAppInstallation("com.example.missing"));
  EXPECT_FALSE(s.hub->CheckAppInstallation(""));
}

}  // namespace
}  // namespace tov::test
