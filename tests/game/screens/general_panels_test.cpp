// The message box, the quit confirmation and the no-connection notice, as
// their view builders make them.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/feedback/localization.h"
#include "tests/game/screens/screens_fixture.h"

namespace tov::test {
namespace {

// Returns a text naming the path when the object or its Text is missing, so a renamed node shows
// up as a readable mismatch and not as a crash. The panel itself must not be null.
std::string TextAt(const Component* panel, const std::string& path) {
  Transform* t = panel->transform()->Find(path);
  Text* text = t ? t->gameObject()->GetComponent<Text>() : nullptr;
  return text ? text->text : "(no text at " + path + ")";
}

TEST(MessagePanel, ShowsTheCallersTextsInTheLanguagesFontAndBlocksTapsWhileOpen) {
  Localization::SetDefaultFont("NotoSansArabic");
  Screens s;
  s.game->canTap = true;
  s.message->SetUp("Thanks for your review!", "MESSAGE", false);
  // The default font is changed again before the checks, so the font expected below must have been
  // stored in the text during SetUp.
  Localization::SetDefaultFont("");
  EXPECT_TRUE(Screens::Open(s.message));
  EXPECT_EQ(s.message->messageText->text, "Thanks for your review!");
  EXPECT_EQ(s.message->titleText->text, "MESSAGE");
  EXPECT_EQ(s.message->messageText->font, "NotoSansArabic");
  // Read by path as well as through messageText, which shows that the field refers to the text in
  // the built tree.
  EXPECT_EQ(TextAt(s.message, "Frame/Message"), "Thanks for your review!");
  EXPECT_FALSE(s.game->canTap);

  Button* ok = Screens::ButtonOf(s.message, "Frame/OkButton");
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(ok->Click());
  EXPECT_FALSE(s.game->canTap) << "taps come back when the box has gone";
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.message));
  EXPECT_TRUE(s.game->canTap);
}

TEST(MessagePanel, TheBuiltTreesReadTheirFixedTextsByLocalizationKey) {
  // The entries go in before Screens builds the panels, because the fixed texts are read then. The
  // no-connection message joins two entries with a line break.
  Localization::SetEntries({{"Common/MessageText", "NACHRICHT"},
                            {"Common/OkText", "GUT"},
                            {"Common/NotNow", "SPÄTER"},
                            {"Message/NoConnectText", "Keine Verbindung"},
                            {"Message/TurnOnWifiText", "WLAN einschalten"}});
  Screens s;
  EXPECT_EQ(TextAt(s.message, "Frame/Title"), "NACHRICHT");
  EXPECT_EQ(TextAt(s.message, "Frame/OkButton/Label"), "GUT");
  EXPECT_EQ(TextAt(s.quit, "Frame/CancelButton/Label"), "SPÄTER");
  EXPECT_EQ(TextAt(s.noInternet, "Frame/Message"), "Keine Verbindung\nWLAN einschalten");
  EXPECT_EQ(TextAt(s.noInternet, "Frame/Title"), "NACHRICHT");
}

TEST(QuitPanel, CancelKeepsPlayingAndGivesTheHudItsBackKeyConfirmEndsTheGame) {
  Screens s;
  int quits = 0;
  // The quit hook is replaced by a counter, so confirming can be observed without ending the test
  // process.
  QuitPanel::quitApplication = [&quits] { ++quits; };

  // Cleared first, so that finding it true proves SetUp gave the HUD its back key.
  s.hud->canBack = false;
  s.quit->SetUp();
  EXPECT_TRUE(s.hud->canBack);
  EXPECT_FALSE(Screens::Open(s.quit)) << "SetUp does not open the panel";

  // The lambdas below capture nothing and so convert to plain function pointers; the screens are
  // passed in as an argument instead.
  struct Way {
    const char* name;
    void (*cancel)(Screens&);
  };
  for (const Way way :
       {Way{"cancel button",
            [](Screens& t) { Screens::ButtonOf(t.quit, "Frame/CancelButton")->Click(); }},
        Way{"back key", [](Screens& t) {
              t.StepSeconds(1.0f);
              t.PressBack();
            }}}) {
    SCOPED_TRACE(way.name);
    s.quit->Show();
    // Cleared again in each round, after the panel is shown, so the second way cannot pass on what
    // the first one left behind.
    s.hud->canBack = false;
    way.cancel(s);
    EXPECT_TRUE(s.hud->canBack);
    s.FinishClosing();
    EXPECT_FALSE(Screens::Open(s.quit));
    EXPECT_EQ(quits, 0);
  }

  s.quit->Show();
  ASSERT_NE(Screens::ButtonOf(s.quit, "Frame/QuitButton"), nullptr);
  Screens::ButtonOf(s.quit, "Frame/QuitButton")->Click();
  // The count rises with the click itself, with no wait for a closing animation, and neither way
  // of cancelling has added to it.
  EXPECT_EQ(quits, 1);
}

TEST(UINoInternetPanel, OpensOverTheRunAndItsOkButtonLetsTapsThroughAgain) {
  Screens s;
  s.game->canTap = true;
  s.noInternet->SetUp();
  EXPECT_TRUE(Screens::Open(s.noInternet));
  EXPECT_FALSE(s.game->canTap);
  // While open the panel is on top of the back handler, so the back key goes to it. The cast gives
  // the interface pointer that the handler holds.
  EXPECT_EQ(s.back->top(), static_cast<IBack*>(s.noInternet));
  Screens::ButtonOf(s.noInternet, "Frame/OkButton")->Click();
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.noInternet));
  EXPECT_TRUE(s.game->canTap);
}

}  // namespace
}  // namespace tov::test
