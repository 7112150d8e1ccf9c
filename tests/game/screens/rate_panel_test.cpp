// The rate prompt: the stars light up to the chosen one, five stars open the
// store page of the settings through the hub, and with fewer the panel hosts
// the rate routine's second run while it closes.
#include "game/screens/rate_panel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/url_opener.h"
#include "engine/store/player_prefs.h"
#include "game/screens/rate_panel_view.h"
#include "game/services/master_control.h"
#include "tests/game/screens/screens_fixture.h"

namespace tov::test {
namespace {

// The base has already built and stepped its scene when this constructor runs. The hub is added
// because the store page is opened through it, and the recording opener takes the place of a real
// browser.
struct RateScreens : Screens {
  RateScreens() {
    GameObject* hubObject = world.CreateForBuilding("MasterControl", nullptr);
    hubObject->AddComponent<MasterControl>();
    world.FinishBuilding(hubObject);
    MasterControl::SetUrlOpener(&opener);
    rate = BuildRatePanel(world, panelsRoot);
    world.FinishBuilding(rate->gameObject());
    // The manager woke before the rate panel existed, so it has to run again to pick the panel up.
    // Panels it already initialised are not initialised a second time.
    manager->Init();
    Step();
  }
  // The hub keeps the opener in static state, while the opener is a member of this fixture. This
  // body runs before the members are destroyed, so the pointer is cleared while the opener still
  // exists.
  ~RateScreens() { MasterControl::SetUrlOpener(nullptr); }

  // Gives false when the path leads to no button, when the button is hidden by itself or a parent,
  // or when the click is refused, so a test can assert on the tap itself.
  bool Tap(const std::string& path) {
    Button* b = ButtonOf(rate, path);
    return b && b->gameObject()->activeInHierarchy() && b->Click();
  }
  // The sprites of the five stars, first star first.
  std::vector<std::string> Stars() const {
    std::vector<std::string> out;
    for (const Ref<Image>& star : rate->starImgs) out.push_back(star->sprite);
    return out;
  }
  // Looks for this very panel by address, so another panel on the stack does not count.
  bool OnBackStack() const {
    const std::vector<IBack*> stack = back->stack();
    return std::find(stack.begin(), stack.end(), static_cast<IBack*>(rate)) != stack.end();
  }

  RecordingUrlOpener opener;
  RatePanel* rate = nullptr;
};

// The fifth star has its own unlit sprite, which appears once SetStar has run. Straight after
// SetUp it looks like the other four.
const std::string kOn = "star", kOff = "star_empty", kFifth = "star_empty_gold";

TEST(RatePanel, TheStarsLightUpToTheChosenOne) {
  RateScreens s;
  s.rate->SetUp();
  s.Step();
  EXPECT_EQ(s.Stars(), (std::vector<std::string>{kOff, kOff, kOff, kOff, kOff}));
  EXPECT_FALSE(s.rate->rateBtn->interactable);
  EXPECT_EQ(s.rate->submitBtn->sprite, s.rate->notRateImg);

  // The star paths count from 0, so "2" is the third star: stars 0 to 2 light up, star 3 stays
  // empty, star 4 turns gold, and currentStar reads 3.
  ASSERT_TRUE(s.Tap(std::string(RatePanelPaths::kStars) + "2"));
  EXPECT_EQ(s.Stars(), (std::vector<std::string>{kOn, kOn, kOn, kOff, kFifth}));
  EXPECT_EQ(s.rate->currentStar, 3);
  EXPECT_TRUE(s.rate->rateBtn->interactable);
  EXPECT_EQ(s.rate->submitBtn->sprite, s.rate->canRateImg);
  ASSERT_TRUE(s.Tap(std::string(RatePanelPaths::kStars) + "4"));
  EXPECT_EQ(s.Stars(), (std::vector<std::string>{kOn, kOn, kOn, kOn, kOn}));
  ASSERT_TRUE(s.Tap(std::string(RatePanelPaths::kStars) + "1"));
  EXPECT_EQ(s.Stars(), (std::vector<std::string>{kOn, kOn, kOff, kOff, kFifth}));
  s.StepSeconds(0.5f);
  EXPECT_EQ(s.rate->hand->transform()->position(), s.rate->endHand->position())
      << "the hand moved on to the submit button";

  // An index of -1 lights no star and blocks the button again. It is not the state after SetUp,
  // though: the fifth star stays gold and the submit image stays the one for a possible rating.
  s.rate->SetStar(-1);
  EXPECT_EQ(s.Stars(), (std::vector<std::string>{kOff, kOff, kOff, kOff, kFifth}));
  EXPECT_FALSE(s.rate->rateBtn->interactable);
  EXPECT_EQ(s.rate->submitBtn->sprite, s.rate->canRateImg);
}

TEST(RatePanel, FiveStarsOpenTheStorePageOfTheSettingsAndSetTheFlag) {
  RateScreens s;
  s.rate->links.storePage = "http://127.0.0.1:8/store/apps/details";
  s.rate->SetUp();
  ASSERT_TRUE(s.Tap(std::string(RatePanelPaths::kStars) + "4"));
  ASSERT_TRUE(s.Tap(RatePanelPaths::kSubmit));
  EXPECT_EQ(
      s.opener.Opened(),
      (std::vector<std::string>{"http://127.0.0.1:8/store/apps/details?id=com.tovarin.game"}));
  EXPECT_EQ(PlayerPrefs::GetInt("Rate", 0), 1);
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.rate));

  // The shipped settings name no store: five stars then open nothing.
  PlayerPrefs::SetInt("Rate", 0);
  // The flag was put back to 0 and the links reloaded, so the 1 read below can only come from this
  // second rating, and an unchanged count of one opened page shows that nothing new was opened.
  s.rate->links = SettingLinks::Load();
  s.rate->SetUp();
  s.rate->SetStar(4);
  s.rate->RateNow();
  EXPECT_EQ(s.opener.Opened().size(), 1u);
  EXPECT_EQ(PlayerPrefs::GetInt("Rate", 0), 1);
}

TEST(RatePanel, FewerStarsSetTheFlagAndTheSecondRunEndsWithThePanelLaterLeavesIt) {
  RateScreens s;
  s.rate->links.storePage = "http://127.0.0.1:8/store/apps/details";
  // The routine runs on the game controller, as its first run. One frame is enough for it to open
  // the panel.
  s.game->StartCoroutine(s.game->DoShowRate(), "DoShowRate");
  s.Step();
  ASSERT_TRUE(Screens::Open(s.rate));
  s.StepSeconds(1.0f);  // the back key's lock after opening
  ASSERT_TRUE(s.Tap(std::string(RatePanelPaths::kStars) + "2"));
  ASSERT_TRUE(s.Tap(RatePanelPaths::kSubmit));
  EXPECT_EQ(PlayerPrefs::GetInt("Rate", 0), 1);
  EXPECT_TRUE(s.opener.Opened().empty());
  // The second run set the panel up again while it closes.
  EXPECT_EQ(s.rate->currentStar, 0);
  // The submit happened with three stars, so five plain empty ones can only come from a fresh
  // SetUp.
  EXPECT_EQ(s.Stars(), (std::vector<std::string>{kOff, kOff, kOff, kOff, kOff}));
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.rate));
  EXPECT_FALSE(s.OnBackStack()) << "a closed panel must not eat the next back press";
  // The first run waits for the panel to be closed and needs one more frame to go on and open the
  // message.
  s.Step();
  EXPECT_TRUE(Screens::Open(s.message)) << "the first run thanks the player, once";
  s.message->Close();
  s.FinishClosing();
  // A few spare frames give the second run the chance to open another message or prompt, which it
  // must not do.
  s.Step(3);
  EXPECT_FALSE(Screens::Open(s.message));
  EXPECT_FALSE(Screens::Open(s.rate));

  // The flag is cleared first, so that a write by the later button would show. The chosen stars,
  // index 3 and thus four of them, must not count as a rating.
  PlayerPrefs::SetInt("Rate", 0);
  s.rate->SetUp();
  s.rate->SetStar(3);
  ASSERT_TRUE(s.Tap(RatePanelPaths::kLater));
  s.FinishClosing();
  EXPECT_EQ(PlayerPrefs::GetInt("Rate", 0), 0);
  EXPECT_FALSE(Screens::Open(s.rate));
}

}  // namespace
}  // namespace tov::test
