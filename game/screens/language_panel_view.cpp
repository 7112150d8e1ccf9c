/*
 * Builds the language panel's object tree: a dim over the whole parent, a frame with title and
 * close button, and a centred grid with one button per language. Clicks are wired as persistent
 * calls that name a component and a method. The builder hands `titleText` and `holder` to the
 * panel but does not call PostInit(), which needs both to fill in the title and the row labels.
 */
#include "game/screens/language_panel_view.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/economy_ui.h"
#include "game/feedback/localization.h"

namespace tov {
namespace {

Button* MakeButton(Image* image, GameObject* target, const char* component, const char* method) {
  image->raycastTarget = true;
  Button* button = image->gameObject()->AddComponent<Button>();
  button->targetGraphic.Reset(image);
  // The names are plain strings that the compiler does not check, so renaming a component or
  // method means changing the callers of MakeButton() too.
  button->onClick.persistentCalls.push_back(
      PersistentCall{Ref<GameObject>(target), component, method});
  return button;
}

// A row: a pale button with the flag at its left and the name beside it.
void AddRow(Transform* rows, const LanguageRow& language, glm::vec2 pos, const LanguageLook& look) {
  const glm::vec2 size = LanguageLayout::kRowSize;
  Image* back = MakeUiImage(rows, std::string(language.code), look.buttonSprite, size, pos);
  back->type = Image::Type::Sliced;
  back->color = look.rowColour;
  auto* option = back->gameObject()->AddComponent<LanguageOption>();
  option->code = std::string(language.code);
  // The row is its own target, so the click reaches the LanguageOption that holds this row's code.
  MakeButton(back, back->gameObject(), "LanguageOption", "Pick");

  const glm::vec2 flag = LanguageLayout::kFlagSize;
  const float inset = 22.0f;
  MakeUiImage(back->transform(), "Flag", look.flagFolder + std::string(language.code), flag,
              {-size.x / 2 + inset + flag.x / 2, 0.0f})
      ->preserveAspect = true;
  // Measured from the row's left edge, while positions count from its centre. In a 500-wide row
  // with a 100-wide flag, labelLeft is 140, the label is 500 - 140 - 22 = 338 wide and its centre
  // lies at 59, so it spans -110 to 228 and ends 22 short of the right edge.
  const float labelLeft = inset + flag.x + 18.0f;
  Text* label = MakeUiText(back->transform(), "Label", {size.x - labelLeft - inset, size.y},
                           {(labelLeft - inset) / 2, 0.0f}, LanguageLayout::kLabelSize,
                           TextAnchor::MiddleLeft);
  label->SetText(std::string(language.name));
  label->wrap = false;
}

}  // namespace

LanguagePanel* BuildLanguagePanel(World& world, Transform* parent, const LanguageLook& look) {
  GameObject* go = world.CreateForBuilding("LanguagePanel", parent);
  go->AddComponent<RectTransform>()->StretchToParent();
  go->SetActive(false);
  go->AddComponent<CanvasGroup>();
  AddPanelAnimator(go);
  auto* panel = go->AddComponent<LanguagePanel>();

  // The dim takes every tap, so nothing under the panel can be pressed.
  RectTransform* dim = MakeUiNode(go->transform(), "Dim", {0, 0});
  dim->StretchToParent();
  dim->gameObject()->AddComponent<Image>()->color = look.dimColour;

  const glm::vec2 frameSize = LanguageLayout::kFrameSize;
  Image* frame = MakeUiImage(go->transform(), "Frame", look.frameSprite, frameSize);
  frame->type = Image::Type::Sliced;
  frame->color = look.frameColour;
  frame->raycastTarget = true;

  // The 300 units taken off the width leave 150 free on each side, which keeps the title away from
  // the close button's corner.
  Text* title = MakeUiText(frame->transform(), "Title", {frameSize.x - 300.0f, 130.0f},
                           {0.0f, frameSize.y / 2 - 100.0f}, PanelLayout::kTitleSize);
  title->color = look.titleColour;
  panel->titleText.Reset(title);

  const float close = LanguageLayout::kCloseSize;
  Image* closeIcon =
      MakeUiImage(frame->transform(), "CloseButton", look.closeSprite, {close, close},
                  {frameSize.x / 2 - close / 2 - 24.0f, frameSize.y / 2 - close / 2 - 24.0f});
  MakeButton(closeIcon, go, "LanguagePanel", "Close");

  // Rows fill the columns left to right, then top to bottom, in list order.
  const auto languages = Localization::Languages();
  const glm::vec2 row = LanguageLayout::kRowSize, gap = LanguageLayout::kRowGap;
  const int columns = LanguageLayout::kColumns;
  // Rounds up so that a partly filled last line still counts: 14 languages in 3 columns give (14 +
  // 2) / 3 = 5 lines.
  const int lines = (static_cast<int>(languages.size()) + columns - 1) / columns;
  const glm::vec2 grid{columns * row.x + (columns - 1) * gap.x,
                       lines * row.y + (lines - 1) * gap.y};
  RectTransform* rows = MakeUiNode(frame->transform(), "Rows", grid, {0.0f, -55.0f});
  for (size_t i = 0; i < languages.size(); ++i) {
    const int column = static_cast<int>(i) % columns, line = static_cast<int>(i) / columns;
    // The first cell's centre is half a cell in from the grid's top left corner; y falls with each
    // line because it points up.
    const glm::vec2 pos{-grid.x / 2 + row.x / 2 + column * (row.x + gap.x),
                        grid.y / 2 - row.y / 2 - line * (row.y + gap.y)};
    AddRow(rows->transform(), languages[i], pos, look);
  }
  // PostInit() matches children to languages by index, so "Rows" must hold nothing but the rows,
  // in list order.
  panel->holder = rows->transform();
  return panel;
}

}  // namespace tov
