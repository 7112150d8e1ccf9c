/*
 * Builds the level select's object tree in code and wires its parts together.
 * BuildSelectLevelPanel makes the hidden root with its panel component first, because the buttons,
 * the swipe area and the slide under it all need that panel to point to. As pages, dots and texts
 * are made, Refs to them are stored in the panel, which can then work on them without searching
 * the tree. Clicks are bound to methods by name, so renaming a handler means changing its string
 * here too. The page strip moves through an Animator whose state machine is written as JSON and
 * shared by all panels built.
 */
#include "game/screens/select_level_view.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/economy_ui_fit.h"
#include "game/levelflow/level_manager.h"

namespace tov {
namespace {

using L = SelectLevelLayout;

// Positions in the frame count from its centre with y upwards: for a height of 1400, kTop is 700
// and kBottom is -700, which puts kArrowsY at -612.
constexpr float kTop = L::kFrameSize.y / 2;
constexpr float kBottom = -L::kFrameSize.y / 2;
constexpr float kGridY = -30.0f;  // the page's middle in the frame
constexpr float kStarsBelow = 128.0f;
constexpr float kArrowsY = kBottom + 88.0f;
constexpr float kArrowSize = 120.0f;
constexpr float kDotRowWidth = 640.0f;

// Without wrapping the text stays on one line, and with raycastTarget off a tap on it goes to the
// button beneath.
Text* Label(Transform* parent, const char* name, glm::vec2 size, glm::vec2 at, float fontSize,
            const glm::vec4& colour) {
  Text* text = MakeUiText(parent, name, size, at, fontSize);
  text->color = colour;
  text->wrap = false;
  text->raycastTarget = false;
  return text;
}

// One level button: an invisible tap area with the three looks on it.
LevelBtn* AddLevelButton(Transform* page, int index, const SelectLevelArt& art) {
  // Twelve indexes fill three columns and four rows, left to right and top down. Index 0 lands at
  // (-290, 438); index 7 is column 1, row 2, at (0, -106). The added 30 puts the grid that far
  // above the page's middle.
  const int column = index % 3, row = index / 3;
  const glm::vec2 at{(static_cast<float>(column) - 1.0f) * L::kCell.x,
                     (1.5f - static_cast<float>(row)) * L::kCell.y + 30.0f};
  Image* area =
      MakeUiImage(page, "Level" + std::to_string(index + 1), "", glm::vec2(L::kButtonSize), at);
  // Zero alpha hides the area while it still takes taps. The looks placed on it turn their own
  // raycastTarget off, so one button answers whichever look is showing.
  area->color = glm::vec4(0.0f);
  area->raycastTarget = true;
  Button* button = area->gameObject()->AddComponent<Button>();
  button->targetGraphic.Reset(area);
  area->gameObject()->AddComponent<CanvasGroup>();  // faded by the carousel at the frame's sides
  auto* level = area->gameObject()->AddComponent<LevelBtn>();
  BindClick(button, level, "OnClick");
  Transform* t = area->transform();

  Image* done = MakeUiSliced(t, "Done", art.doneSprite, glm::vec2(L::kButtonSize));
  done->raycastTarget = false;
  level->levelDoneTmp.Reset(Label(done->transform(), "Number", glm::vec2(L::kButtonSize),
                                  {0.0f, 10.0f}, 92.0f, art.labelColour));
  const float starsY = -kStarsBelow;
  // The offset centres the row on star 1: the first three stars stand at x -62, 0 and 62, the
  // middle one 8 units lower, at y -136 instead of -128.
  for (int i = 0; i < LevelBtn::kMaxStars; ++i) {
    const glm::vec2 starAt{(static_cast<float>(i) - 1.0f) * (L::kStarSize + 4.0f),
                           starsY + (i == 1 ? -8.0f : 0.0f)};
    // Slot and star share one position, but just the star goes into starObjs, so hiding a star
    // that was not won leaves its faint slot in view.
    Image* slot = MakeUiIcon(done->transform(), "Slot" + std::to_string(i + 1), art.starIcon,
                             glm::vec2(L::kStarSize), starAt);
    slot->color = art.emptyStarColour;
    slot->raycastTarget = false;
    Image* star = MakeUiIcon(done->transform(), "Star" + std::to_string(i + 1), art.starIcon,
                             glm::vec2(L::kStarSize), starAt);
    star->raycastTarget = false;
    level->starObjs[static_cast<size_t>(i)].Reset(star->gameObject());
  }
  level->doneObj.Reset(done->gameObject());

  Image* current = MakeUiSliced(t, "Current", art.currentSprite, glm::vec2(L::kCurrentSize));
  current->raycastTarget = false;
  level->levelCurrentTmp.Reset(Label(current->transform(), "Number", glm::vec2(L::kCurrentSize),
                                     {0.0f, 22.0f}, 100.0f, art.labelColour));
  MakeUiIcon(current->transform(), "Play", art.playGlyph, glm::vec2(58.0f), {0.0f, -62.0f})
      ->raycastTarget = false;
  level->currentObj.Reset(current->gameObject());

  Image* lock = MakeUiSliced(t, "Lock", art.lockSprite, glm::vec2(L::kButtonSize));
  lock->raycastTarget = false;
  MakeUiIcon(lock->transform(), "Icon", art.lockIcon, glm::vec2(118.0f), {0.0f, 10.0f})
      ->raycastTarget = false;
  level->lockObj.Reset(lock->gameObject());
  // The three looks lie on the same spot, so two are switched off here and a fresh button shows
  // the done look until its state is set.
  current->gameObject()->SetActive(false);
  lock->gameObject()->SetActive(false);
  return level;
}

// Page 0 stands at x -870, page 1 at 0 and page 2 at 870. The spacing equals the page width of
// three cells, so neighbouring pages touch without overlapping. listBtns keeps the buttons in
// index order, which is also their reading order.
PageController* AddPage(Transform* strip, int index, const SelectLevelArt& art) {
  const glm::vec2 at{(static_cast<float>(index) - 1.0f) * L::kPageSpacing, 0.0f};
  RectTransform* root =
      MakeUiNode(strip, "Page" + std::to_string(index), {3 * L::kCell.x, 4 * L::kCell.y}, at);
  auto* page = root->gameObject()->AddComponent<PageController>();
  for (int i = 0; i < PageController::kLevelsPerPage; ++i)
    page->listBtns.emplace_back(AddLevelButton(root->transform(), i, art));
  return page;
}

// The art has no arrow, so the arrows are chevrons of the font on a round
// blue button.
Button* AddArrow(Transform* frame, const char* name, float x, bool pointsLeft,
                 SelectLevelPanel* panel, const char* method, const SelectLevelArt& art) {
  Button* arrow = MakeUiButton(frame, name, art.arrowSprite, glm::vec2(kArrowSize), {x, kArrowsY},
                               "", pointsLeft ? "\u2039" : "\u203A", 120.0f);
  // The chevron's box is resized to the whole button, then moved 24 up and 3 towards the side it
  // points to. If there is no child named "Label", the button keeps the text as MakeUiButton laid
  // it out.
  if (auto* label = arrow->transform()->Find("Label")) {
    auto* rect = label->gameObject()->GetComponent<RectTransform>();
    rect->sizeDelta = glm::vec2(kArrowSize);
    rect->anchoredPosition = {pointsLeft ? -3.0f : 3.0f, 24.0f};
  }
  BindClick(arrow, panel, method);
  return arrow;
}

}  // namespace

// The controller is made on the first call and kept in a static, so later calls share it. A
// failure is kept as well: the error is logged once and further calls return the same null
// pointer.
AnimatorControllerPtr SelectLevelCarouselController() {
  static const AnimatorControllerPtr shared = [] {
    const float s = SelectLevelSlide::kSlideSeconds;
    // Both events sit at time s, which is also the length of the slide states, so they belong to
    // the very end of a slide. Changing one without the other would move them off the end.
    const nlohmann::json slideEvents = {{{"time", s}, {"function", "Done"}},
                                        {{"time", s}, {"function", "SetWait"}}};
    // In this brace syntax a list turns into a JSON object when all its elements are pairs that
    // start with a string; the extra braces round a single condition keep it an array of one
    // object. A slide can be left only for Idle, and only once its own bool is false, so a bool
    // that stays set holds the strip in that slide.
    const nlohmann::json data = {
        {"parameters",
         {{{"name", "ToLeft"}, {"type", "bool"}}, {{"name", "ToRight"}, {"type", "bool"}}}},
        {"defaultState", "Idle"},
        {"states",
         {{{"name", "Idle"}, {"length", 1.0}, {"loop", true}},
          {{"name", "ToLeft"}, {"length", s}, {"events", slideEvents}},
          {{"name", "ToRight"}, {"length", s}, {"events", slideEvents}}}},
        {"transitions",
         {{{"from", "Idle"},
           {"to", "ToLeft"},
           {"conditions", {{{"parameter", "ToLeft"}, {"mode", "if"}}}}},
          {{"from", "Idle"},
           {"to", "ToRight"},
           {"conditions", {{{"parameter", "ToRight"}, {"mode", "if"}}}}},
          {{"from", "ToLeft"},
           {"to", "Idle"},
           {"conditions", {{{"parameter", "ToLeft"}, {"mode", "ifNot"}}}}},
          {{"from", "ToRight"},
           {"to", "Idle"},
           {"conditions", {{{"parameter", "ToRight"}, {"mode", "ifNot"}}}}}}}};
    std::string error;
    std::optional<AnimatorController> controller = AnimatorController::FromJson(data, &error);
    // Parsing and making the controller can each fail, and both report through the same error
    // string, so the one check below covers both.
    AnimatorControllerPtr ptr =
        controller ? MakeAnimatorController(std::move(*controller), &error) : nullptr;
    if (!ptr) Log::Error("level select carousel: " + error);
    return ptr;
  }();
  return shared;
}

SelectLevelPanel* BuildSelectLevelPanel(World& world, Transform* parent,
                                        const SelectLevelArt& art) {
  GameObject* go = world.CreateForBuilding("SelectLevelPanel", parent);
  go->AddComponent<RectTransform>()->StretchToParent();
  // The root is switched off before the panel component and the children are added, so the whole
  // tree is put together while hidden.
  go->SetActive(false);
  go->AddComponent<CanvasGroup>();
  auto* panel = go->AddComponent<SelectLevelPanel>();

  // The dim takes every tap, so nothing under the screen can be pressed.
  RectTransform* dim = MakeUiNode(go->transform(), "Dim", {0, 0});
  dim->StretchToParent();
  dim->gameObject()->AddComponent<Image>()->color = art.dimColour;

  Image* frame =
      MakeUiSliced(go->transform(), "Frame", art.frameSprite, L::kFrameSize, {0.0f, L::kFrameY});
  // Room above for the ribbon and below for the play button when shrinking.
  frame->gameObject()->AddComponent<UiFitInside>()->margin = {30.0f, 260.0f};
  Transform* f = frame->transform();

  // The ribbon's centre is at y 694 and the title's at 702, so both straddle the frame's upper
  // edge at 700, while the caption at 570 lies inside the frame.
  MakeUiSliced(f, "Ribbon", art.ribbonSprite, {660.0f, 150.0f}, {0.0f, kTop - 6.0f});
  panel->titleTmp.Reset(
      Label(f, "Title", {600.0f, 120.0f}, {0.0f, kTop + 2.0f}, 74.0f, art.labelColour));
  panel->chapterTmp.Reset(
      Label(f, "Caption", {600.0f, 70.0f}, {0.0f, kTop - 130.0f}, 52.0f, art.inkColour));

  // Centred at (464, 664) and 130 wide, the button reaches to x 529, which is 29 past the frame's
  // right edge.
  Image* close = MakeUiImage(f, "CloseButton", art.closeIcon, {130.0f, 130.0f},
                             {L::kFrameSize.x / 2 - 36.0f, kTop - 36.0f});
  close->raycastTarget = true;
  Button* closeButton = close->gameObject()->AddComponent<Button>();
  closeButton->targetGraphic.Reset(close);
  BindClick(closeButton, panel, "OnClickHome");

  // The swipe area has the same size and place as the page strip but is a separate node, so it is
  // not a child of the strip that the carousel animates. Panel and swipe controller hold Refs to
  // each other.
  RectTransform* area =
      MakeUiNode(f, "SwipeArea", {L::kFrameSize.x, 4 * L::kCell.y}, {0.0f, kGridY});
  auto* swipe = area->gameObject()->AddComponent<SwiftController>();
  swipe->panel.Reset(panel);
  panel->sController.Reset(swipe);
  RectTransform* strip = MakeUiNode(f, "Pages", {L::kFrameSize.x, 4 * L::kCell.y}, {0.0f, kGridY});
  for (int i = 0; i < SelectLevelPanel::kPages; ++i)
    panel->listPages[static_cast<size_t>(i)].Reset(AddPage(strip->transform(), i, art));
  auto* carousel = strip->gameObject()->AddComponent<Animator>();
  carousel->SetController(SelectLevelCarouselController());
  // On unscaled time the slides keep their speed even when the game's time scale is lowered or
  // zero.
  carousel->updateMode = AnimatorUpdateMode::UnscaledTime;
  // The slide component sits on the same object as the Animator. It and the panel get a Ref to
  // that one Animator, so both deal with the same bools and states.
  auto* slide = strip->gameObject()->AddComponent<SelectLevelSlide>();
  slide->panel.Reset(panel);
  slide->anim.Reset(carousel);
  slide->pageSpacing = L::kPageSpacing;
  panel->anim.Reset(carousel);

  AddArrow(f, "PreviousButton", -L::kFrameSize.x / 2 + 110.0f, true, panel, "OnClickPrevious", art);
  AddArrow(f, "NextButton", L::kFrameSize.x / 2 - 110.0f, false, panel, "OnClickNext", art);
  RectTransform* dots = MakeUiNode(f, "Dots", {kDotRowWidth, 40.0f}, {0.0f, kArrowsY + 6.0f});
  // The number of dots is fixed at build time from the first entry of kTotalLevels, one per
  // chapter. Their sprite comes from the panel and not from the art passed in, and pageDots keeps
  // them in chapter order.
  const int pages = SelectLevelPanel::TotalChapters(LevelManager::kTotalLevels[0]);
  for (int i = 0; i < pages; ++i) {
    Image* dot = MakeUiSliced(dots->transform(), "Dot" + std::to_string(i + 1), panel->dotSprite,
                              glm::vec2(18.0f));
    dot->raycastTarget = false;
    panel->pageDots.emplace_back(dot);
  }

  // The centre lies at y -805 and the button is 170 high, so its top edge at -720 leaves a gap of
  // 20 under the frame.
  Button* play = MakeUiButton(f, "PlayButton", art.playSprite, L::kPlaySize,
                              {0.0f, kBottom - 105.0f}, art.playGlyph, " ", 64.0f);
  BindClick(play, panel, "OnClickPlayBtn");
  if (Transform* label = play->transform()->Find("Label"))
    panel->levelPlayTmp.Reset(label->gameObject()->GetComponent<Text>());
  return panel;
}

}  // namespace tov
