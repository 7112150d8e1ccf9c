#include "game/screens/result_panel_views.h"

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

// Full screen, inactive, with its animator and the dim that takes every tap;
// returns the frame where the contents go.
template <class P>
P* MakeResultRoot(World& world, const char* name, Transform* parent, const ResultLook& look,
                  Transform*& frame) {
  GameObject* go = world.CreateForBuilding(name, parent);
  go->AddComponent<RectTransform>()->StretchToParent();
  go->SetActive(false);
  go->AddComponent<CanvasGroup>();
  Animator* animator = AddPanelAnimator(go);
  P* panel = go->AddComponent<P>();
  if constexpr (requires { panel->anim; }) panel->anim.Reset(animator);

  RectTransform* dim = MakeUiNode(go->transform(), "Dim", {0, 0});
  dim->StretchToParent();
  dim->gameObject()->AddComponent<Image>()->color = look.dimColour;
  Image* box = MakeUiImage(go->transform(), "Frame", look.frameSprite, ResultLayout::kFrameSize);
  box->SetSprite(look.frameSprite);
  box->color = look.frameColour;
  frame = box->transform();
  return panel;
}

Text* AddTitle(Transform* frame, const std::string& text, const ResultLook& look) {
  Text* title = MakeUiText(frame, "Title", {ResultLayout::kFrameSize.x - 80.0f, 120.0f},
                           {0.0f, ResultLayout::kFrameSize.y / 2 - 100.0f}, 84.0f);
  title->color = look.titleColour;
  title->SetText(text);
  return title;
}

// A tinted button whose click calls the panel's registered operation; the
// label is its first child.
Button* AddButton(Transform* parent, const char* name, glm::vec2 size, glm::vec2 pos,
                  const glm::vec4& colour, const std::string& label, Panel* panel,
                  const char* method, const ResultLook& look) {
  Image* image = MakeUiImage(parent, name, look.buttonSprite, size, pos);
  image->SetSprite(look.buttonSprite);
  image->color = colour;
  image->raycastTarget = true;
  Button* button = image->gameObject()->AddComponent<Button>();
  button->targetGraphic.Reset(image);
  button->onClick.persistentCalls.push_back(
      PersistentCall{Ref<GameObject>(panel->gameObject()), panel->TypeName(), method});
  Text* text = MakeUiText(image->transform(), "Label", size, {0, 0}, PanelLayout::kLabelSize);
  text->color = look.labelColour;
  text->SetText(label);
  return button;
}

// A coin icon with an amount beside it, centred as a pair at `pos`.
Text* AddCoinAmount(Transform* parent, const char* name, glm::vec2 pos, float size,
                    const glm::vec4& colour, const ResultLook& look) {
  RectTransform* row = MakeUiNode(parent, name, {size * 4.0f, size}, pos);
  Image* icon = MakeUiImage(row->transform(), "CoinIcon", look.coinSprite, {size, size},
                            {-size * 1.1f, 0.0f});
  icon->SetSprite(look.coinSprite);
  Text* amount = MakeUiText(row->transform(), "Amount", {size * 2.6f, size}, {size * 1.0f, 0.0f},
                            size * 0.9f, TextAnchor::MiddleLeft);
  amount->color = colour;
  return amount;
}

// The rank board under a slot of the frame, its texts in the frame's ink so
// they read on the pale rows.
LeaderBoard* AddBoard(Transform* frame, float y, const ResultLook& look) {
  RectTransform* slot = MakeUiNode(frame, "Board", {760.0f, 440.0f}, {0.0f, y});
  LeaderBoard* board = LeaderBoard::Build(slot->transform());
  for (const Ref<LeaderBoardElement>& row : board->listElements)
    if (LeaderBoardElement* e = row.get())
      for (Text* t : {e->playerNameTmp.get(), e->armyScoreTmp.get(), e->sttTmp.get()})
        if (t) t->color = look.textColour;
  return board;
}

std::string Key(const char* key, const char* fallback) {
  return Localization::Get(key, fallback);
}

}  // namespace

ResultPanel* BuildResultPanel(World& world, Transform* parent, const ResultLook& look) {
  Transform* frame = nullptr;
  auto* panel = MakeResultRoot<ResultPanel>(world, "ResultPanel", parent, look, frame);
  const float top = ResultLayout::kFrameSize.y / 2, bottom = -top;
  AddTitle(frame, Key("/Result/YouWinText", "YOU WIN"), look);
  panel->coinText.Reset(AddCoinAmount(frame, "Coins", {0.0f, top - 250.0f}, ResultLayout::kCoinSize,
                                      look.coinTextColour, look));

  panel->leaderBoard.Reset(AddBoard(frame, top - 560.0f, look));

  Button* twice =
      AddButton(frame, "DoubleButton", ResultLayout::kWideButton, {0.0f, bottom + 470.0f},
                look.adOfferColour, Key("/Result/X2CoinText", "X2"), panel, "MultiplyCoin", look);
  Text* twiceLabel = twice->transform()->Find("Label")->gameObject()->GetComponent<Text>();
  twiceLabel->alignment = TextAnchor::MiddleLeft;
  twiceLabel->gameObject()->GetComponent<RectTransform>()->anchoredPosition = {40.0f, 0.0f};
  panel->multiCoinText.Reset(
      AddCoinAmount(twice->transform(), "Doubled", {70.0f, 0.0f}, 80.0f, look.labelColour, look));
  panel->getMoreHintBtn.Reset(twice);

  AddButton(frame, "HintButton", {ResultLayout::kWideButton.x, 120.0f}, {0.0f, bottom + 310.0f},
            look.adOfferColour, Key("/Result/HintPlus", "+1 HINT"), panel, "WatchAds", look);

  const float row = bottom + 130.0f;
  AddButton(frame, "HomeButton", ResultLayout::kSmallButton, {-290.0f, row}, look.plainColour,
            Key("/Pause/Home", "HOME"), panel, "ToHome", look);
  panel->replayBtn.Reset(AddButton(frame, "ReplayButton", ResultLayout::kSmallButton, {0.0f, row},
                                   look.plainColour, Key("/Result/ReplayText", "REPLAY"), panel,
                                   "Retry", look)
                             ->gameObject());
  panel->nextSmallBtn.Reset(AddButton(frame, "NextButton", ResultLayout::kSmallButton,
                                      {290.0f, row}, look.confirmColour,
                                      Key("/Common/NextText", "NEXT"), panel, "Next", look)
                                ->gameObject());
  Button* family = AddButton(frame, "NormalModeButton", ResultLayout::kSmallButton, {0.0f, row},
                             look.plainColour, "", panel, "PlayNormalMode", look);
  panel->normalModeText.Reset(
      family->transform()->Find("Label")->gameObject()->GetComponent<Text>());
  panel->normalModeBtn.Reset(family->gameObject());
  family->gameObject()->SetActive(false);
  return panel;
}

}  // namespace tov
