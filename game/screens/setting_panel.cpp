/*
 * Opens and closes the settings screen and answers the buttons that belong to it alone; the
 * switches it has in common come from SwitchPanel. SetUp refreshes the icons, shows the panel and
 * locks taps and the back key elsewhere, and Deactive releases those locks, so the two must stay
 * in step. The stored switch is the authority for low graphics, with isLowSettings as a copy for
 * the icons. Other screens are reached through their Instance Refs, and a missing one is skipped.
 */
#include "game/screens/setting_panel.h"

#include "engine/core/world.h"
#include "game/feedback/localization.h"
#include "game/feedback/sound_manager.h"
#include "game/foundation/my_debug.h"
#include "game/levelflow/game_controller.h"
#include "game/screens/game_ui.h"
#include "game/screens/home.h"
#include "game/screens/message_panel.h"
#include "game/services/master_control.h"

#include "game/services/purchaser.h"

namespace tov {
namespace {

// Without a message panel nothing is shown. The fallback is the English text that goes with the
// key.
void ShowMessage(std::string_view key, std::string_view fallback) {
  if (MessagePanel* box = MessagePanel::Instance.get())
    box->SetUp(Localization::Get(key, fallback),
               Localization::Get("/Common/MessageText", "MESSAGE"), false);
}

}  // namespace

void SettingPanel::PostInit() {
  Instance.Reset(this);
  clickWhenSoundReturns = true;
  SetUpFlags();
  // The stored graphics setting holds from the start of the game.
  PlayerSwitches::ApplyLowGraphics();
  isLowSettings = PlayerSwitches::IsOn(PlayerSwitches::kLowSettings, false);
}

// The base call drops the language listener. Instance is cleared only if it still points here, so
// destroying an old panel does not unhook a newer one.
void SettingPanel::OnDestroy() {
  SwitchPanel::OnDestroy();
  if (Instance.get() == this) Instance.Reset();
}

void SettingPanel::SetVersionText() {
  if (Text* t = version.get()) {
    t->font = Localization::DefaultFont();
    t->SetText(Localization::Get("/Settings/VersionText", "Version") + " " + appVersion);
  }
}

// Version text and icons are brought up to date before Show, so the panel does not appear with
// stale switches. What is locked after it is released in Deactive; a lock added here needs its
// counterpart there.
void SettingPanel::SetUp() {
  SetVersionText();
  InitData();
  Show();
  if (GameController* game = GameController::Instance.get()) game->canTap = false;
  if (GameUI* hud = GameUI::Instance.get()) hud->canBack = false;
  if (Home* home = Home::Instance.get()) {
    home->isQuitActive = true;
    home->Deactive();
  }
}

void SettingPanel::InitData() {
  RefreshIcons();
  // Read again at each opening, since the stored switch may have changed after PostInit.
  isLowSettings = PlayerSwitches::IsOn(PlayerSwitches::kLowSettings, false);
  ShowPair(lowObj, unLowObj, isLowSettings);
  MyDebug::Log("Version " + appVersion);
}

// The version line is put together from a translated word and a number, so it is not among the
// base class's fixed texts and has to be rebuilt here.
void SettingPanel::OnLanguageChanged() {
  SwitchPanel::OnLanguageChanged();
  SetVersionText();
}

// The time scale goes to 1 whatever it was before. The home screen is not brought back here;
// ToHome does that.
void SettingPanel::Deactive() {
  gameObject()->SetActive(false);
  Time::SetTimeScale(1.0f);
  if (GameUI* hud = GameUI::Instance.get()) hud->canBack = true;
  if (Home* home = Home::Instance.get()) home->isQuitActive = false;
  if (GameController* game = GameController::Instance.get()) game->canTap = true;
}

void SettingPanel::ToHome() {
  Close();
  PlayClickSound();
  if (Home* home = Home::Instance.get()) home->Active();
}

void SettingPanel::LowSettings() {
  // The toggle returns the opposite of the new low-graphics state, so the icons go by the field it
  // has just updated and not by its result.
  LowSettingsToggle();
  ShowPair(lowObj, unLowObj, isLowSettings);
}

bool SettingPanel::LowSettingsToggle() {
  PlayClickSound();
  // The new state is the reverse of the stored one, so a stored 1 gives false. It is stored and
  // applied before the listener runs, which therefore finds the new setting in force.
  isLowSettings = !PlayerSwitches::IsOn(PlayerSwitches::kLowSettings, false);
  PlayerSwitches::SetLowGraphics(isLowSettings);
  if (onChangedListener) onChangedListener();
  // The answer says whether the full picture is back.
  return !isLowSettings;
}

// An empty link ends in the "coming soon" message instead of an attempt to open it; `what` is used
// for the log line alone.
void SettingPanel::OpenLink(const std::string& link, const char* what) {
  PlayClickSound();
  if (link.empty()) {
    MyDebug::Log(std::string("no ") + what + " page in this build");
    ShowMessage("/Message/ThisFeatureText", "This feature is coming soon.");
    return;
  }
  if (MasterControl* hub = MasterControl::Instance.get()) hub->OpenURL(link);
}

void SettingPanel::RateNow() {
  // Without a store page RatePage gives an empty text, so the button falls through to that same
  // message.
  OpenLink(links.RatePage(packageIdentifier), "store");
}

void SettingPanel::Fanpage() {
  MyDebug::Log("Open fanpage");
  OpenLink(links.fanPage, "fan");
}

void SettingPanel::Share() {
  OpenLink(links.shareLink, "share");
}

void SettingPanel::FeedBack() {
  OpenLink(links.feedbackPage, "feedback");
}

void SettingPanel::Restore() {
  PlayClickSound();
  // The purchase service answers with its own message.
  if (Purchaser* purchaser = Purchaser::Instance.get()) {
    purchaser->CheckRestore();
    return;
  }
  ShowMessage("/Message/ThisFeatureText", "This feature is coming soon.");
}

void SettingPanel::ShowRestoreSuccess() {
  StartCoroutine(RestoreMessage(), "RestoreMessage");
}

// Runs as a coroutine, so the 0.6 second wait before the message does not block the caller.
Routine SettingPanel::RestoreMessage() {
  co_await Wait(0.6f);
  ShowMessage("/Message/RestoreSuccess", "Your purchases have been restored.");
}

// The base entry brings in the shared switches, so the list holds just what this panel adds.
void SettingPanel::Reflect(TypeBuilder<SettingPanel>& t) {
  t.Base<SwitchPanel>()
      .Field("version", &SettingPanel::version)
      .Field("lowObj", &SettingPanel::lowObj)
      .Field("unLowObj", &SettingPanel::unLowObj)
      .Field("packageIdentifier", &SettingPanel::packageIdentifier)
      .Method("LowSettings", &SettingPanel::LowSettings)
      .Method("RateNow", &SettingPanel::RateNow)
      .Method("Fanpage", &SettingPanel::Fanpage)
      .Method("Share", &SettingPanel::Share)
      .Method("FeedBack", &SettingPanel::FeedBack)
      .Method("Restore", &SettingPanel::Restore)
      .Method("ToHome", &SettingPanel::ToHome);
}

TOV_REGISTER_COMPONENT(SettingPanel)

}  // namespace tov
