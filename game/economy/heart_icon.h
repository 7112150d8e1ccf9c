#pragma once
#include <string>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"
#include "game/economy/lives_refill.h"

namespace tov {

// The lives badge: the count and, below the cap, the countdown to the next
// life. Follows the lives manager's notifications.
class HeartIcon : public Component {
 public:
  static inline const std::string kLivesText = "<size=34>Lives</size>";

  Ref<Text> amountText;
  Ref<Text> timeText;
  Ref<GameObject> timePanel;
  Ref<GameObject> unlimitedIcon;
  Ref<GameObject> moreIcon;
  UiEvent onClick;
  bool isActive = false;
  bool willHideWhenUnlimited = false;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override { isActive = false; }
  // Unsubscribes: the notifications outlive any one badge.
  void OnDestroy() override;

  void OnUpdate(int totalHeart);
  void OnUpdateTime(TimeSpan span);
  void OnClick();
  void SetUp() {}

  // Builds a badge under `parent` with the UI art: a pill (`backSprite`,
  // nine-slice; none when empty) holding the heart with the count on it, a
  // small plus below the cap, the unlimited sign, and the countdown.
  static HeartIcon* Build(Transform* parent, const std::string& heartSprite = "heart",
                          const std::string& moreSprite = "button_green",
                          const std::string& backSprite = "panel");

  static void Reflect(TypeBuilder<HeartIcon>& t);

 private:
  void ApplyUnlimitedLook();
  bool subscribed_ = false;
};

}  // namespace tov
