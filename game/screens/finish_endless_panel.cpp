#include "game/screens/finish_endless_panel.h"

namespace tov {

void FinishEndlessPanel::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void FinishEndlessPanel::SetUp(const std::string& message) {
  if (Text* t = messageText.get()) t->SetText(message);
  Show();
}

TOV_REGISTER_COMPONENT(FinishEndlessPanel)

}  // namespace tov
