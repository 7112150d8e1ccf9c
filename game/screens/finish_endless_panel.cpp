/*
 * Shows a message at the end of the content and, on closing, sets up the home screen before the
 * panel itself goes, so that a screen stands behind it.
 */
#include "game/screens/finish_endless_panel.h"

#include "game/feedback/localization.h"
#include "game/screens/home.h"

namespace tov {

void FinishEndlessPanel::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void FinishEndlessPanel::SetUp(const std::string& message) {
  if (Text* t = messageText.get()) {
    t->font = Localization::DefaultFont();
    t->SetText(message);
  }
  Show();
}

void FinishEndlessPanel::Close() {
  if (Home* home = Home::Instance.get()) {
    home->SetUp();
    home->Active();
  }
  Panel::Close();
}

TOV_REGISTER_COMPONENT(FinishEndlessPanel)

}  // namespace tov
