/*
 * Shows whether an extra family can be played and starts its stored level. Two gates apply:
 * IsModeOpen looks at the main family's progress, HasOpenLevel at how far the controller's table
 * has opened this family. OnEnable paints the button from the stored progress, and OnSelected
 * tests both gates again at the tap before it calls PlayFamily.
 */
#include "game/screens/mode_button.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/feedback/sound_manager.h"
#include "game/foundation/my_debug.h"
#include "game/levelflow/controller.h"
#include "game/screens/message_panel.h"
#include "game/services/master_control.h"

namespace tov {
namespace {

int StoredLevel(GameMode mode) {
  return PrefInfo::GetTotalUnlockedLevel(mode);
}

// Starts the family's stored level the way every menu does.
void PlayFamily(GameMode mode) {
  if (Controller* app = Controller::Instance.get())
    app->PlayChallenge(StoredLevel(mode), mode, true);
}

void ShowMessage(const std::string& message) {
  if (MessagePanel* box = MessagePanel::Instance.get())
    box->SetUp(message, Localization::Get("/Common/MessageText", "MESSAGE"), false);
}

}  // namespace

bool ModeButton::IsModeOpen() const {
  // With the default of 15, a stored main level of 14 keeps the family closed and 15 opens it.
  return StoredLevel(GameMode::Mode0) >= levelToUnlockMode;
}

bool ModeButton::HasOpenLevel() const {
  const Controller* app = Controller::Instance.get();
  // A stored level of 20 passes with a maximum of 20, and 21 does not. Without a controller
  // nothing counts as open.
  return app && StoredLevel(mode) <= app->GetMaxLevel(mode);
}

void ModeButton::OnEnable() {
  if (Image* image = currentSprite.get()) {
    image->SetSprite(IsModeOpen() ? unlockSprite : lockSprite);
    // Has to follow SetSprite, as the size is taken from the picture just set.
    image->SetNativeSize();
  }
  canSelect = true;
  if (GameObject* dot = notiObj.get()) {
    const Controller* app = Controller::Instance.get();
    const int open = app ? std::min(app->GetMaxLevel(mode), app->GetTotalLevel(mode)) : 0;
    // The stored level is the next to play, so one less is the number played. With 20 open, a
    // stored 20 gives 19 < 20 and shows the dot; 21 gives 20 < 20 and hides it.
    dot->SetActive(StoredLevel(mode) - 1 < open);
  }
}

void ModeButton::OnSelected() {
  MyDebug::Log("Play level now", gameObject());
  const MasterControl* hub = MasterControl::Instance.get();
  const bool unlockAll = hub && hub->adsState == AdsState::UnlockAll;
  // This gate comes first so that a closed family names the level that opens it, not the general
  // note.
  if (!unlockAll && !IsModeOpen()) {
    ShowMessage(Localization::Get("/Common/UnlockEmojiMode", "This mode unlocks at level") + " " +
                std::to_string(levelToUnlockMode));
    return;
  }
  // The family's stored level is its next one to play; it can be started
  // while the unlock table has opened it (the last open level included).
  if (!unlockAll && !HasOpenLevel()) {
    ShowMessage(
        Localization::Get("/FinishMode/KeepPlayingText", "Keep playing to unlock more levels!"));
    return;
  }
  PlayFamily(mode);
  if (SoundManager* sound = SoundManager::Instance.get()) {
    sound->StopMusic();
    sound->PlaySFX(SFX::homeClick, 1.0f, 0.0f);
  }
}

void ModeButtonManager::SetUp() {
  // A filled list is kept, so buttons added under the holder later are not picked up.
  if (!buttons.empty()) return;
  if (Transform* h = holder.get())
    for (ModeButton* b : h->gameObject()->GetComponentsInChildren<ModeButton>(true))
      buttons.emplace_back(b);
}

void ModeButtonManager::OnSelected(GameMode mode) {
  // Neither gate is tested here; a caller that needs them must check first.
  PlayFamily(mode);
}

TOV_REGISTER_COMPONENT(ModeButton)
TOV_REGISTER_COMPONENT(ModeButtonManager)

}  // namespace tov
