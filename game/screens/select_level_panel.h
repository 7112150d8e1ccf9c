#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/foundation/game_mode.h"
#include "game/screens/page_controller.h"
#include "game/screens/panel.h"
#include "game/screens/swift_controller.h"

namespace tov {

// The level select: the levels of the main family twelve to a page, on
// three page objects (previous, current, next) that slide as a carousel and
// wrap from the last page to the first. It opens on the page of the
// player's unlocked level; the arrows turn the page, a level button starts
// its level and the play button starts the unlocked one. The back key does
// not close it: it never registers on the back stack.
class SelectLevelPanel : public Panel {
 public:
  static inline Ref<SelectLevelPanel> Instance;
  static constexpr int kPages = 3;

  Ref<SwiftController> sController;                   // the swipe detector of the page area
  std::array<Ref<PageController>, kPages> listPages;  // previous, current, next
  GameMode mode = GameMode::Mode0;
  Ref<Text> titleTmp;      // "Select level", in the language of the moment
  Ref<Text> chapterTmp;    // "Page 3"
  Ref<Text> levelPlayTmp;  // "Level 30" on the play button
  Ref<Animator> anim;      // the carousel: bools "ToLeft" and "ToRight"
  // One dot per page under the grid; the current page's is lit.
  std::vector<Ref<Image>> pageDots;
  std::string dotSprite = "button_grey";
  std::string currentDotSprite = "button_orange";
  int prevChap = 1;
  int chapter = 1;
  int nextChap = 1;
  bool isWaitting = false;
  int totalChap = 1;
  int currentLevel = 1;

  void PostInit() override { Instance.Reset(this); }
  void OnDestroy() override;

  void SetUp(int m);
  void Next();
  void Previous();
  void OnClickNext();
  void OnClickPrevious();
  // The slide's end: the middle page takes the page turned to, then the
  // outer pages follow it and the next turn may start.
  void Done();
  void SetWait();
  void SetInfo();
  void SetUpChap();
  void OnClickPlayBtn();
  void OnClickHome();
  void ToShop();

  void Active() override;
  void Close() override;
  void Deactive() override;

  // Page arithmetic, pages numbered from 1.
  static int TotalChapters(int totalLevels);
  static int ChapterOf(int level, int totalChapters);
  static int PreviousChapter(int chapter, int totalChapters);
  static int NextChapter(int chapter, int totalChapters);

  // Starts a level of the main family from this screen through the app
  // controller, with the home screen back in its hidden state so that the
  // player's next tap starts the run.
  static void StartLevel(int level);

  static void Reflect(TypeBuilder<SelectLevelPanel>& t) {
    t.Base<Panel>()
        .Method("Next", &SelectLevelPanel::Next)
        .Method("Previous", &SelectLevelPanel::Previous)
        .Method("OnClickNext", &SelectLevelPanel::OnClickNext)
        .Method("OnClickPrevious", &SelectLevelPanel::OnClickPrevious)
        .Method("OnClickPlayBtn", &SelectLevelPanel::OnClickPlayBtn)
        .Method("OnClickHome", &SelectLevelPanel::OnClickHome)
        .Method("ToShop", &SelectLevelPanel::ToShop);
  }

 private:
  void SetUpPage(int index, int page);
  void ShowPageDots();
  bool Turning() const;
};

// The carousel strip holding the three pages: it slides them while the
// carousel animator plays a turn and hands the slide's end events on to
// the level select. A level button fades out as it crosses the frame's
// side, so nothing shows beside the frame and only buttons wholly inside
// take taps.
class SelectLevelSlide : public Component {
 public:
  static constexpr float kSlideSeconds = 0.3f;
  // Canvas units from the middle: a button centred this far out is gone,
  // and fully seen kFadeWidth closer in.
  static constexpr float kFadeEdge = 500.0f;
  static constexpr float kFadeWidth = 100.0f;

  Ref<SelectLevelPanel> panel;
  Ref<Animator> anim;
  float pageSpacing = 1200.0f;  // canvas units between two page objects

  void LateUpdate() override;
  void Done();
  void SetWait();

  static void Reflect(TypeBuilder<SelectLevelSlide>& t) {
    t.Field("panel", &SelectLevelSlide::panel)
        .Field("pageSpacing", &SelectLevelSlide::pageSpacing)
        .Method("Done", &SelectLevelSlide::Done)
        .Method("SetWait", &SelectLevelSlide::SetWait);
  }
};

}  // namespace tov
