#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/transform_ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/screens/panel.h"
#include "game/screens/setting_panel_links.h"

namespace tov {

// The rate prompt: one to five stars; submitting sets the stored "Rate"
// flag, so the prompt is never offered again, and five stars also open the
// game's page in the store (the store page of content/settings/links.json;
// a build without one opens nothing). With one to four stars the panel
// hosts a second run of the level play controller's rate routine while it
// closes; the thank-you message comes from the first.
class RatePanel : public Panel {
 public:
  static inline Ref<RatePanel> Instance;

  std::vector<Ref<Image>> starImgs;
  std::string starActiveSprite = "star";
  std::string starDeactiveSprite = "star_empty";
  std::string starDeactivesSprite2 = "star_empty_gold";
  Ref<Button> rateBtn;
  Ref<Image> submitBtn;
  std::string canRateImg = "button_green";
  std::string notRateImg = "button_grey";
  Ref<Text> tmpRate;
  glm::vec4 colorActive{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 colorDeactive{1.0f, 1.0f, 1.0f, 0.55f};
  Ref<GameObject> hand;
  TransformRef endHand;
  int currentStar = 0;
  // Where the store page comes from.
  SettingLinks links;

  void PostInit() override;
  void OnDestroy() override;
  void Deactive() override;

  void SetUp();
  void SetStar(int index);
  void RateNow();
  void Later();

  // The star buttons' handlers, one per star.
  void SetStar0() { SetStar(0); }
  void SetStar1() { SetStar(1); }
  void SetStar2() { SetStar(2); }
  void SetStar3() { SetStar(3); }
  void SetStar4() { SetStar(4); }

  static void Reflect(TypeBuilder<RatePanel>& t);

 private:
  void SubmitLook(const std::string& sprite, const glm::vec4& colour);

  glm::vec3 handStart_{0.0f};
  bool handPlaced_ = false;
};

}  // namespace tov
