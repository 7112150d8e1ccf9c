/*
 * Runs the paged level grid of one family. SetUp stores the family in currentMode and picks the
 * page index current; ShowPage turns that index into level numbers and gives each button its
 * state. A tap travels from LevelButton::Select to OnSelected and Play, which hands the level to
 * the app controller. The counting helpers read currentMode, so they are only meaningful once it
 * is set.
 */
#include "game/screens/level_challenge_panel.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/feedback/sound_manager.h"
#include "game/levelflow/controller.h"
#include "game/screens/message_panel.h"
#include "game/services/master_control.h"

namespace tov {
namespace {

bool UnlockAll() {
  const MasterControl* hub = MasterControl::Instance.get();
  return hub && hub->adsState == AdsState::UnlockAll;
}

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* go = object.get()) go->SetActive(shown);
}

std::string Range(int first, int last) {
  return std::to_string(first) + "-" + std::to_string(last);
}

}  // namespace

// ---------------------------------------------------------------- button

void LevelButton::SetUp(int buttonLevel, bool locked, bool selected) {
  // Locked wins over selected, both for the face and for the marks, so exactly one of the three
  // marks is shown for any pair of flags.
  level = buttonLevel;
  isLocked = locked;
  isSelected = selected;
  if (Text* t = levelText.get()) t->SetText(std::to_string(level));
  if (Image* face = panelImg.get())
    face->SetSprite(locked ? lockedSprite : selected ? currentSprite : unlockedSprite);
  SetShown(lockStage, locked);
  SetShown(questionStage, !locked && selected);
  SetShown(completeStage, !locked && !selected);
}

void LevelButton::Select() {
  if (isLocked) {
    if (MessagePanel* box = MessagePanel::Instance.get())
      box->SetUp(Localization::Get("/FinishMode/KeepPlayingText", "Keep playing!"),
                 Localization::Get("/Common/MessageText", "MESSAGE"), false);
    return;
  }
  // The button does not start the level itself, because only the panel knows which family is on
  // show.
  if (LevelChallengePanel* panel = LevelChallengePanel::Instance.get()) panel->OnSelected(this);
}

// ---------------------------------------------------------------- panel

void LevelChallengePanel::OnDestroy() {
  // Another panel may have registered itself since, and its Instance must survive this one's
  // destruction.
  if (Instance.get() == this) Instance.Reset();
}

int LevelChallengePanel::TotalLevels() const {
  const Controller* app = Controller::Instance.get();
  // Without a controller there are no levels: PageCount still gives one page, and ShowPage hides
  // its buttons.
  return app ? app->GetTotalLevel(currentMode) : 0;
}

int LevelChallengePanel::OpenLevel() const {
  if (UnlockAll()) return TotalLevels();
  const Controller* app = Controller::Instance.get();
  // With a stored level of 25 and a table that has opened 20, the result is 20. Without a
  // controller it is 0, which leaves every level locked.
  return std::min(PrefInfo::GetTotalUnlockedLevel(currentMode),
                  app ? app->GetMaxLevel(currentMode) : 0);
}

int LevelChallengePanel::PageCount() const {
  const int perPage = std::max(1, levelPerPage);
  // Rounds up: 40 levels at 16 a page give (40 + 15) / 16 = 3 pages. The outer max keeps one page
  // for an empty family, so the clamp in SetUp has a valid range.
  return std::max(1, (TotalLevels() + perPage - 1) / perPage);
}

void LevelChallengePanel::SetUp(GameMode mode) {
  // Must come first, since TotalLevels and PageCount below count the levels of currentMode.
  currentMode = mode;
  const int perPage = std::max(1, levelPerPage);
  const int next = std::max(1, std::min(PrefInfo::GetTotalUnlockedLevel(mode), TotalLevels() - 1));
  // Levels count from 1 and pages from 0: level 16 gives 15 / 16 = page 0, level 17 gives 16 / 16
  // = page 1.
  current = std::clamp((next - 1) / perPage, 0, PageCount() - 1);

  // The mode's number indexes the four-entry sprite arrays and the name table, so it must stay
  // below 4; it also ends the text key, where 2 gives "/Common/Mode2".
  const auto family = static_cast<size_t>(mode);
  const Controller* app = Controller::Instance.get();
  // The family is closed while the main progress has opened none of its levels. A missing
  // controller counts as closed too, unless UnlockAll is on.
  const bool locked = !UnlockAll() && (!app || app->GetMaxLevel(mode) < 1);
  if (Text* name = modeNameText.get())
    name->SetText(
        Localization::Get("/Common/Mode" + std::to_string(family), Controller::MODE_NAMES[family]));
  if (Image* preview = modePreviewImg.get())
    preview->SetSprite(locked ? modeDisableSprites[family] : modeSprites[family]);
  if (Image* plate = modeNamePanel.get()) plate->SetSprite(panelSprites[family]);
  if (Text* note = lockText.get())
    note->SetText(Localization::Get("/FinishMode/KeepPlayingText", "Keep playing!"));
  if (Text* normal = normalLevelText.get())
    normal->SetText(Localization::Get("/Common/PlayNormalModeText", "Play the main levels"));
  SetShown(lockObj, locked);
  SetShown(unlockObj, !locked);
  // The page is filled for a closed family as well, because the arrows and their labels lie
  // outside unlockObj.
  ShowPage();
  Show();
}

void LevelChallengePanel::ShowPage() {
  const int perPage = std::max(1, levelPerPage);
  const int total = TotalLevels();
  const int open = OpenLevel();
  // Page index 2 with 16 a page starts at level 33.
  const int first = current * perPage + 1;
  for (size_t i = 0; i < buttons.size(); ++i) {
    LevelButton* button = buttons[i].get();
    if (!button) continue;
    const int level = first + static_cast<int>(i);
    // Hides both the buttons beyond levelPerPage and the tail of the last page: with 40 levels,
    // page index 2 shows 33 to 40 and switches the other eight buttons off.
    const bool onPage = static_cast<int>(i) < perPage && level <= total;
    button->gameObject()->SetActive(onPage);
    if (onPage) button->SetUp(level, level > open, level == open);
  }
  const bool hasPrev = current > 0;
  const bool hasNext = current + 1 < PageCount();
  SetShown(prevBtn, hasPrev);
  SetShown(nextBtn, hasNext);
  // On page index 1 of 40 levels first is 17, so the labels read "< 1-16" and "33-40 >", the
  // second cut at the total. A hidden arrow keeps its old text.
  if (Text* t = previousText.get(); t && hasPrev)
    t->SetText("< " + Range(first - perPage, first - 1));
  if (Text* t = nextText.get(); t && hasNext)
    t->SetText(Range(first + perPage, std::min(total, first + 2 * perPage - 1)) + " >");
}

void LevelChallengePanel::Next() {
  // The click sounds before the range check, so a tap on the last page is heard though the page
  // stays.
  PlayClickSound();
  if (current + 1 >= PageCount()) return;
  ++current;
  ShowPage();
}

void LevelChallengePanel::Previous() {
  PlayClickSound();
  if (current <= 0) return;
  --current;
  ShowPage();
}

void LevelChallengePanel::OnSelected(LevelButton* button) {
  // The lock is checked again here because this method can be called without going through Select.
  if (!button || (button->isLocked && !UnlockAll())) return;
  Play(button->level, currentMode);
}

void LevelChallengePanel::PlayNormalLevel() {
  // Always the main family, whatever currentMode is, and without the lock check of OnSelected.
  Play(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), GameMode::Mode0);
}

// The grid is closed before the controller is asked, so it stays closed even when the level is
// refused.
void LevelChallengePanel::Play(int level, GameMode mode) {
  PlayClickSound();
  Close();
  // The app controller refuses a level the family does not have with the
  // end-of-content notice.
  if (Controller* app = Controller::Instance.get()) app->PlayChallenge(level, mode, true);
}

void LevelChallengePanel::OnClickQuitBtn() {
  PlayClickSound();
  Close();
  // Only leaving by the cross asks for an ad here; starting a level goes through Play instead.
  if (MasterControl* hub = MasterControl::Instance.get()) hub->ShowInterstitialAd(nullptr);
}

TOV_REGISTER_COMPONENT(LevelButton)
TOV_REGISTER_COMPONENT(LevelChallengePanel)

}  // namespace tov
