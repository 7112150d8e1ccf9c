/*
 * Drives the home screen: it picks the level to offer, has it built behind the screen, and starts
 * it on a tap or from a menu button. SetUp reads the stored state and draws the extra-heroes
 * offer, then Show opens a new showing, has the level prepared and activates the object. A tap
 * outside the UI goes through LetPlay, while PlayNow and PlayChallenge check the lives and go
 * through StartFromMenu. The fields `level`, `isStarted` and the showing counter tie these paths
 * together. The countdown runs as a coroutine that ends when its text is no longer active.
 */
#include "game/screens/home.h"

#include <chrono>
#include <cstdio>

#include "engine/core/app_clock.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/event_system.h"
#include "game/economy/heart_manager.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/feedback/sound_manager.h"
#include "game/foundation/my_debug.h"
#include "game/levelflow/controller.h"
#include "game/levelflow/game_controller.h"
#include "game/levelflow/level_manager.h"
#include "game/run/player_controller.h"
#include "game/screens/finish_endless_panel.h"
#include "game/screens/game_ui.h"
#include "game/screens/message_panel.h"
#include "game/services/fire_base_manager.h"
#include "game/services/master_control.h"
#include "game/services/purchaser.h"

namespace tov {
namespace {

constexpr const char* kUpdateFlagKey = "level_update_coming_soon";
constexpr const char* kLastSpinKey = "LastSpin";
// SetUp runs before Show activates the screen, and SetTimerHome gives up on an inactive text. The
// short delay lets Show come first.
constexpr float kTimerDelay = 0.02f;

GameController* Game() {
  return GameController::Instance.get();
}

void PlaySound(SFX sound, float volume = 1.0f) {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlaySFX(sound, volume, 0.0f);
}

// A level built behind the home screen without its HUD, the way the app
// controller prepares one for a menu.
void PrepareBehindHome(int level, GameMode mode) {
  // The app controller builds it behind its loading overlay.
  if (Controller* app = Controller::Instance.get()) {
    app->PrepareLevel(level, mode, true);
    return;
  }
  GameController* game = Game();
  if (!game) return;
  PlaySound(SFX::openGame, 0.6f);
  game->SetUp(level, mode, false, true);
}

void StopMusic() {
  if (SoundManager* s = SoundManager::Instance.get()) s->StopMusic();
}

void ShowMessage(std::string_view messageKey, std::string_view fallback) {
  MessagePanel* box = MessagePanel::Instance.get();
  if (!box) {
    Log::Warning("home: no message box in the scene for '" + std::string(messageKey) + "'");
    return;
  }
  box->SetUp(Localization::Get(messageKey, fallback),
             Localization::Get("/Common/MessageText", "MESSAGE"), false);
}

// Asks the game's own level manager first, then the global one, and falls back to the built-in
// table when neither exists. The mode's numeric value is the index in each case.
int TotalLevelsOf(GameMode mode) {
  const int family = static_cast<int>(mode);
  if (GameController* game = Game())
    if (LevelManager* manager = game->levelManager.get()) return manager->GetTotalLevel(family);
  if (LevelManager* manager = LevelManager::Instance.get()) return manager->GetTotalLevel(family);
  return LevelManager::kTotalLevels[static_cast<size_t>(family)];
}

// The stored unlocked level of a family. Anything below the first level
// can only come from a damaged entry: the screen then starts level 1 and
// says why, and leaves the entry for the next win to overwrite.
int UnlockedLevelOf(GameMode mode) {
  const int stored = PrefInfo::GetTotalUnlockedLevel(mode);
  if (stored >= 1) return stored;
  Log::Warning("stored '" + PrefInfo::TotalUnlockedLevelKey(mode) +
               "' = " + std::to_string(stored) + " is not a level; the home screen starts level 1");
  return 1;
}

}  // namespace

// ---------------------------------------------------------------- texts

std::string Home::LevelCaption(int unlockedLevel, int totalLevels) {
  // The number stops at the total: level 120 unlocked with 100 levels reads "LEVEL 100".
  return Localization::Get("/Common/LevelText", "LEVEL") + " " +
         std::to_string(std::min(unlockedLevel, totalLevels));
}

std::string Home::OfferLabel(int count) {
  std::string label = "x";
  label += std::to_string(count);
  return label;
}

std::optional<std::string> Home::CountdownText(DateTime::Duration left) {
  // Whole seconds, cut toward zero: the last fraction of a second before
  // midnight still reads 00:00:00.
  const long long total = std::chrono::duration_cast<std::chrono::seconds>(left).count();
  // Because of the cut toward zero, 0.4 seconds past the moment still counts as 0 and is shown;
  // from one full second past it the result is empty.
  if (total < 0) return std::nullopt;
  char text[32];
  // 5025 seconds give 5025 / 3600 = 1, 5025 / 60 % 60 = 23 and 5025 % 60 = 45, so "01:23:45". The
  // hours are not reduced to days, and 32 characters hold even the largest long long.
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                total % 60);
  return std::string(text);
}

bool Home::IsSpinDue(const DateTime& now) {
  const DateTime lastSpin = PrefInfo::ReadDate(kLastSpinKey).value_or(DateTime::Min());
  // Date() drops the time of day. With a midnight stored, the notice returns at the next change of
  // date and not 24 hours after the turn.
  return now.Date() - lastSpin >= std::chrono::hours(24);
}

// ---------------------------------------------------------------- life cycle

void Home::PostInit() {
  Instance.Reset(this);
  // Zero means not registered, so a repeated call does not add a second listener.
  if (languageListener_ == 0) {
    // The callback holds a Ref and checks it, instead of relying on a raw `this` that might be
    // gone when the language changes.
    Ref<Home> self(this);
    languageListener_ = Localization::AddLanguageChangedListener([self] {
      if (Home* home = self.get()) home->OnLanguageChanged();
    });
  }
}

void Home::OnDestroy() {
  if (languageListener_ != 0) Localization::RemoveLanguageChangedListener(languageListener_);
  languageListener_ = 0;
  // Another Home may have taken over Instance in the meantime; it is cleared only while it still
  // points here.
  if (Instance.get() == this) Instance.Reset();
}

int Home::TotalLevels() const {
  return TotalLevelsOf(GameMode::Mode0);
}

int Home::StoredLevel() const {
  return UnlockedLevelOf(GameMode::Mode0);
}

void Home::ApplyFonts() {
  for (Text* t : {updateText.get(), levelText.get()})
    if (t) t->font = Localization::DefaultFont();
}

// Whether the caption reads as random depends on `level`, but the number shown is read again from
// the stored progress.
void Home::SetCaption() {
  Text* caption = levelText.get();
  if (!caption) return;
  if (level > TotalLevels())
    caption->SetText(Localization::Get("/Common/RandomLevel", "RANDOM LEVEL"));
  else
    caption->SetText(LevelCaption(StoredLevel(), TotalLevels()));
}

void Home::SetUp() {
  if (Animator* loading = fakeLoading.get())
    if (loading->gameObject()->activeInHierarchy()) loading->SetEnabled(true);

  if (Text* note = updateText.get()) {
    const bool comingSoon = PlayerPrefs::GetInt(kUpdateFlagKey, 0) != 0;
    if (comingSoon) note->SetText(Localization::Get(note, "/Home/NewLevelEveryWeek"));
    note->gameObject()->SetActive(comingSoon);
  }

  if (Text* num = textNum.get()) num->font = Localization::DefaultFont();
  // The method is named by text, so renaming SetTimerHome means changing this string too.
  Invoke("SetTimerHome", kTimerDelay);

  // Must come before the comparison with the total below, which decides between the stored level
  // and a random one.
  level = StoredLevel();

  if (!playerList.empty()) {
    // Repeated values in the list weight the draw. The default list has eleven entries, five of
    // them 10 and four of them 5, so an even draw gives 10 in 5 of 11 cases. An empty list leaves
    // the previous count on offer.
    const int i = Random::Global().Range(0, static_cast<int>(playerList.size()));
    currentPlayer = playerList[static_cast<size_t>(i)];
  }
  if (Text* num = textNum.get()) num->SetText(OfferLabel(currentPlayer));

  GameController* game = Game();
  // Past the last level the game is switched to random levels. The index returned here is not
  // used; Show asks again for the level it prepares and also sets the caption for this case.
  if (level > TotalLevels()) {
    if (game) {
      game->isRandom = true;
      game->RandomLevelIndex();
    }
  } else {
    if (game) game->isRandom = false;
    if (Text* caption = levelText.get()) caption->SetText(LevelCaption(level, TotalLevels()));
  }

  isStarted = false;
  // This hides the button once advertisements are off but does not bring it back; CheckAd sets it
  // both ways.
  if (GameObject* noAds = noAdsBtn.get(); noAds && !PrefInfo::IsUsingAd()) noAds->SetActive(false);
  if (GameObject* notice = notiSpin.get()) notice->SetActive(IsSpinDue(AppClock::Now()));
}

void Home::Show(bool isInit) {
  isStarted = false;
  // A new number makes answers to earlier advertisements stale and opens the offer again, because
  // offerTaken_ no longer matches it.
  ++opening_;
  if (GameObject* noAds = noAdsBtn.get(); noAds && !PrefInfo::IsUsingAd()) noAds->SetActive(false);
  if (GameObject* offer = Btn_AddPlayer.get()) offer->SetActive(true);
  // GrantExtraHeroes switches the layout and the offer button off, so both are restored for the
  // new showing.
  if (HorizontalLayoutGroup* layout = group.get()) layout->SetEnabled(true);
  ApplyFonts();

  GameController* game = Game();
  int prepare = level;
  if (level > TotalLevels()) {
    if (Text* caption = levelText.get())
      caption->SetText(Localization::Get("/Common/RandomLevel", "RANDOM LEVEL"));
    if (game) prepare = game->RandomLevelIndex();
  } else if (Text* caption = levelText.get()) {
    caption->SetText(LevelCaption(StoredLevel(), TotalLevels()));
  }

  // With isInitPlayer already set, no new level is built. The first showing prepares through the
  // game controller directly; later ones go through the app controller when there is one.
  if (game && !game->isInitPlayer) {
    if (isInit)
      game->PrepareLevel(prepare, GameMode::Mode0, true);
    else
      PrepareBehindHome(prepare, GameMode::Mode0);
  }
  Active();
}

// An animator that has not entered a state yet is left alone. One that stopped in another state is
// sent back to "Shown", whose first event makes the view visible again.
void Home::Active() {
  gameObject()->SetActive(true);
  isStarted = false;
  // Back from the "hide" animation of a menu start: the view shows again.
  if (Animator* animator = gameObject()->GetComponent<Animator>())
    if (!animator->currentStateName().empty() && !animator->IsInState("Shown"))
      animator->Play("Shown");
}

void Home::Deactive() {
  gameObject()->SetActive(false);
  isStarted = false;
}

// Only triggers the animation: the object stays active, and the animation's last event hides the
// view. An inactive screen is skipped, so no trigger is set on it.
void Home::Hide() {
  if (!gameObject()->activeInHierarchy()) return;
  if (Animator* animator = gameObject()->GetComponent<Animator>()) animator->SetTrigger("hide");
}

// ---------------------------------------------------------------- starting

void Home::Update() {
  // Reacts to the press itself, not to a held button. A press on the UI is left to the buttons;
  // without an event system, a press anywhere starts the run.
  if (!Input::GetMouseButtonDown(0)) return;
  EventSystem* ui = gameObject()->world().GetSystem<EventSystem>();
  if (ui && ui->IsPointerOverUI()) return;
  LetPlay();
}

void Home::LetPlay() {
  // The home screen goes away and the HUD is set up before the run starts. The crowd is started
  // directly only when there is no game controller.
  Deactive();
  if (GameUI* hud = GameUI::Instance.get()) hud->SetUp();
  if (GameController* game = Game()) {
    game->StartRun();
  } else if (PlayerController* crowd = PlayerController::Instance.get()) {
    crowd->StartGame();
  }
}

bool Home::HasLives() const {
  // The live heart count has priority; the stored one is used only when no manager is in the
  // scene.
  if (HeartManager* lives = HeartManager::Instance.get()) return lives->currentHeart > 0;
  return PrefInfo::GetHeart() > 0;
}

void Home::StartFromMenu(int startLevel, GameMode mode) {
  // The app controller prepares the level behind its loading overlay.
  if (Controller* app = Controller::Instance.get()) {
    app->PlayChallenge(startLevel, mode, true);
    return;
  }
  MyDebug::Log([&] { return "LEVEL: " + std::to_string(startLevel) + " " + GameModeName(mode); });
  // The last level is still playable: with 50 levels, 50 starts and 51 shows the end message.
  if (TotalLevelsOf(mode) < startLevel) {
    if (gameObject()->activeSelf()) Deactive();
    if (FinishEndlessPanel* end = FinishEndlessPanel::Instance.get())
      end->SetUp(Localization::Get("/Common/AvailableNextUpdateText"));
    // Set after Deactive, which resets the flag. PlayNow then stays blocked until the screen is
    // set up, shown or hidden through Deactive again.
    isStarted = true;
    return;
  }
  isStarted = true;
  PrepareBehindHome(startLevel, mode);
  Hide();
}

void Home::PlayNow() {
  if (isStarted) return;
  // Checked before isStarted is set, so a press without lives can be repeated once there are some.
  if (!HasLives()) {
    if (openHeartPanel)
      openHeartPanel();
    else
      MyDebug::Log("HOME: NO LIVES AND NO LIVES PANEL");
    return;
  }
  isStarted = true;
  level = StoredLevel();
  // In random mode the stored level lies past the last one, so it is replaced by an index from the
  // game.
  if (GameController* game = Game(); game && game->isRandom) level = game->RandomLevelIndex();
  StartFromMenu(level, GameMode::Mode0);
  StopMusic();
  PlaySound(SFX::homeClick);
}

void Home::PlayChallenge(int challenge) {
  // Checked before the cast, because the mode's value later serves as an index into the table of
  // level totals.
  if (challenge < 0 || challenge > static_cast<int>(GameMode::Mode3)) {
    Log::Warning("home: there is no level family " + std::to_string(challenge));
    return;
  }
  if (!HasLives()) {
    if (openHeartPanel) openHeartPanel();
    return;
  }
  const auto mode = static_cast<GameMode>(challenge);
  StartFromMenu(UnlockedLevelOf(mode), mode);
  StopMusic();
}

// ---------------------------------------------------------------- extra heroes

void Home::AddPlayer() {
  MasterControl* hub = MasterControl::Instance.get();
  // With everything unlocked the heroes are granted at once, without an advertisement.
  if (hub && hub->adsState == AdsState::UnlockAll) {
    GrantExtraHeroes(opening_);
    return;
  }
  if (!hub) {
    Log::Warning("home: no service hub for the extra-heroes advertisement");
    return;
  }
  Ref<Home> self(this);
  // The showing number is copied when the advertisement is requested. If the answer arrives after
  // another Show, the copy differs from opening_ and the reward is refused.
  const int opening = opening_;
  hub->ShowRewardedAd([self, opening](bool rewarded) {
    if (Home* home = self.get(); home && rewarded) home->GrantExtraHeroes(opening);
  });
}

void Home::GrantExtraHeroes(int opening) {
  // The reward belongs to the home screen it was asked on, before its run:
  // a late answer, or a second one for the same offer, adds nobody.
  GameController* game = Game();
  const bool runStarted = game && game->isStart;
  // Asked in showing 3 and answered in showing 4, the first test fails the request; a second
  // answer within showing 3 fails the next one. offerTaken_ starts at -1, which the counter,
  // rising from 0, does not match.
  if (opening != opening_ || offerTaken_ == opening || runStarted ||
      !gameObject()->activeInHierarchy()) {
    MyDebug::Log("HOME: EXTRA HEROES ANSWER IGNORED");
    return;
  }
  PlayerController* crowd = PlayerController::Instance.get();
  if (!crowd) {
    Log::Warning("home: no crowd to add the extra heroes to");
    return;
  }
  // Marked as taken only after a crowd has been found, so a missing crowd does not use up the
  // offer.
  offerTaken_ = opening;
  crowd->AddCharacterStart(currentPlayer);
  LogAnalyticsEvent("REWARDED_X" + std::to_string(currentPlayer) + "PLAYER");
  if (HorizontalLayoutGroup* layout = group.get()) layout->SetEnabled(false);
  if (GameObject* offer = Btn_AddPlayer.get()) offer->SetActive(false);
}

// ---------------------------------------------------------------- buttons

void Home::OpenOrComingSoon(const std::function<void()>& open) {
  PlaySound(SFX::clickSFX);
  if (!open) {
    // The screen is not in this build yet; the home screen stays up.
    ShowMessage("/Message/ComingSoonText", "Coming soon!");
    return;
  }
  // The callback runs while the home screen is still active; the screen goes away afterwards.
  open();
  Deactive();
}

void Home::OnClickDailyRewardBtn() {
  OpenOrComingSoon(openDailyGift);
}
void Home::OnClickSelectLevel() {
  OpenOrComingSoon(openSelectLevel);
}
void Home::OnClickSetting() {
  OpenOrComingSoon(openSetting);
}
void Home::OnClickShop() {
  OpenOrComingSoon(openShop);
}
void Home::OnClickRemoveAds() {
  PlaySound(SFX::clickSFX);
  // The hub's store listener buys it; the button hides once it is bought.
  if (MasterControl* hub = MasterControl::Instance.get())
    if (auto* store = hub->GetComponentInChildren<MasterControlListenner>(true))
      store->BuyRemoveAds();
}
void Home::CheckAd() {
  // Works in both directions, unlike SetUp and Show, which only hide the button.
  if (GameObject* noAds = noAdsBtn.get()) noAds->SetActive(PrefInfo::IsUsingAd());
}
void Home::OnClickSpin() {
  OpenOrComingSoon(openSpin);
}

void Home::OnClickMode() {
  ShowMessage("/Common/AvailableNextUpdateText", "More levels are on the way!");
}
void Home::ShowComingSoonIQ() {
  OnClickMode();
}

void Home::ShowMax() {
  MyDebug::Log("HOME: NO ADVERTISEMENT NETWORK LINKED IN, NO MEDIATION DEBUGGER");
}

void Home::ClearALl() {
  // Erases the whole preference store, not just this screen's keys. What the screen already shows
  // stays until it is set up again.
  PlayerPrefs::DeleteAll();
}

// ---------------------------------------------------------------- countdown

void Home::SetTimerHome() {
  Text* text = homeCountdownText.get();
  if (!text) return;
  // Hidden by the countdown itself at midnight: the new day has its own.
  const bool hiddenAtMidnight = countdownEnded_ && !text->gameObject()->activeSelf() &&
                                (!text->transform()->parent() ||
                                 text->transform()->parent()->gameObject()->activeInHierarchy());
  // An inactive text normally means nobody can see the countdown. The exception is a text the
  // countdown hid itself under a parent that is still active: it may start again for the new day.
  if (!text->gameObject()->activeInHierarchy() && !hiddenAtMidnight) return;
  // The old routine is stopped first; otherwise two loops would write to the same text.
  StopCoroutine("CountdownRoutine");
  StartCoroutine(CountdownRoutine(), "CountdownRoutine");
}

Routine Home::CountdownRoutine() {
  // Fixed for the whole run of the routine. Started at 23:59:30, it counts from "00:00:30" down to
  // "00:00:00".
  nextDay = AppClock::Now().Date().AddDays(1);
  countdownEnded_ = false;
  // The text must be active before the loop, whose condition would otherwise end it at once.
  if (Text* text = homeCountdownText.get()) text->gameObject()->SetActive(true);
  while (homeCountdownText && homeCountdownText->gameObject()->activeInHierarchy()) {
    // The remainder is taken from the clock on each pass, so inexact waits do not add up.
    countdown = nextDay - AppClock::Now();
    const std::optional<std::string> shown = CountdownText(countdown);
    if (!shown) {
      homeCountdownText->gameObject()->SetActive(false);
      // Tells SetTimerHome that the text was hidden by the countdown and not by something else.
      countdownEnded_ = true;
      co_return;
    }
    homeCountdownText->SetText(*shown);
    co_await Wait(1.0f);
  }
}

void Home::OnLanguageChanged() {
  SetCaption();
  // The label is an "x" and a number with nothing to translate, so only its font follows the
  // language.
  if (Text* num = textNum.get()) num->font = Localization::DefaultFont();
}

// ---------------------------------------------------------------- scene data

void Home::Reflect(TypeBuilder<Home>& t) {
  // Buttons reach these methods by their text names, as the home view's builder does with
  // "PlayNow" or "AddPlayer". A renamed method needs the same change there.
  t.Field("levelText", &Home::levelText)
      .Field("updateText", &Home::updateText)
      .Field("homeCountdownText", &Home::homeCountdownText)
      .Field("noAdsBtn", &Home::noAdsBtn)
      .Field("level", &Home::level)
      .Field("fakeLoading", &Home::fakeLoading)
      .Field("notiSpin", &Home::notiSpin)
      .Field("textNum", &Home::textNum)
      .Field("playerList", &Home::playerList)
      .Field("Btn_AddPlayer", &Home::Btn_AddPlayer)
      .Field("currentPlayer", &Home::currentPlayer)
      .Field("group", &Home::group)
      .Method("PlayNow", &Home::PlayNow)
      .Method("AddPlayer", &Home::AddPlayer)
      .Method("LetPlay", &Home::LetPlay)
      .Method("Hide", &Home::Hide)
      .Method("Active", &Home::Active)
      .Method("Deactive", &Home::Deactive)
      .Method("OnClickDailyRewardBtn", &Home::OnClickDailyRewardBtn)
      .Method("OnClickSelectLevel", &Home::OnClickSelectLevel)
      .Method("OnClickSetting", &Home::OnClickSetting)
      .Method("OnClickRemoveAds", &Home::OnClickRemoveAds)
      .Method("OnClickSpin", &Home::OnClickSpin)
      .Method("OnClickMode", &Home::OnClickMode)
      .Method("ShowComingSoonIQ", &Home::ShowComingSoonIQ)
      .Method("OnClickShopCoin", &Home::OnClickShopCoin)
      .Method("OnClickShop", &Home::OnClickShop)
      .Method("ShowMax", &Home::ShowMax)
      .Method("ClearALl", &Home::ClearALl)
      .Method("SetTimerHome", &Home::SetTimerHome)
      .Method("OnLanguageChanged", &Home::OnLanguageChanged);
}

TOV_REGISTER_COMPONENT(Home)

}  // namespace tov
