// The level select: its page arithmetic and wrap, the page it opens on, the
// looks and stars of the level buttons, turning pages through the
// carousel, and what a tap on an open or a locked level does.
#include "game/screens/select_level_panel.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/canvas_group.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/levelflow/level_progress.h"
#include "game/screens/ad_views.h"
#include "game/screens/select_level_view.h"
#include "tests/game/screens/home_fixture.h"
#include "tests/game/screens/screens_fixture.h"

namespace tov::test {
namespace {

class SelectLevelTest : public HomeFixture {
 protected:
  // The base makes the world and the home screen first, since the panel is hung under the home
  // screen's own canvas. The fixed texts let the tests compare whole captions such as "Page 3".
  void SetUp() override {
    HomeFixture::SetUp();
    Localization::SetEntries({{"Common/LevelText", "Level"},
                              {"Common/Page", "Page"},
                              {"Pause/SelectLevel", "Pick a level"},
                              {"Common/MessageText", "Message"},
                              {"FinishMode/KeepPlayingText", "Keep playing!"}});
    Transform* canvas = home->transform()->parent();
    panel = BuildSelectLevelPanel(world, canvas);
    world.FinishBuilding(panel->gameObject());
    // The panel is initialised by hand here, after its object is finished and before the first
    // SetUp.
    panel->Init();
    // The home screen only holds a callback for its level select button. The lambda looks the
    // panel up through Instance at the time of the tap, so it captures nothing.
    home->openSelectLevel = [] { SelectLevelPanel::Instance->SetUp(0); };
    Step();
  }

  // The unlocked level is stored before SetUp, because SetUp reads it to choose the page to open
  // on.
  void Open(int unlocked) {
    PrefInfo::SetTotalUnlockedLevel(unlocked, GameMode::Mode0);
    panel->SetUp(0);
    StepSeconds(0.3f);  // the buttons grow in
  }
  // Page 0 is the previous one, 1 the visible one and 2 the next. The index counts the twelve
  // buttons of a page from 0.
  LevelBtn* PageButton(int page, int index) const {
    return panel->listPages[static_cast<size_t>(page)]->listBtns[static_cast<size_t>(index)].get();
  }
  // The middle page's button showing `level`.
  LevelBtn* ButtonOf(int level) const {
    // The active check matters on the last page, where buttons beyond the family's levels are
    // hidden. A level that is not on the middle page gives null.
    for (const Ref<LevelBtn>& b : panel->listPages[1]->listBtns)
      if (b->level == level && b->gameObject()->activeSelf()) return b.get();
    return nullptr;
  }
  // The lock is looked at first, then the current mark, then the done mark, so a button showing
  // two of them is reported by the earlier one.
  static const char* LookOf(const LevelBtn* b) {
    if (b->lockObj->activeSelf()) return "lock";
    if (b->currentObj->activeSelf()) return "current";
    if (b->doneObj->activeSelf()) return "done";
    return "none";
  }
  // Packs the three page numbers into one value with two digits each, so one comparison checks
  // them all: pages 2, 3 and 4 give 20304, and pages 23, 1 and 2 give 230102.
  int Chapters() const {
    return panel->listPages[0]->chap * 10000 + panel->listPages[1]->chap * 100 +
           panel->listPages[2]->chap;
  }
  glm::vec2 ScreenCentre(const Component* c) const {
    const Rect r = c->gameObject()->GetComponent<RectTransform>()->screenRect();
    return {r.xMin() + r.width / 2.0f, r.yMin() + r.height / 2.0f};
  }

  // A finger goes down at `from`, moves to `to` and lifts there.
  void Swipe(glm::vec2 from, glm::vec2 to) {
    // Each phase of the touch gets a frame of its own, so the screens see a press, a move and a
    // lift one after the other.
    InputState* input = world.GetSystem<InputState>();
    input->BeginTouch(0, from);
    Step();
    input->MoveTouch(0, to);
    Step();
    input->EndTouch(0, to);
    Step();
    StepSeconds(0.5f);  // any turn it started is over
  }

  SelectLevelPanel* panel = nullptr;
};

TEST(SelectLevelPages, CountNeighboursAndWrap) {
  // Twelve levels fill a page and a started page counts: 275 levels make 22 full pages and one
  // with 11 levels, so 23.
  EXPECT_EQ(SelectLevelPanel::TotalChapters(275), 23);
  EXPECT_EQ(SelectLevelPanel::TotalChapters(12), 1);
  EXPECT_EQ(SelectLevelPanel::TotalChapters(13), 2);
  EXPECT_EQ(SelectLevelPanel::TotalChapters(0), 1) << "an empty family still has a page";

  struct Case {
    int level, page;
  };
  // Level 264 is the last of page 22 (22 * 12) and 265 the first of page 23. A level beyond the
  // end, such as 900, stays on the last page, and level 0 falls on the first.
  for (const Case& c : {Case{1, 1}, Case{12, 1}, Case{13, 2}, Case{30, 3}, Case{264, 22},
                        Case{265, 23}, Case{275, 23}, Case{900, 23}, Case{0, 1}}) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(SelectLevelPanel::ChapterOf(c.level, 23), c.page);
  }
  EXPECT_EQ(SelectLevelPanel::PreviousChapter(1, 23), 23);
  EXPECT_EQ(SelectLevelPanel::NextChapter(1, 23), 2);
  EXPECT_EQ(SelectLevelPanel::PreviousChapter(23, 23), 22);
  EXPECT_EQ(SelectLevelPanel::NextChapter(23, 23), 1);
  // With a single page, both neighbours are that page itself.
  EXPECT_EQ(SelectLevelPanel::PreviousChapter(1, 1), 1);
  EXPECT_EQ(SelectLevelPanel::NextChapter(1, 1), 1);
  // Two full pages come before the third, so it begins at 2 * 12 + 1 = 25.
  EXPECT_EQ(PageController::FirstLevel(3), 25);
}

TEST(SelectLevelStars, ComeFromTheStatsDigitAndACorruptTextGivesNone) {
  Log::ClearMemory();
  struct Case {
    const char* stats;
    int stars;
    bool warned;
  };
  // The first character gives the stars: "31" is three and "01" is a valid none. A digit above the
  // maximum is cut to three without a message, while a text that does not begin with a digit gives
  // none and a warning.
  for (const Case& c :
       {Case{"31", 3, false}, Case{"21", 2, false}, Case{"01", 0, false}, Case{"91", 3, false},
        Case{"", 0, true}, Case{"x1", 0, true}, Case{"-1", 0, true}}) {
    SCOPED_TRACE(c.stats);
    // Cleared for every case, so that a warning from the case before cannot pass for this one's.
    Log::ClearMemory();
    EXPECT_EQ(LevelBtn::StarsFromStats(c.stats, 7, GameMode::Mode0), c.stars);
    EXPECT_EQ(
        Log::Contains("the stored stats of level 7 of Mode0 read \"" + std::string(c.stats) + "\""),
        c.warned);
  }
}

TEST_F(SelectLevelTest, OpensOnThePageOfTheUnlockedLevelWithDoneCurrentAndLockedLooks) {
  // Winning levels 1 to 29 is what unlocks level 30, as the next line confirms, and it stores
  // three stars for each of them.
  for (int level = 1; level < 30; ++level) LevelProgress::RecordWin(level, GameMode::Mode0, 3);
  ASSERT_EQ(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), 30);
  // Level 26 lies on the page that is about to open, levels 25 to 36, so its damaged entry is
  // certain to be read.
  PlayerPrefs::SetString("Stats_26_Mode0", "garbage");  // a damaged entry
  Log::ClearMemory();
  Open(30);

  EXPECT_TRUE(Active(panel));
  EXPECT_EQ(panel->totalChap, 23);
  EXPECT_EQ(Chapters(), 20304) << "previous, current and next page";
  EXPECT_EQ(TextOf(panel->titleTmp), "Pick a level");
  EXPECT_EQ(TextOf(panel->chapterTmp), "Page 3");
  EXPECT_EQ(TextOf(panel->levelPlayTmp), "Level 30");
  for (int i = 0; i < 12; ++i) {
    const LevelBtn* b = PageButton(1, i);
    SCOPED_TRACE(b->level);
    ASSERT_EQ(b->level, 25 + i);
    // Levels 25 to 29 are done, 30 is the current one, and 31 to 36 are locked.
    EXPECT_STREQ(LookOf(b), b->level < 30 ? "done" : b->level == 30 ? "current" : "lock");
    EXPECT_EQ(b->isLock, b->level > 30);
    EXPECT_EQ(TextOf(b->levelDoneTmp), std::to_string(b->level));
    // The damaged level 26 loses its stars but still looks done, because the look follows the
    // unlocked level and not the stored stats.
    const int stars = b->level < 30 && b->level != 26 ? 3 : 0;
    EXPECT_EQ(b->stars, stars);
    for (int s = 0; s < LevelBtn::kMaxStars; ++s)
      EXPECT_EQ(b->starObjs[static_cast<size_t>(s)]->activeInHierarchy(), s < stars);
    EXPECT_EQ(b->transform()->localScale(), glm::vec3(1.0f)) << "grown in";
  }
  EXPECT_TRUE(Log::Contains("level 26 of Mode0 read \"garbage\""));
  EXPECT_EQ(PlayerPrefs::GetString("Stats_26_Mode0", ""), "garbage")
      << "the level select only reads the stored progress";
}

TEST_F(SelectLevelTest, TheFirstAndLastPagesWrapAndTheLastHidesWhatTheFamilyLacks) {
  Open(1);
  // The page before the first is the last, so the three hold 23, 1 and 2.
  EXPECT_EQ(Chapters(), 230102);
  EXPECT_STREQ(LookOf(PageButton(1, 0)), "current");
  EXPECT_STREQ(LookOf(PageButton(1, 1)), "lock");

  // The last page starts at level 265, which puts level 275 on index 10. Index 11 would be level
  // 276 and is hidden. The page after it wraps to the first, hence 22, 23 and 1.
  Open(5000);  // more than the family holds: its last level
  EXPECT_EQ(panel->currentLevel, 275);
  EXPECT_EQ(Chapters(), 222301);
  EXPECT_EQ(PageButton(1, 0)->level, 265);
  EXPECT_STREQ(LookOf(PageButton(1, 10)), "current") << "level 275";
  EXPECT_TRUE(PageButton(1, 10)->gameObject()->activeSelf());
  EXPECT_FALSE(PageButton(1, 11)->gameObject()->activeSelf()) << "there is no level 276";
}

TEST_F(SelectLevelTest, TheArrowsTurnOnePageAtATimeThroughTheCarouselAndWrap) {
  Open(1);
  Screens::ButtonOf(panel, SelectLevelPaths::kPrevious)->Click();
  EXPECT_TRUE(panel->isWaitting);
  EXPECT_EQ(TextOf(panel->chapterTmp), "Page 23") << "the caption changes at once";
  // Both calls arrive while isWaitting is set. Had the second click counted, the turn would end on
  // page 22, and had Next counted, it would lead back to page 1.
  Screens::ButtonOf(panel, SelectLevelPaths::kPrevious)->Click();  // ignored mid-turn
  panel->Next();                                                   // so is this
  StepSeconds(0.5f);
  EXPECT_FALSE(panel->isWaitting);
  EXPECT_EQ(panel->chapter, 23);
  EXPECT_EQ(Chapters(), 222301);
  // The dots count from 0, so page 23 owns dot 22.
  EXPECT_EQ(panel->pageDots[22]->sprite, panel->currentDotSprite);
  EXPECT_EQ(panel->pageDots[0]->sprite, panel->dotSprite);

  Screens::ButtonOf(panel, SelectLevelPaths::kNext)->Click();
  StepSeconds(0.5f);
  EXPECT_EQ(Chapters(), 230102) << "next on the last page is the first";
  Screens::ButtonOf(panel, SelectLevelPaths::kNext)->Click();
  StepSeconds(0.5f);
  EXPECT_EQ(Chapters(), 10203);
  EXPECT_EQ(PageButton(1, 0)->level, 13);
  // After a turn the strip returns to its resting place and the three pages carry the new numbers.
  // That keeps listPages[1] the visible page, which the helpers above rely on.
  EXPECT_EQ(panel->listPages[1]
                ->transform()
                ->parent()
                ->gameObject()
                ->GetComponent<RectTransform>()
                ->anchoredPosition.x,
            0.0f)
      << "the strip is back in the middle";
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    // One button stands for its page here; index 4 exists on all three of them.
    const CanvasGroup* group = PageButton(page, 4)->gameObject()->GetComponent<CanvasGroup>();
    EXPECT_EQ(group->alpha, page == 1 ? 1.0f : 0.0f) << "only the middle page shows";
    EXPECT_EQ(group->blocksRaycasts, page == 1) << "and takes taps";
  }
}

TEST_F(SelectLevelTest, ASwipeOverThePagesTurnsThemAndAShortOneOrOneFromElsewhereDoesNot) {
  Open(30);
  // Without a camera the screen's height is ten world units: 0.8 of them
  // are about 154 of these 1920 pixels.
  const glm::vec2 middle = ScreenCentre(panel->sController.get());
  // From page 3, a move of 300 pixels is well beyond the 154 or so that a turn needs.
  Swipe(middle, middle + glm::vec2(-300.0f, 0.0f));
  EXPECT_EQ(panel->chapter, 4) << "leftwards: the next page";
  Swipe(middle, middle + glm::vec2(300.0f, 0.0f));
  // The second swipe starts from page 3, so the two together lead from 4 to 2.
  Swipe(middle, middle + glm::vec2(300.0f, 0.0f));
  EXPECT_EQ(panel->chapter, 2) << "rightwards: the previous page, twice";
  Swipe(middle, middle + glm::vec2(-120.0f, 0.0f));
  EXPECT_EQ(panel->chapter, 2) << "too short to turn";
  const glm::vec2 play = ScreenCentre(Screens::ButtonOf(panel, SelectLevelPaths::kPlay));
  PrefInfo::SetHeart(0);  // so that the play button, pressed on the way, starts nothing
  Swipe(play, play + glm::vec2(-400.0f, 0.0f));
  EXPECT_EQ(panel->chapter, 2) << "the press began outside the pages";
  EXPECT_FALSE(panel->sController->isClick);
}

TEST_F(SelectLevelTest, ATapOnAnOpenLevelStartsItAndTheNextTapOnTheHomeScreenRunsIt) {
  PrefInfo::SetTotalUnlockedLevel(30, GameMode::Mode0);
  OpenHome();
  // Goes through the home screen's own button, and so through the callback set in SetUp, instead
  // of calling the panel directly.
  TapAt(CentreOf("View/Top/LevelSelectButton"));
  ASSERT_TRUE(Active(panel));
  EXPECT_FALSE(Active(home)) << "the level select takes the home screen's place";
  StepSeconds(0.3f);

  TapAt(ScreenCentre(ButtonOf(27)));
  EXPECT_FALSE(Active(panel));
  StepSeconds(0.6f);
  // The tap only prepares level 27. The run begins with the next tap, which isStart tells apart
  // below.
  EXPECT_EQ(game->currentLevel, 27);
  EXPECT_EQ(game->currentMode, GameMode::Mode0);
  EXPECT_TRUE(Active(home)) << "back, hidden, for the tap that starts the run";
  EXPECT_EQ(Find("View")->GetComponent<CanvasGroup>()->alpha, 0.0f);
  EXPECT_FALSE(game->isStart);
  // A point in the middle of the 1080 pixels of width.
  TapAt({540.0f, 1100.0f});
  EXPECT_TRUE(game->isStart);
  EXPECT_EQ(game->currentLevel, 27);
}

TEST_F(SelectLevelTest, ALockedLevelOrNoLifeLeftRefusesToStart) {
  Open(30);
  // Remembered so that the end of the test can show that neither refusal prepared a level.
  const int played = game->playCount;
  TapAt(ScreenCentre(ButtonOf(31)));
  EXPECT_TRUE(Active(panel)) << "the level select stays";
  EXPECT_TRUE(Active(messagePanel));
  EXPECT_EQ(TextOf(messagePanel->messageText), "Keep playing!");
  EXPECT_EQ(TextOf(messagePanel->titleText), "Message");
  // The message is closed first, so that the next tap reaches the level button and not the
  // message.
  messagePanel->Close();
  StepSeconds(0.6f);

  PrefInfo::SetHeart(0);
  // Level 29 is unlocked, so the missing life is the only reason left for refusing it.
  TapAt(ScreenCentre(ButtonOf(29)));
  StepSeconds(0.6f);
  EXPECT_TRUE(Active(panel));
  EXPECT_EQ(game->playCount, played) << "no level was prepared";
}

TEST_F(SelectLevelTest, ThePlayButtonStartsTheUnlockedLevelAndTheCloseButtonGoesHome) {
  Open(30);
  Screens::ButtonOf(panel, SelectLevelPaths::kClose)->Click();
  EXPECT_FALSE(Active(panel));
  EXPECT_TRUE(Active(home));

  // Closing left the home screen showing, so the panel is opened afresh before the play button is
  // tried. That button starts the unlocked level, 30, without a level being picked.
  Open(30);
  Screens::ButtonOf(panel, SelectLevelPaths::kPlay)->Click();
  EXPECT_FALSE(Active(panel));
  StepSeconds(0.6f);
  EXPECT_EQ(game->currentLevel, 30);
}

TEST_F(SelectLevelTest, ThePlayButtonStaysClearOfTheAdBanner) {
  Open(30);
  const Button* play = Screens::ButtonOf(panel, SelectLevelPaths::kPlay);
  ASSERT_NE(play, nullptr);
  // Screen heights count upwards from the bottom, so yMin is the button's lower edge, the one that
  // must stay above the banner.
  const Rect r = play->gameObject()->GetComponent<RectTransform>()->screenRect();
  // 1080 x 1920: canvas units are pixels; the banner fills the bottom strip.
  EXPECT_GE(r.yMin(), AdLayout::kBannerHeight);
  EXPECT_LE(r.yMin() + r.height, 1920.0f);
}

}  // namespace
}  // namespace tov::test
