/*
 * Runs the two panels that announce a newly opened or a finished extra family. SetUp fills the
 * pictures and texts for the given mode, celebrates and shows the panel; the buttons then call the
 * other methods, which close the panel before moving to a level, the home screen or the coin shop.
 * Managers are reached through their Instance handles and a missing one is skipped.
 */
#include "game/screens/challenge_panels.h"

#include "game/economy/effect_manager.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/feedback/sound_manager.h"
#include "game/levelflow/controller.h"
#include "game/levelflow/game_controller.h"
#include "game/screens/coin_shop_panel.h"
#include "game/screens/message_panel.h"
#include "game/screens/result_panel.h"
#include "game/screens/result_panel_common.h"
#include "game/services/fire_base_manager.h"

namespace tov {
namespace {

void Celebrate(SFX clip) {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySFX(clip, 1.0f, 0.0f);
  if (EffectManager* effects = EffectManager::Instance.get()) effects->PlayFireWork();
}

// The mode's number picks both the key and the fallback: value 2 asks for "/Common/Mode2" and
// falls back to MODE_NAMES[2].
std::string ModeName(GameMode mode) {
  const auto i = static_cast<size_t>(mode);
  return Localization::Get("/Common/Mode" + std::to_string(i), Controller::MODE_NAMES[i]);
}

void SetPicture(const Ref<Image>& image, const std::string& sprite) {
  if (Image* i = image.get()) i->SetSprite(sprite);
}

// Clears the level being shown and returns to the home screen.
void ClearToHome() {
  PlayClickSound();
  if (GameController* game = GameController::Instance.get()) game->Close();
}

// Clears the level and opens the coin shop, which returns to the home
// screen when it closes.
void ClearToShop() {
  // The level is cleared inside the shop's SetUp, so without a shop instance only the click is
  // heard.
  PlayClickSound();
  if (CoinShopPanel* shop = CoinShopPanel::Instance.get()) shop->SetUp();
}

}  // namespace

// ---------------------------------------------------------------- new family

void NewChallengePanel::OnDestroy() {
  // PostInit of a newer panel takes over the handle, so an older one clears it only while it still
  // points to itself.
  if (Instance.get() == this) Instance.Reset();
}

void NewChallengePanel::SetUp(GameMode mode) {
  // Kept for the buttons: PlayNow starts this family, and the analytics names are built from it.
  currentMode = mode;
  const auto i = static_cast<size_t>(mode);
  // The mode indexes arrays of four entries without a check, so its value must lie between 0 and
  // 3.
  SetPicture(previewImg, previewSprites[i]);
  SetPicture(backgroundPreview, backgroundSprite[i]);
  if (Text* t = modeText.get()) t->SetText(ModeName(mode));
  if (Text* t = totalHintText.get()) t->SetText(std::to_string(PrefInfo::TotalHint()));
  if (Text* t = lvText.get())
    t->SetText(Localization::Get("/Common/LevelText", "LEVEL") + " " +
               std::to_string(PrefInfo::GetTotalUnlockedLevel(mode)));
  Celebrate(clip);
  Show();
}

void NewChallengePanel::PlayNow() {
  PlayClickSound();
  Close();
  if (GameController* game = GameController::Instance.get())
    game->SetUp(PrefInfo::GetTotalUnlockedLevel(currentMode), currentMode, false, false);
  LogAnalyticsEvent(std::string("NEWCHALLENGEPANEL_") + GameModeName(currentMode) + "_PLAYNOW");
}

void NewChallengePanel::ContinueNormalMode() {
  PlayClickSound();
  Close();
  // SkipEndGame settles the win screen's coins, so it comes before NextLevel leaves the level they
  // were won in.
  if (ResultPanel* win = ResultPanel::Instance.get()) win->SkipEndGame();
  if (GameController* game = GameController::Instance.get()) game->NextLevel();
  LogAnalyticsEvent(std::string("NEWCHALLENGEPANEL_") + GameModeName(currentMode) +
                    "_CONTINUENORMALMODE");
}

void NewChallengePanel::OpenHome() {
  Close();
  ClearToHome();
}

void NewChallengePanel::OpenShop() {
  Close();
  ClearToShop();
}

// ---------------------------------------------------------------- finished family

void FinishChallengePanel::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void FinishChallengePanel::SetUp(GameMode mode) {
  SetPicture(previewImg, previewSprites[static_cast<size_t>(mode)]);
  if (Text* t = modeText.get()) t->SetText(ModeName(mode));
  // Looked up on every SetUp, so the button shows the language in use when the panel opens.
  if (Text* t = playText.get())
    t->SetText(Localization::Get("/Common/PlayNormalModeText", "Play the main levels"));
  Celebrate(clip);
  Show();
}

void FinishChallengePanel::PlayNormalLevel() {
  PlayClickSound();
  Close();
  PlayNormalModeLevel();
}

void FinishChallengePanel::OpenHome() {
  Close();
  ClearToHome();
}

void FinishChallengePanel::OpenShop() {
  Close();
  ClearToShop();
}

TOV_REGISTER_COMPONENT(NewChallengePanel)
TOV_REGISTER_COMPONENT(FinishChallengePanel)

}  // namespace tov
