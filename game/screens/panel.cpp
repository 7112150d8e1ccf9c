/*
 * Shared opening and closing of the panels: Show() plays the sound and Active() registers the back
 * key, while Hide() unregisters it and ends in Deactive().
 */
#include "game/screens/panel.h"

#include "game/feedback/sound_manager.h"
#include "game/screens/back_button_controller.h"

namespace tov {

void Panel::Init() {
  ani.Reset(GetComponent<Animator>());
  // Marks the panel as initialised, since isInitialised() tests this reference; it is set before
  // PostInit() runs.
  _transform = transform();
  PostInit();
}

void Panel::Show() {
  if (SoundManager* sound = SoundManager::Instance.get())
    sound->PlaySFX(SFX::popUpOpen, 0.5f, 0.0f);
  Active();
}

void Panel::Active() {
  if (BackButtonController* back = BackButtonController::Instance.get())
    back->Register(this, overrideBack);
  gameObject()->SetActive(true);
  // The flag serves one opening, so a caller sets it again before each Show().
  overrideBack = false;
}

void Panel::Hide() {
  if (BackButtonController* back = BackButtonController::Instance.get()) back->UnRegister(this);
  Animator* a = ani.get();
  if (a && a->controller())
    a->SetTrigger("Close");
  else
    Deactive();
}

void Panel::Close() {
  Hide();
}

void Panel::Deactive() {
  gameObject()->SetActive(false);
}

TOV_REGISTER_COMPONENT(Panel)

}  // namespace tov
