/*
 * Fills one day card and switches it between its looks. Setup writes the texts and the picture;
 * the three state methods then set the glow and tick objects and hand a face sprite and an amount
 * colour to SetFace, which derives the caption's and picture's colours from those two. References
 * are tested before use, so a card lacking one part still updates the rest.
 */
#include "game/screens/ui_daily_btn_group.h"

#include "game/feedback/localization.h"

namespace tov {

std::string UIDailyBtnGroup::AmountText(int amount) {
  std::string text = std::to_string(amount);
  text.insert(text.begin(), 'x');  // (a "x" + string here trips g++ 12's -Wrestrict)
  return text;
}

void UIDailyBtnGroup::Setup(int id, const RewardData& reward) {
  if (Text* day = dayText.get()) {
    day->font = Localization::DefaultFont();
    // Ids count from zero and captions from one: id 0 reads "Day 1" with the fallback word.
    day->SetText(Localization::Get("/Daily/Day", "Day") + " " + std::to_string(id + 1));
  }
  if (Text* amount = rewardText.get()) {
    amount->font = Localization::DefaultFont();
    amount->SetText(AmountText(reward.amount));
  }
  // The picture keeps its proportions inside the slot the view gave it.
  if (Image* picture = rewardImg.get()) picture->SetSprite(reward.icon);
}

void UIDailyBtnGroup::SetFace(const std::string& sprite, const glm::vec4& rewardColour) {
  if (Image* face = dayImg.get()) face->SetSprite(sprite);
  if (Text* amount = rewardText.get()) amount->color = rewardColour;
  // The caption's colour is chosen by sprite name, so a face given the same name as tomorrowSprite
  // also gets the panel colour.
  if (Text* day = dayText.get())
    day->color = sprite == tomorrowSprite ? dayColorOnPanel : dayColorOnFace;
  // An amount colour with alpha below 1 marks a dimmed look: the default 0.45 of claimedColorText
  // draws the picture at 0.55.
  if (Image* picture = rewardImg.get())
    picture->color = glm::vec4(1.0f, 1.0f, 1.0f, rewardColour.a < 1.0f ? 0.55f : 1.0f);
}

void UIDailyBtnGroup::ActiveNoClaim(bool activeAura) {
  if (activeAura) {
    if (GameObject* glow = anim.get()) glow->SetActive(true);
    SetFace(todaySprite, normalColorText);
    return;
  }
  if (GameObject* glow = anim.get()) glow->SetActive(false);
  if (GameObject* tick = tickComplete.get()) tick->SetActive(false);
  SetFace(doneSprite, claimedColorText);
}

void UIDailyBtnGroup::DeactiveNoClaimed() {
  if (GameObject* glow = anim.get()) glow->SetActive(false);
  if (GameObject* tick = tickComplete.get()) tick->SetActive(false);
  SetFace(tomorrowSprite, normalColorText);
}

// Shares its face and colours with ActiveNoClaim(false); the tick alone tells the two apart.
void UIDailyBtnGroup::DeactiveClaim() {
  if (GameObject* glow = anim.get()) glow->SetActive(false);
  if (GameObject* tick = tickComplete.get()) tick->SetActive(true);
  SetFace(doneSprite, claimedColorText);
}

void UIDailyBtnGroup::Reflect(TypeBuilder<UIDailyBtnGroup>& t) {
  t.Field("dayText", &UIDailyBtnGroup::dayText)
      .Field("rewardText", &UIDailyBtnGroup::rewardText)
      .Field("dayImg", &UIDailyBtnGroup::dayImg)
      .Field("rewardImg", &UIDailyBtnGroup::rewardImg)
      .Field("tickComplete", &UIDailyBtnGroup::tickComplete)
      .Field("anim", &UIDailyBtnGroup::anim)
      .Field("todaySprite", &UIDailyBtnGroup::todaySprite)
      .Field("doneSprite", &UIDailyBtnGroup::doneSprite)
      .Field("tomorrowSprite", &UIDailyBtnGroup::tomorrowSprite)
      .Field("normalColorText", &UIDailyBtnGroup::normalColorText)
      .Field("claimedColorText", &UIDailyBtnGroup::claimedColorText);
}

TOV_REGISTER_COMPONENT(UIDailyBtnGroup)

}  // namespace tov
