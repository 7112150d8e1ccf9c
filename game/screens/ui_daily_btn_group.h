#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/reward_data.h"

namespace tov {

// One day of the daily gift panel: the day's caption, the gift's picture and
// amount, and three looks: today's gift (lit, with the glow `anim` behind
// it), a claimed day (ticked and dimmed) and a later day (plain).
class UIDailyBtnGroup : public Component {
 public:
  Ref<Text> dayText;
  Ref<Text> rewardText;
  Ref<Image> dayImg;
  Ref<Image> rewardImg;
  Ref<GameObject> tickComplete;
  Ref<GameObject> anim;
  std::string todaySprite = "button_orange";
  std::string doneSprite = "button_grey";
  std::string tomorrowSprite = "panel";
  glm::vec4 normalColorText{0.176f, 0.106f, 0.306f, 1.0f};
  glm::vec4 claimedColorText{0.176f, 0.106f, 0.306f, 0.45f};
  // The caption's colours on each card face: white on the coloured faces,
  // ink on the cream one.
  glm::vec4 dayColorOnFace{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 dayColorOnPanel{0.176f, 0.106f, 0.306f, 1.0f};

  void Setup(int id, const RewardData& reward);
  // Today's gift with `activeAura`, else a claimed-looking day without its tick.
  void ActiveNoClaim(bool activeAura);
  // A later day.
  void DeactiveNoClaimed();
  // A claimed day.
  void DeactiveClaim();

  // "x" and the amount: "x100".
  static std::string AmountText(int amount);

  static void Reflect(TypeBuilder<UIDailyBtnGroup>& t);

 private:
  void SetFace(const std::string& sprite, const glm::vec4& rewardColour);
};

}  // namespace tov
