#include "game/screens/hint_panel.h"

#include "engine/core/world.h"
#include "game/feedback/sound_manager.h"
#include "game/levelflow/game_controller.h"

namespace tov {
namespace {

void FreezeRun() {
  if (GameController* game = GameController::Instance.get()) game->canTap = false;
  Time::SetTimeScale(0.0f);
}

}  // namespace

void HintPanel::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void HintPanel::SetUp(const std::string& message, bool back) {
  if (Text* t = messageText.get()) t->gameObject()->SetActive(true);
  if (Image* i = hintImg.get()) i->gameObject()->SetActive(false);
  FreezeRun();
  if (Text* t = messageText.get()) t->SetText(message);
  overrideBack = back;
  Show();
}

void HintPanel::SetUp(const HintPicture& hintSprite, bool back) {
  if (Text* t = messageText.get()) t->gameObject()->SetActive(false);
  if (Image* i = hintImg.get()) {
    i->gameObject()->SetActive(true);
    i->SetSprite(hintSprite.sprite);
    i->SetNativeSize();
  }
  FreezeRun();
  overrideBack = back;
  Show();
}

void HintPanel::Deactive() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySFX(SFX::clickSFX, 1.0f, 0.0f);
  Time::SetTimeScale(1.0f);
  gameObject()->SetActive(false);
  Invoke("ChangeCanTap", 0.2f);
}

void HintPanel::ChangeCanTap() {
  if (GameController* game = GameController::Instance.get()) game->canTap = true;
}

TOV_REGISTER_COMPONENT(HintPanel)

}  // namespace tov
