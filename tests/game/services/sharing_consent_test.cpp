// Sharing the download link through the clipboard, inviting friends, and the
// tracking-consent panels with their stored answer.
#include <gtest/gtest.h>

#include "engine/core/clipboard.h"
#include "engine/store/player_prefs.h"
#include "game/screens/ad_service_screens.h"
#include "game/services/app_tracking_transparency.h"
#include "game/services/facebook_manager.h"
#include "tests/game/services/services_fixture.h"

namespace tov::test {
namespace {

// The services world with a share link configured, a recording clipboard, and the two consent
// panels and the share notice built under its canvas. The constructor leaves everything woken and
// one step played, so a test can call the managers at once.
struct Social : ServicesWorld {
  // Static because it runs in the constructor's initializer list, before the base it feeds exists.
  static ServicesSettings WithLink() {
    ServicesSettings s = TestSettings();
    s.shareLink = "https://example.invalid/tovarin";
    return s;
  }
  Social() : ServicesWorld(WithLink()) {
    // The clipboard is reached through a global pointer, which now points into this object. It has
    // to be set before a test shares anything, or the text would not land in the recording.
    Clipboard::Set(&clipboard);
    GameObject* holder = world.CreateForBuilding("Social", nullptr);
    social = holder->AddComponent<FacebookManager>();
    att = holder->AddComponent<AppTrackingTransparencyExample>();
    tracking = BuildTrackingPanel(world, panelsRoot);
    prompt = BuildTracking2Panel(world, panelsRoot);
    notice = BuildShareNotice(world, canvas->transform());
    // The objects were made for building and are finished one by one. This comes before the panel
    // manager's Init and the first step, so both find finished panels.
    for (GameObject* go :
         {holder, tracking->gameObject(), prompt->gameObject(), notice->gameObject()})
      world.FinishBuilding(go);
    manager->Init();
    Step();
  }
  // The destructor body runs before the members are destroyed, so the global pointer is cleared
  // while the recording clipboard still exists.
  ~Social() { Clipboard::Set(nullptr); }

  RecordingClipboard clipboard;
  FacebookManager* social = nullptr;
  AppTrackingTransparencyExample* att = nullptr;
  TrackingPanel* tracking = nullptr;
  Tracking2Panel* prompt = nullptr;
  ShareNotice* notice = nullptr;
};

TEST(Sharing, ALoggedOutShareOnlyLogsInThenTheLinkGoesToTheClipboard) {
  Social s;
  // A refused login has to leave the player logged out and the clipboard untouched.
  s.social->loginAccepted = false;
  s.social->ShareLink();
  EXPECT_FALSE(s.social->isLoggedIn);
  EXPECT_TRUE(s.clipboard.Texts().empty()) << "nothing shared while logged out";

  s.social->loginAccepted = true;
  s.social->ShareLink();  // logs in, shares nothing yet
  EXPECT_TRUE(s.social->isLoggedIn);
  EXPECT_TRUE(s.clipboard.Texts().empty());
  s.social->ShareLink();
  // Exactly one text: the call that logged in must not have queued a share of its own. The check
  // also guards the index below.
  ASSERT_EQ(s.clipboard.Texts().size(), 1u);
  EXPECT_EQ(s.clipboard.Texts()[0],
            "OMG This game is real now! Download now: https://example.invalid/tovarin");
  EXPECT_TRUE(s.notice->IsShown());
  s.StepSeconds(2.5f);
  EXPECT_FALSE(s.notice->IsShown()) << "the notice is short";

  s.social->FacebookGameRequest();
  EXPECT_EQ(s.social->invitationsSent, 1);
}

// The path is explanation, OK button, prompt, answer. Showing the explanation only sets IsShow.
// The stored answer stays at -1 until a button of the prompt is tapped, and Deny stores 0.
TEST(Consent, TheExplanationComesFirstAndTheAnswerIsStoredOnce) {
  Social s;
  s.att->ShowTrackingPanel();
  s.FinishClosing();
  s.tracking->Hide();
  s.FinishClosing();
  s.att->ShowTrackingPanel();  // shown twice: "IsShow" stored twice, no prompt yet
  EXPECT_EQ(PlayerPrefs::GetInt("IsShow", 0), 1);
  // Closing the explanation with Hide is not consent to go on. Only its OK button leads to the
  // prompt.
  EXPECT_FALSE(Screens::Open(s.prompt));
  s.StepSeconds(1.2f);
  ASSERT_TRUE(s.Tap(s.tracking, "Sheet/OkButton"));
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.tracking));
  ASSERT_TRUE(Screens::Open(s.prompt));
  // Once OK is tapped the explanation may not be shown again, although the prompt itself is still
  // unanswered.
  EXPECT_FALSE(s.att->canShowTracking);
  EXPECT_EQ(AppTrackingTransparencyExample::StoredAnswer(), -1);
  ASSERT_TRUE(s.Tap(s.prompt, "Sheet/DenyButton"));
  s.FinishClosing();
  EXPECT_EQ(AppTrackingTransparencyExample::StoredAnswer(), 0);
  // Asks again after a refusal. A stored 0 counts as an answer just as much as a yes would, so the
  // prompt stays closed.
  s.att->Request();
  EXPECT_FALSE(Screens::Open(s.prompt)) << "an answered prompt is not asked again";
}

}  // namespace
}  // namespace tov::test

namespace tov::test {
namespace {

TEST(ServiceScreens, AllBuildInOneCallAndRegisterWithThePanelManager) {
  Screens s;
  ServiceScreens built = BuildServiceScreens(s.world, s.panelsRoot, s.canvas->transform());
  // The fixture's canvas is awake already: each new tree is woken on its own.
  for (Component* c : std::initializer_list<Component*>{built.purchase, built.offer, built.tracking,
                                                        built.trackingPrompt, built.card,
                                                        built.banner, built.notice, built.waiting})
    s.world.FinishBuilding(c->gameObject());
  // Init runs after all the trees are woken, and the Instance checks below follow one further
  // step.
  s.manager->Init();
  s.Step();
  EXPECT_EQ(PurchasePanel::Instance.get(), built.purchase);
  EXPECT_EQ(AdInterPanel::Instance.get(), built.offer);
  EXPECT_EQ(TrackingPanel::Instance.get(), built.tracking);
  EXPECT_EQ(Tracking2Panel::Instance.get(), built.trackingPrompt);
  EXPECT_EQ(AdCardPanel::Instance.get(), built.card);
  EXPECT_EQ(AdPanel::Instance.get(), built.banner);
  EXPECT_EQ(ShareNotice::Instance.get(), built.notice);
  EXPECT_EQ(WaitingOverlay::Instance.get(), built.waiting);
  // The last child has index childCount - 1. With nine children the card must sit at index 8, and
  // a panel added after it would break this.
  EXPECT_EQ(built.card->transform()->GetSiblingIndex() + 1, s.panelsRoot->childCount())
      << "the card covers the other panels";
  for (Component* c : std::initializer_list<Component*>{built.purchase, built.card, built.banner})
    EXPECT_FALSE(c->gameObject()->activeSelf()) << c->gameObject()->name;
  // The waiting overlay is judged by IsShown and not by its object's active flag, unlike the three
  // panels above.
  EXPECT_FALSE(built.waiting->IsShown());
}

}  // namespace
}  // namespace tov::test
