/*
 * Fills and opens the message box and holds back taps on the run meanwhile: SetUp clears canTap
 * and Deactive sets it again, so a box closed in another way would leave the run untappable.
 */
#include "game/screens/message_panel.h"

#include "game/feedback/localization.h"
#include "game/feedback/sound_manager.h"
#include "game/levelflow/game_controller.h"

namespace tov {

void MessagePanel::OnDestroy() {
  // A newer box may have taken over Instance.
  if (Instance.get() == this) Instance.Reset();
}

void MessagePanel::SetUp(const std::string& message, const std::string& title, bool back) {
  if (Text* t = messageText.get()) {
    t->font = Localization::DefaultFont();
    t->SetText(message);
  }
  if (Text* t = titleText.get()) t->SetText(title);
  overrideBack = back;
  Show();
  if (GameController* game = GameController::Instance.get()) game->canTap = false;
}

void MessagePanel::Deactive() {
  gameObject()->SetActive(false);
  if (GameController* game = GameController::Instance.get()) game->canTap = true;
  PlayClickSound();
}

TOV_REGISTER_COMPONENT(MessagePanel)

}  // namespace tov
