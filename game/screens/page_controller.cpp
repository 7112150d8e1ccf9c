/*
 * Fills a page of level buttons with consecutive levels and plays their pop-in.
 */
#include "game/screens/page_controller.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace tov {

void PageController::SetUp(int chapter, GameMode mode) {
  chap = chapter;
  // Chapter 2 starts at 12 × 2 − 11 = 13, so button 0 shows level 13 and button 11 level 24. An
  // empty entry is skipped but keeps its number.
  for (size_t i = 0; i < listBtns.size(); ++i)
    if (LevelBtn* button = listBtns[i].get())
      button->SetUp(FirstLevel(chapter) + static_cast<int>(i), mode);
}

void PageController::Show() {
  for (const Ref<LevelBtn>& ref : listBtns) {
    LevelBtn* button = ref.get();
    if (!button) continue;
    Transform* t = button->transform();
    // Stops a pop still running from an earlier showing before the scale restarts at zero.
    Tweens::Cancel(t);
    t->SetLocalScale(glm::vec3(0.0f));
    Tweens::Scale(t, glm::vec3(1.0f), kPopSeconds).SetEase(Ease::OutBack).SetUnscaled();
  }
}

TOV_REGISTER_COMPONENT(PageController)

}  // namespace tov
