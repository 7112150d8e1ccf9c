#include "game/screens/result_panel_fail_view.h"

#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/economy_ui.h"
#include "game/economy/heart_icon.h"
#include "game/economy/leader_board.h"
#include "game/feedback/localization.h"
#include "game/screens/heart_panel_widgets.h"
#include "game/screens/panel_views.h"

namespace tov {
namespace {

using L = FailScreenLayout;

constexpr float kTop = L::kFrameSize.y / 2;
constexpr float kBottom = -kTop;

std::string Key(const char* key, const char* fallback) {
  return Localization::Get(key, fallback);
}

// The lives the player has, with the countdown to the next one: retry
// needs a life, so the screen shows what is left.
void AddLivesBadge(Transform* frame, float y, const FailScreenArt& art) {
  Image* pill = MakeSlicedImage(frame, "Lives", art.rowSprite, {400.0f, 130.0f}, {0.0f, y});
  auto* icon = pill->gameObject()->AddComponent<HeartIcon>();
  MakeUiImage(pill->transform(), "Heart", art.heartSprite, {108.0f, 108.0f}, {-124.0f, 2.0f});
  Text* amount = MakeUiText(pill->transform(), "Amount", {108.0f, 108.0f}, {-124.0f, 8.0f}, 52.0f);
  amount->color = art.labelColour;
  Text* time = MakeUiText(pill->transform(), "Time", {220.0f, 110.0f}, {60.0f, 0.0f}, 56.0f);
  time->color = art.inkColour;
  time->SetText(HeartIcon::kLivesText);
  icon->amountText.Reset(amount);
  icon->timeText.Reset(time);
}

// The rank board with rounded rows in the art's frame, the player's row gold.
LeaderBoard* AddBoard(Transform* frame, float y, const FailScreenArt& art) {
  RectTransform* slot = MakeUiNode(frame, "Board", {760.0f, 440.0f}, {0.0f, y});
  LeaderBoard* board = LeaderBoard::Build(slot->transform());
  for (size_t i = 0; i < board->listElements.size(); ++i) {
    LeaderBoardElement* e = board->listElements[i].get();
    if (!e) continue;
    if (Transform* back = e->transform()->Find("Back")) {
      Image* row = back->gameObject()->GetComponent<Image>();
      row->SetSprite(art.rowSprite);
      row->type = Image::Type::Sliced;
      row->color = i == 0 ? art.playerRowColour : glm::vec4(1.0f);
    }
    for (Text* t : {e->playerNameTmp.get(), e->armyScoreTmp.get(), e->sttTmp.get()})
      if (t) t->color = art.inkColour;
  }
  return board;
}

}  // namespace

ResultPanelFail* BuildResultPanelFail(World& world, Transform* parent, const FailScreenArt& art) {
  GameObject* go = world.CreateForBuilding("ResultPanelFail", parent);
  go->AddComponent<RectTransform>()->StretchToParent();
  go->SetActive(false);
  go->AddComponent<CanvasGroup>();
  AddPanelAnimator(go);
  auto* panel = go->AddComponent<ResultPanelFail>();

  // The dim takes every tap, so nothing under the screen can be pressed.
  RectTransform* dim = MakeUiNode(go->transform(), "Dim", {0, 0});
  dim->StretchToParent();
  dim->gameObject()->AddComponent<Image>()->color = art.dimColour;

  Image* frameImage =
      MakeSlicedImage(go->transform(), "Frame", art.frameSprite, L::kFrameSize, {0, 0});
  frameImage->gameObject()->AddComponent<FitInParent>();
  Transform* frame = frameImage->transform();

  Text* title =
      MakeUiText(frame, "Title", {L::kFrameSize.x - 120.0f, 120.0f}, {0.0f, kTop - 110.0f}, 92.0f);
  title->color = art.inkColour;
  panel->levelText.Reset(title);
  Text* failed =
      MakeUiText(frame, "Failed", {L::kFrameSize.x - 120.0f, 90.0f}, {0.0f, kTop - 210.0f}, 64.0f);
  failed->color = art.failColour;
  failed->SetText(Key("/Result/LevelFailedText", "Level failed"));

  AddLivesBadge(frame, kTop - 340.0f, art);
  panel->leaderBoard.Reset(AddBoard(frame, kTop - 670.0f, art));

  const float offersY = kBottom + 540.0f;
  MakeArtButton(frame, "ExtraLifeButton",
                {art.lifeButtonSprite,
                 L::kOfferButton,
                 {0.0f, offersY},
                 Key("/Common/GetLifeText", "+1 life"),
                 art.heartSprite,
                 art.videoMark},
                panel, "WatchAd");
  MakeArtButton(frame, "SkipButton",
                {art.skipButtonSprite,
                 L::kOfferButton,
                 {0.0f, offersY - 200.0f},
                 Key("/Common/SkipLevelText", "Skip level"),
                 art.skipGlyph,
                 art.videoMark},
                panel, "FreeGift");

  const float rowY = kBottom + 150.0f;
  const float left = -L::kFrameSize.x / 2 + 70.0f;
  MakeArtButton(frame, "HomeButton",
                {art.homeButtonSprite,
                 L::kHomeButton,
                 {left + L::kHomeButton.x / 2, rowY},
                 "",
                 art.homeGlyph,
                 ""},
                panel, "Home");
  const float retryX = left + L::kHomeButton.x + 40.0f + L::kRetryButton.x / 2;
  panel->retryBtnObj.Reset(MakeArtButton(frame, "RetryButton",
                                         {art.retryButtonSprite,
                                          L::kRetryButton,
                                          {retryX, rowY},
                                          Key("/Result/RetryText", "Retry"),
                                          art.retryGlyph,
                                          ""},
                                         panel, "Retry")
                               ->gameObject());
  return panel;
}

}  // namespace tov
