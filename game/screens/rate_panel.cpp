#include "game/screens/rate_panel.h"

#include "engine/core/device.h"
#include "engine/store/player_prefs.h"
#include "game/feedback/sound_manager.h"
#include "game/services/master_control.h"

namespace tov {
namespace {

void Click(float volume) {
  if (SoundManager* sound = SoundManager::Instance.get())
    sound->PlaySFX(SFX::clickSFX, volume, 0.0f);
}

}  // namespace

void RatePanel::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void RatePanel::SetUp() {
  Click(1.0f);
  if (Button* b = rateBtn.get()) b->interactable = false;
  currentStar = 0;
  Show();
}

void RatePanel::SetStar(int index) {
  Click(1.0f);
  if (Button* b = rateBtn.get()) b->interactable = index != -1;
  currentStar = index + 1;
}

void RatePanel::RateNow() {
  Close();
  PlayerPrefs::SetInt("Rate", 1);
  if (currentStar == 5) {
    Click(1.0f);
    if (MasterControl* hub = MasterControl::Instance.get())
      hub->OpenURL("https://play.google.com/store/apps/details?id=" + AppInfo{}.packageIdentifier);
  }
}

void RatePanel::Later() {
  Click(0.5f);
  Close();
}

TOV_REGISTER_COMPONENT(RatePanel)

}  // namespace tov
