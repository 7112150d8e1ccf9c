/*
 * Builds the objects of the challenge grid and ties them to a LevelChallengePanel. The tree holds
 * no level data: most texts and the family's pictures start empty, and the panel's SetUp and
 * ShowPage fill them through the references stored here. Clicks are wired by method name, so each
 * name given below must match one registered in the target's Reflect. AddLevelButton makes a grid
 * cell and ButtonLabel the caption of a foot button; the rest is laid out in the build function.
 */
#include "game/screens/level_challenge_panel_view.h"

#include "game/feedback/localization.h"
#include "game/screens/mode_panel_parts.h"

namespace tov {
namespace {

using L = LevelChallengeLayout;
using namespace mode_parts;

const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Cells run left to right, then down. The order matters, since ShowPage gives the button at
// position i the page's first level plus i.
LevelButton* AddLevelButton(World& world, Transform* grid, int index) {
  const int column = index % L::kColumns;
  const int row = index / L::kColumns;
  const float step = L::kCell + L::kGap;
  // Centres the columns on the grid and counts rows down from its top edge. With a step of 170 +
  // 22 = 192, column 0 sits at -1.5 * 192 = -288, column 3 at +288, and row 0 at -96.
  const glm::vec2 at{(column - (L::kColumns - 1) / 2.0f) * step, -(row + 0.5f) * step};
  RectTransform* rect = Place(world, "LevelButton", grid, {0.5f, 1.0f}, glm::vec2(L::kCell), at);
  GameObject* go = rect->gameObject();
  go->name = "LevelButton" + std::to_string(index + 1);
  auto* button = go->AddComponent<LevelButton>();
  Image* face = go->AddComponent<Image>();
  face->type = Image::Type::Sliced;
  // The locked face matches the component's initial isLocked, until SetUp chooses another.
  face->SetSprite(button->lockedSprite);
  Button* click = go->AddComponent<Button>();
  // The face doubles as the button's target graphic, and panelImg below points to the same image,
  // so SetUp repaints what the player taps.
  click->targetGraphic.Reset(face);
  click->onClick.persistentCalls.push_back(
      PersistentCall{Ref<GameObject>(go), button->TypeName(), "Select"});
  button->panelImg.Reset(face);
  // The number is lifted by 16 to leave room for the mark below it.
  button->levelText.Reset(Label(world, "Number", go->transform(), {0.5f, 0.5f}, glm::vec2(L::kCell),
                                {0.0f, 16.0f}, 64.0f, kWhite, ""));
  // The marks sit on the face's lower edge, under the number.
  const glm::vec2 mark{0.0f, 44.0f};
  // The three marks share one spot and all start active; LevelButton::SetUp is what leaves a
  // single one showing.
  button->lockStage.Reset(
      Picture(world, "Lock", go->transform(), {0.5f, 0.0f}, {64.0f, 64.0f}, mark, "lock")
          ->gameObject());
  button->completeStage.Reset(
      Picture(world, "Star", go->transform(), {0.5f, 0.0f}, {56.0f, 56.0f}, mark, "star")
          ->gameObject());
  button->questionStage.Reset(
      Picture(world, "Play", go->transform(), {0.5f, 0.0f}, {56.0f, 56.0f}, mark, "play")
          ->gameObject());
  return button;
}

// The caption starts empty, and the caller must store the returned text in the panel, or nothing
// will ever fill it.
Text* ButtonLabel(World& world, Button* button, glm::vec2 size, float fontSize,
                  const PanelLook& look) {
  return Label(world, "Label", button->transform(), {0.5f, 0.5f}, size,
               {0.0f, PanelLayout::kLabelLift}, fontSize, look.labelColour, "");
}

}  // namespace

LevelChallengePanel* BuildLevelChallengePanel(World& world, Transform* parent,
                                              const PanelLook& look) {
  // FramedPanel sets this to the frame it makes, the parent of everything built below.
  Transform* frame = nullptr;
  auto* panel = FramedPanel<LevelChallengePanel>(world, "LevelChallengePanel", parent, look,
                                                 L::kFrameSize, frame);
  // The family's name on its ribbon, straddling the frame's top edge.
  RectTransform* ribbon = Place(world, "ModeNamePanel", frame, {0.5f, 1.0f}, L::kRibbon, {0, 0});
  Image* plate = ribbon->gameObject()->AddComponent<Image>();
  plate->type = Image::Type::Sliced;
  // The ribbon is only decoration and must not take taps from what lies under it.
  plate->raycastTarget = false;
  panel->modeNamePanel.Reset(plate);
  panel->modeNameText.Reset(Label(world, "ModeName", ribbon->transform(), {0.5f, 0.5f},
                                  L::kRibbon - glm::vec2(40.0f, 20.0f),
                                  {0.0f, PanelLayout::kLabelLift}, 64.0f, kWhite, ""));
  // Centred 170 below the top edge and 150 high, the medal spans 95 to 245 and stays clear of the
  // grid, which begins at 290.
  panel->modePreviewImg.Reset(Picture(world, "ModePreview", frame, {0.5f, 1.0f},
                                      glm::vec2(L::kMedal), {0.0f, -170.0f}, ""));
  CloseCross(world, frame, panel, "OnClickQuitBtn");

  // The open family: the grid.
  RectTransform* grid =
      Place(world, "Levels", frame, {0.5f, 1.0f},
            {L::kFrameSize.x, L::kRows * (L::kCell + L::kGap)}, {0.0f, -L::kGridTop});
  // With the pivot on the top edge, -kGridTop places the grid's top rather than its middle. The
  // grid is 4 * 192 = 768 high and so ends 1058 below the frame's top.
  grid->pivot = {0.5f, 1.0f};
  // Hiding this one object hides all the cells; the arrows belong to the frame and are switched
  // separately.
  panel->unlockObj.Reset(grid->gameObject());
  // The 4 * 4 = 16 cells equal the panel's default levelPerPage. A larger page size alone would
  // leave levels without a button, so the two must change together.
  for (int i = 0; i < L::kColumns * L::kRows; ++i)
    panel->buttons.emplace_back(AddLevelButton(world, grid->transform(), i));

  // The closed family: a lock and what opens it, where the grid would be.
  RectTransform* closed = Place(world, "Locked", frame, {0.5f, 0.5f}, {800.0f, 500.0f}, {0, 40});
  Picture(world, "BigLock", closed->transform(), {0.5f, 1.0f}, {220.0f, 220.0f}, {0.0f, -110.0f},
          "lock");
  panel->lockText.Reset(Label(world, "LockNote", closed->transform(), {0.5f, 0.0f},
                              {780.0f, 200.0f}, {0.0f, 110.0f}, PanelLayout::kMessageSize,
                              look.textColour, ""));
  // Starts hidden so that it does not overlap the grid; SetUp then shows one of the two.
  closed->gameObject()->SetActive(false);
  panel->lockObj.Reset(closed->gameObject());

  // The foot: previous page, back to the main levels, next page.
  const float footY = 40.0f + L::kNormalButton.y / 2.0f;
  // (960 - 170) / 2 - 30 = 365, so an arrow spans 280 to 450 from the middle: 30 short of the
  // frame's edge and 50 clear of the middle button, which reaches 230.
  const float arrowX = (L::kFrameSize.x - L::kArrow.x) / 2.0f - 30.0f;
  Button* prev = TargetButton(world, "PrevButton", frame, {0.5f, 0.0f}, L::kArrow, {-arrowX, footY},
                              look.plainSprite, panel, "Previous");
  panel->previousText.Reset(ButtonLabel(world, prev, L::kArrow, 34.0f, look));
  // The whole arrow object is kept, so ShowPage hides its face, caption and tap area together.
  panel->prevBtn.Reset(prev->gameObject());
  Button* next = TargetButton(world, "NextButton", frame, {0.5f, 0.0f}, L::kArrow, {arrowX, footY},
                              look.plainSprite, panel, "Next");
  panel->nextText.Reset(ButtonLabel(world, next, L::kArrow, 34.0f, look));
  panel->nextBtn.Reset(next->gameObject());
  Button* normal = TargetButton(world, "NormalLevelButton", frame, {0.5f, 0.0f}, L::kNormalButton,
                                {0.0f, footY}, look.confirmSprite, panel, "PlayNormalLevel");
  // The caption box is slightly smaller than the button, 430 by 120, which keeps the text off its
  // border.
  panel->normalLevelText.Reset(
      ButtonLabel(world, normal, L::kNormalButton - glm::vec2(30.0f, 10.0f), 38.0f, look));
  return panel;
}

}  // namespace tov
