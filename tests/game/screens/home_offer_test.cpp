// The home screen's extra-heroes offer against a crowd with its member pool
// and the service hub's local stand-in for rewarded advertisements.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/store/player_prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/home_view.h"
#include "game/services/fire_base_manager.h"
#include "game/services/master_ads_controller.h"
#include "game/services/master_control.h"
#include "tests/game/run/run_fixture.h"

namespace tov::test {
namespace {

// A running level with a crowd of one, the home screen, and a service hub whose local
// advertisement answers as each test chooses. The pool of 20 leaves room for the crowd to grow to
// the offered 5.
class HomeOfferTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    PlayerPrefs::UseFreshMemoryStore();
    BuildLevel({.members = 1, .poolSize = 20});
    GameObject* services = world.CreateForBuilding("MasterControl", nullptr);
    hub = services->AddComponent<MasterControl>();
    world.CreateForBuilding("Ads", services->transform())->AddComponent<MasterAdsController>();
    analytics =
        world.CreateForBuilding("Firebase", services->transform())->AddComponent<FireBaseManager>();
    GameObject* canvas = world.CreateForBuilding("Canvas", nullptr);
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<Canvas>();
    home = BuildHome(world, canvas->transform());
    // The hub and its two children are finished before the canvas, so the services are live by the
    // time the home screen is initialised and set up.
    world.FinishBuilding(services);
    world.FinishBuilding(canvas);
    home->PostInit();
    home->SetUp();
    game->isInitPlayer = true;  // the crowd stands in this level; no level files to prepare
    home->currentPlayer = 5;    // the draw is the random part; the grant is what is tested
    Step();
  }

  // Counts exact matches of the event name, so a grant that ran twice would show as 2.
  int Logged(const std::string& event) const {
    const auto& events = analytics->loggedEvents;
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }
  bool OfferShown() const { return home->Btn_AddPlayer->activeInHierarchy(); }

  MasterControl* hub = nullptr;
  FireBaseManager* analytics = nullptr;
  Home* home = nullptr;
};

// The advertisement lasts 1 s: at 0.5 s nothing has changed, at 1.5 s it has been granted. The
// offer is a target and not an addition, so a crowd of 1 becomes 5 and not 6. The grant also takes
// the offer away and disables the layout group until the next Show.
TEST_F(HomeOfferTest, TheCrowdGrowsToTheOfferOnceTheAdvertisementHasPlayed) {
  hub->localAdAnswer = MasterControl::LocalAdAnswer::Countdown;
  hub->localAdSeconds = 1.0f;
  home->AddPlayer();
  StepSeconds(0.5f);
  EXPECT_EQ(CrowdSize(), 1) << "nothing before the advertisement has played";
  EXPECT_TRUE(OfferShown());
  StepSeconds(1.0f);
  EXPECT_EQ(CrowdSize(), 5) << "the start crowd is brought to the offered count";
  EXPECT_EQ(Logged("REWARDED_X5PLAYER"), 1);
  EXPECT_FALSE(OfferShown());
  EXPECT_FALSE(home->group->enabled());

  // The offer comes back with the next showing.
  home->Show(false);
  EXPECT_TRUE(OfferShown());
  EXPECT_TRUE(home->group->enabled());
}

TEST_F(HomeOfferTest, ARefusedAdvertisementLeavesTheOfferAndTheCrowdAsTheyWere) {
  hub->localAdAnswer = MasterControl::LocalAdAnswer::Refuse;
  home->AddPlayer();
  Step();
  EXPECT_EQ(CrowdSize(), 1);
  EXPECT_TRUE(OfferShown());
  EXPECT_EQ(Logged("REWARDED_X5PLAYER"), 0);

  // Grant answers inside the call, which is why the crowd is checked without a step.
  hub->localAdAnswer = MasterControl::LocalAdAnswer::Grant;
  home->AddPlayer();
  EXPECT_EQ(CrowdSize(), 5) << "a refusal does not spoil a later try";
}

TEST_F(HomeOfferTest, UnlockAllGrantsWithoutAskingForAnAdvertisement) {
  hub->adsState = AdsState::UnlockAll;
  // Hold leaves a request open until the test answers it. The crowd growing at once therefore
  // shows that no advertisement was asked for.
  hub->localAdAnswer = MasterControl::LocalAdAnswer::Hold;
  home->AddPlayer();
  EXPECT_EQ(CrowdSize(), 5);
  EXPECT_FALSE(hub->IsLocalAdRunning());
}

// A grant counts only while the run has not started and the offer has not yet been used in this
// showing.
TEST_F(HomeOfferTest, ALateOrSecondAnswerAddsNobody) {
  hub->localAdAnswer = MasterControl::LocalAdAnswer::Hold;
  home->AddPlayer();
  home->LetPlay();  // the player taps the track while the advertisement runs
  ASSERT_TRUE(game->isStart);
  // A positive answer that comes after the start changes nothing and logs nothing, so the single
  // event counted at the end belongs to the second half of the test.
  hub->AnswerLocalAd(true);
  EXPECT_EQ(CrowdSize(), 1) << "the run has started: no heroes appear at the start line";

  // Two answers for one showing grant once.
  game->isStart = false;
  home->Show(false);
  hub->localAdAnswer = MasterControl::LocalAdAnswer::Grant;
  home->AddPlayer();
  home->AddPlayer();
  EXPECT_EQ(CrowdSize(), 5);
  EXPECT_EQ(Logged("REWARDED_X5PLAYER"), 1);
}

}  // namespace
}  // namespace tov::test
