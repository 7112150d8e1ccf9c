/*
 * Runs the level select: works out the pages, turns them and starts levels. SetUp reads the
 * unlocked level, finds its page, fills the three page objects and opens the screen. A turn starts
 * in Next or Previous, which pick the new page and set an animator bool; SelectLevelSlide moves
 * the strip from the animator's state and passes the end of the slide back to Done and SetWait.
 * Until both have run, Turning() holds and further turns are ignored. Without an animator the
 * pages change at once.
 */
#include "game/screens/select_level_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/ease.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/economy_ui.h"
#include "game/economy/heart_manager.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/feedback/sound_manager.h"
#include "game/foundation/my_debug.h"
#include "game/levelflow/controller.h"
#include "game/screens/back_button_controller.h"
#include "game/screens/coin_shop_panel.h"
#include "game/screens/heart_panel.h"
#include "game/screens/heart_panel_widgets.h"
#include "game/screens/home.h"
#include "game/screens/message_panel.h"

namespace tov {
namespace {

constexpr const char* kToLeft = "ToLeft";
constexpr const char* kToRight = "ToRight";
constexpr float kDotSize = 18.0f;
constexpr float kDotGap = 8.0f;

void PlaySound(SFX sound, float volume) {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlaySFX(sound, volume, 0.0f);
}

}  // namespace

// ---------------------------------------------------------------- pages

int SelectLevelPanel::TotalChapters(int totalLevels) {
  // Rounds up: with 12 to a page, 24 levels give 2 pages and 25 give 3. No levels still give 1,
  // which keeps the range in ChapterOf valid.
  const int perPage = PageController::kLevelsPerPage;
  return std::max(1, (totalLevels + perPage - 1) / perPage);
}

int SelectLevelPanel::ChapterOf(int level, int totalChapters) {
  // Level 12 gives 23 / 12 = 1 and level 13 gives 24 / 12 = 2. A level below 1 counts as 1, one
  // past the end lands on the last page.
  const int perPage = PageController::kLevelsPerPage;
  return std::clamp((std::max(level, 1) + perPage - 1) / perPage, 1, totalChapters);
}

int SelectLevelPanel::PreviousChapter(int page, int totalChapters) {
  return page <= 1 ? totalChapters : page - 1;
}

int SelectLevelPanel::NextChapter(int page, int totalChapters) {
  return page >= totalChapters ? 1 : page + 1;
}

void SelectLevelPanel::OnDestroy() {
  // A newer panel may have taken Instance over; only the current holder clears it.
  if (Instance.get() == this) Instance.Reset();
}

void SelectLevelPanel::SetUpPage(int index, int page) {
  if (PageController* p = listPages[static_cast<size_t>(index)].get()) p->SetUp(page, mode);
}

void SelectLevelPanel::SetUp(int m) {
  const int total = LevelBtn::TotalLevel(GameMode::Mode0);
  totalChap = TotalChapters(total);
  if (SwiftController* swipe = sController.get()) swipe->isClick = false;
  // A turn cut short by closing can leave this set, and Next and Previous would then ignore taps.
  isWaitting = false;
  // The mode is only passed on to the pages; the level count, the unlocked level and StartLevel
  // all use Mode0.
  mode = static_cast<GameMode>(std::clamp(m, 0, static_cast<int>(GameMode::Mode3)));
  currentLevel = std::clamp(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), 1, total);
  chapter = ChapterOf(currentLevel, totalChap);
  MyDebug::Log([&] {
    return "LEVEL SELECT: level " + std::to_string(currentLevel) + " on page " +
           std::to_string(chapter) + " of " + std::to_string(totalChap);
  });
  // Must come before the pages are filled: it sets prevChap and nextChap for them.
  SetUpChap();
  SetUpPage(0, prevChap);
  SetUpPage(1, chapter);
  SetUpPage(2, nextChap);
  Active();
  for (const Ref<PageController>& page : listPages)
    if (PageController* p = page.get()) p->Show();
  PlaySound(SFX::popUpOpen, 1.0f);
}

void SelectLevelPanel::SetInfo() {
  prevChap = PreviousChapter(chapter, totalChap);
  nextChap = NextChapter(chapter, totalChap);
  if (Text* caption = chapterTmp.get())
    caption->SetText(
        JoinCaption(Localization::Get(caption, "/Common/Page", "Page"), std::to_string(chapter)));
  ShowPageDots();
}

void SelectLevelPanel::SetUpChap() {
  SetInfo();
  if (Text* title = titleTmp.get())
    title->SetText(Localization::Get(title, "/Pause/SelectLevel", "Select level"));
  if (Text* play = levelPlayTmp.get())
    play->SetText(JoinCaption(Localization::Get(play, "/Common/LevelText", "Level"),
                              std::to_string(currentLevel)));
}

void SelectLevelPanel::ShowPageDots() {
  if (pageDots.empty()) return;
  // One dot per page: the row is filled up to the page count the first
  // time the catalogue has more pages than dots were built for.
  Transform* row = pageDots.front() ? pageDots.front()->transform()->parent() : nullptr;
  // New dots join the first dot's parent; if that dot is gone, the row gets no more.
  while (row && static_cast<int>(pageDots.size()) < totalChap)
    pageDots.emplace_back(MakeUiSliced(row, "Dot" + std::to_string(pageDots.size() + 1), dotSprite,
                                       glm::vec2(kDotSize)));
  const int shown = std::min(static_cast<int>(pageDots.size()), totalChap);
  const float step = kDotSize + kDotGap;
  for (int i = 0; i < static_cast<int>(pageDots.size()); ++i) {
    Image* dot = pageDots[static_cast<size_t>(i)].get();
    if (!dot) continue;
    dot->gameObject()->SetActive(i < shown);
    const bool lit = i + 1 == chapter;
    dot->SetSprite(lit ? currentDotSprite : dotSprite);
    if (auto* rect = dot->gameObject()->GetComponent<RectTransform>()) {
      // Centres the row: 3 dots with a step of 26 stand at -26, 0 and 26, 4 at -39, -13, 13 and
      // 39.
      rect->anchoredPosition = {(static_cast<float>(i) - (shown - 1) / 2.0f) * step, 0.0f};
      rect->sizeDelta = glm::vec2(lit ? kDotSize * 1.5f : kDotSize);
    }
  }
}

// ---------------------------------------------------------------- turning

bool SelectLevelPanel::Turning() const {
  // SetWait clears the flag and Done the bools, so a turn is over only after both.
  const Animator* a = anim.get();
  return isWaitting || (a && (a->GetBool(kToLeft) || a->GetBool(kToRight)));
}

void SelectLevelPanel::Next() {
  MyDebug::Log("Next");
  if (Turning()) return;
  isWaitting = true;
  // The page object on the right was filled with nextChap, wrap included, so it names the new
  // page. SetInfo then moves caption and dots at the start of the slide, not at its end.
  if (const PageController* page = listPages[2].get()) chapter = page->chap;
  SetInfo();
  if (Animator* a = anim.get())
    a->SetBool(kToLeft, true);
  else
    SetWait(), Done();  // no carousel: the pages change at once
}

void SelectLevelPanel::Previous() {
  MyDebug::Log("Previous");
  if (Turning()) return;
  isWaitting = true;
  if (const PageController* page = listPages[0].get()) chapter = page->chap;
  SetInfo();
  if (Animator* a = anim.get())
    a->SetBool(kToRight, true);
  else
    SetWait(), Done();
}

void SelectLevelPanel::OnClickNext() {
  PlaySound(SFX::clickSFX, 1.0f);
  Next();
}

void SelectLevelPanel::OnClickPrevious() {
  PlaySound(SFX::clickSFX, 1.0f);
  Previous();
}

void SelectLevelPanel::Done() {
  // Clearing the bools puts the strip back in the middle on the slide's next update, and the
  // middle page takes the chapter that had just slid in, so the same levels stay in view.
  if (Animator* a = anim.get()) {
    a->SetBool(kToLeft, false);
    a->SetBool(kToRight, false);
  }
  SetUpPage(1, chapter);
}

void SelectLevelPanel::SetWait() {
  isWaitting = false;
  // In an animated turn this belongs after Done: until the strip is back, the page in view is one
  // of these outer objects.
  SetUpPage(0, prevChap);
  SetUpPage(2, nextChap);
}

// ---------------------------------------------------------------- buttons

void SelectLevelPanel::StartLevel(int level) {
  // The home screen went away when this screen opened; it comes back in
  // its hidden state, over which the next tap starts the prepared level.
  if (Home* home = Home::Instance.get(); home && !home->gameObject()->activeSelf()) home->Active();
  if (Controller* app = Controller::Instance.get())
    app->PlayChallenge(level, GameMode::Mode0, false);
  else
    Log::Warning("level select: no app controller to start level " + std::to_string(level));
}

void SelectLevelPanel::OnClickPlayBtn() {
  PlaySound(SFX::homeClick, 1.0f);
  const HeartManager* lives = HeartManager::Instance.get();
  const int hearts = lives ? lives->currentHeart : PrefInfo::GetHeart();
  if (hearts <= 0) {
    if (HeartPanel* panel = HeartPanel::Instance.get()) panel->SetUp();
    return;
  }
  Close();
  StartLevel(currentLevel);
}

void SelectLevelPanel::OnClickHome() {
  PlaySound(SFX::clickSFX, 1.0f);
  if (Home* home = Home::Instance.get()) {
    home->SetUp();
    home->Show(false);
  }
  Deactive();
}

void SelectLevelPanel::ToShop() {
  PlaySound(SFX::clickSFX, 1.0f);
  if (CoinShopPanel* shop = CoinShopPanel::Instance.get()) shop->Show();
  Deactive();
}

void SelectLevelPanel::Active() {
  gameObject()->SetActive(true);
}

void SelectLevelPanel::Close() {
  PlaySound(SFX::popUpClose, 0.5f);
  if (BackButtonController* back = BackButtonController::Instance.get()) back->UnRegister(this);
  Deactive();
}

void SelectLevelPanel::Deactive() {
  gameObject()->SetActive(false);
}

// ---------------------------------------------------------------- carousel

void SelectLevelSlide::LateUpdate() {
  auto* rect = gameObject()->GetComponent<RectTransform>();
  const Animator* a = anim.get();
  if (!rect || !a) return;
  float x = 0.0f;
  // Clamped so that the strip stops one page spacing away. Halfway in time OutCubic gives 0.875, a
  // shift of 1050 out of 1200.
  const float t = std::clamp(a->normalizedTime(), 0.0f, 1.0f);
  // Only while the turn's bool is set: once the slide's end has handed the
  // pages on, the strip is back in the middle.
  if (a->IsInState(kToLeft) && a->GetBool(kToLeft))
    x = -pageSpacing * EvaluateEase(Ease::OutCubic, t);
  else if (a->IsInState(kToRight) && a->GetBool(kToRight))
    x = pageSpacing * EvaluateEase(Ease::OutCubic, t);
  rect->anchoredPosition = {x, rect->anchoredPosition.y};
  const SelectLevelPanel* p = panel.get();
  if (!p) return;
  for (int i = 0; i < SelectLevelPanel::kPages; ++i) {
    const PageController* page = p->listPages[static_cast<size_t>(i)].get();
    if (!page) continue;
    // The page objects count as lying at -1200, 0 and 1200 on the strip, so a button's distance
    // from the middle is that plus the slide plus its own place.
    const float pageX = x + static_cast<float>(i - 1) * pageSpacing;
    for (const Ref<LevelBtn>& ref : page->listBtns) {
      const LevelBtn* button = ref.get();
      const auto* at = button ? button->gameObject()->GetComponent<RectTransform>() : nullptr;
      auto* group = button ? button->gameObject()->GetComponent<CanvasGroup>() : nullptr;
      if (!at || !group) continue;
      const float away = std::abs(pageX + at->anchoredPosition.x);
      // At 400 or less a button is fully seen, at 450 half, from 500 on gone.
      const float alpha = std::clamp((kFadeEdge - away) / kFadeWidth, 0.0f, 1.0f);
      group->SetAlpha(alpha);
      group->blocksRaycasts = alpha >= 1.0f;
    }
  }
}

// Needed along with SetWait: if either call is missed, Turning() stays true and the arrows stop
// working.
void SelectLevelSlide::Done() {
  if (SelectLevelPanel* p = panel.get()) p->Done();
}

void SelectLevelSlide::SetWait() {
  if (SelectLevelPanel* p = panel.get()) p->SetWait();
}

TOV_REGISTER_COMPONENT(SelectLevelPanel)
TOV_REGISTER_COMPONENT(SelectLevelSlide)

}  // namespace tov
