/*
 * Carries a level from preparation through the run to its result and on to the next screen. SetUp
 * clears the old level and loads the new one, StartRun sets the crowd moving, and FinishLevel or
 * GameOver ends the run; isLevelDone lets only the first ending count. A win goes on in the
 * DoShowWin routine, so its coins and result screen come later, while a loss is shown at once. The
 * screens' requests either prepare another level or clear this one and leave for a menu.
 */
#include "game/levelflow/game_controller.h"

#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/player_prefs.h"
#include "game/economy/coin_manager.h"
#include "game/economy/effect_manager.h"
#include "game/feedback/localization.h"
#include "game/feedback/sound_manager.h"
#include "game/feedback/vibration.h"
#include "game/foundation/mix_array.h"
#include "game/foundation/my_debug.h"
#include "game/levelflow/controller.h"
#include "game/levelflow/level_progress.h"
#include "game/levelflow/win_coins.h"
#include "game/run/player_controller.h"
#include "game/screens/finish_endless_panel.h"
#include "game/screens/game_ui.h"
#include "game/screens/message_panel.h"
#include "game/screens/rate_panel.h"
#include "game/screens/select_level_panel.h"
#include "game/services/fire_base_manager.h"
#include "game/services/master_ads_controller.h"
#include "game/services/master_control.h"

namespace tov {
namespace {

SoundManager* Sound() {
  return SoundManager::Instance.get();
}
GameUI* Hud() {
  return GameUI::Instance.get();
}

std::string LevelName(int level) {
  return FireBaseManager::GetLevel(level);
}

bool RatePromptDue(GameMode mode, int level) {
  // Without stored settings the prompt is due at level 10 of Mode0, as long as "Rate" is still 0.
  return mode == GameMode::Mode0 && level == PlayerPrefs::GetInt("level_show_rate", 10) &&
         PlayerPrefs::GetInt("Rate", 0) == 0;
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void GameController::Awake() {
  // The tuning asset is read when the controller comes to life, unless the
  // scene data already gave the record.
  if (gameInfo.source.empty()) {
    std::string error;
    // Loading into a local keeps the built-in tuning intact when the asset cannot be read.
    GameInfo loaded = GameInfo::Load(GameInfo::kAssetPath, &error);
    if (error.empty())
      gameInfo = loaded;
    else
      Log::Error(error + "; using the built-in tuning", gameObject()->name);
  }
  // A second controller has its tuning by now, but it neither registers nor initialises its level
  // manager.
  if (Instance) return;
  Instance.Reset(this);
  Init();
}

void GameController::OnDestroy() {
  // Only the registered controller may clear the reference; a duplicate going away leaves it
  // alone.
  if (Instance.get() == this) Instance.Reset();
}

void GameController::Init() {
  if (LevelManager* manager = levelManager.get()) manager->Init();
}

// ---------------------------------------------------------------- set-up

void GameController::SetUp(int level, GameMode mode, bool isFromMenu, bool delay) {
  (void)isFromMenu;
  if (EffectManager* effects = EffectManager::Instance.get()) effects->StopFireWork2();
  MyDebug::Log([&] { return "SET UP GAME " + std::to_string(level) + " " + GameModeName(mode); },
               gameObject());
  if (levelManager && levelManager->selectedLevelMap) Clear();
  canTap = true;
  // The delay flag becomes isToHome and leaves the HUD out. Nothing is returned, so callers learn
  // of a failed preparation from levelError.
  PrepareLevel(level, mode, delay);
  if (MasterAdsController* ads = MasterAdsController::Instance.get()) ads->countGame += 1;
  if (FireBaseManager* analytics = FireBaseManager::Instance.get())
    analytics->LogLevel(level, static_cast<int>(mode));
}

void GameController::PrepareLevel(int level, GameMode mode, bool isToHome) {
  // Clearing comes first because it also lowers isPlaying, which is raised again only when the
  // level has been found.
  Clear();
  // A win sequence of the previous run must not carry over into this one.
  StopCoroutine("DoShowWin");
  isLevelDone = false;
  currentLevel = level;
  currentEarnedCoin = 0;
  currentMode = mode;
  levelResult = LevelResult::None;
  membersAtWin = 0;
  towerRows.clear();
  isWinShown = false;
  // An empty text means success further down, so the error of the previous attempt has to go
  // before the manager is asked.
  levelError.clear();
  LevelManager* manager = levelManager.get();
  if (!manager) {
    levelError = "the level play controller has no level catalogue (levelManager)";
  } else if (!manager->SetUp(level, static_cast<int>(mode))) {
    // The check below looks at this text alone, so a manager that fails must leave a reason in
    // lastError.
    levelError = manager->lastError;
  }
  if (!levelError.empty()) {
    // Nothing to play: the end-of-content panel stands in for the level.
    MyDebug::LogError([&] {
      return "LEVEL " + std::to_string(level) + " " + GameModeName(mode) +
             " NOT PREPARED: " + levelError;
    });
    // With isPlaying already false, marking the level done also makes FinishLevel and GameOver
    // return at once, so a level that was never built cannot be won or lost.
    isLevelDone = true;
    EndOfContent();
    return;
  }
  // A build behind the home screen leaves the HUD hidden; retries and next levels pass false and
  // show it straight away.
  if (!isToHome)
    if (GameUI* hud = Hud()) hud->SetUp();
  isPlaying = true;
  playCount += 1;
}

void GameController::Clear() {
  // The HUD and the map are only deactivated here. The manager's selectedLevelMap is left set, so
  // LoadedMap can still return the map afterwards.
  if (GameUI* hud = Hud(); hud && hud->gameObject()->activeSelf()) hud->Deactive();
  isPlaying = false;
  if (LevelManager* manager = levelManager.get())
    if (LevelMap* map = manager->selectedLevelMap.get()) map->Deactive();
}

bool GameController::StartRun() {
  PlayerController* crowd = PlayerController::Instance.get();
  // isStart is not raised here; it refuses a second call only once the start of the crowd has
  // raised it.
  if (!isPlaying || isStart || isLevelDone || !crowd) return false;
  crowd->StartGame();
  return true;
}

// ---------------------------------------------------------------- win

void GameController::FinishLevel() {
  // Whichever ending comes first sets isLevelDone, so a late win cannot follow a loss, nor be
  // recorded twice.
  if (isLevelDone) return;
  const std::string l = LevelName(currentLevel);
  LogAnalyticsEvent("LEVEL_WIN_" + l);
  LogAnalyticsEvent(std::string("LEVEL_WIN_MODE_") + GameModeName(currentMode) + "_LV_" + l);
  isStart = false;
  isLevelDone = true;
  levelResult = LevelResult::Won;
  MyDebug::Log([&] { return "FINISH LEVEL " + std::to_string(currentLevel); }, gameObject());
  LogAnalyticsEvent("LEVEL_STAR_" + l + "_" + std::to_string(currentStar));
  // The win is stored before the sequence starts, so a sequence cut short by a new preparation
  // does not cost the player the progress.
  LevelProgress::RecordWin(currentLevel, currentMode, currentStar);
  // The name must match the one PrepareLevel stops, or an old sequence could put its result over
  // the next level.
  StartCoroutine(DoShowWin(), "DoShowWin");
}

Routine GameController::DoShowWin() {
  PlayerController* crowd = PlayerController::Instance.get();
  // The size is taken before the first wait, because the climb empties the list and the coins are
  // worked out from this count. Without a crowd it is 0 and the climb wait ends at once.
  const int score = crowd ? static_cast<int>(crowd->listCharacters.size()) : 0;
  membersAtWin = score;
  // The routine outlives many frames, so the crowd is held as a Ref and the plain pointer is
  // fetched again after waits in which it may have been destroyed.
  Ref<PlayerController> crowdRef(crowd);
  // The members leave the crowd one by one on the finish stairs. (The
  // condition is a named object: g++ 12 mishandles capturing temporaries
  // inside a co_await expression.)
  std::function<bool()> climbed = [crowdRef] {
    PlayerController* c = crowdRef.get();
    return !c || c->listCharacters.empty();
  };
  co_await WaitUntil(climbed);
  crowd = crowdRef.get();
  if (crowd) crowd->_isMoving = false;
  if (PlayerPrefs::GetInt("Vibration", 1) == 1) {
    MyDebug::Log("vibra", gameObject());
    Vibration::MediumImpact();
  }
  if (SoundManager* s = Sound()) s->PlaySFX(SFX::firework, 0.8f, 0.0f);
  if (EffectManager* effects = EffectManager::Instance.get()) {
    // The fireworks start at the main character, at the crowd's own position when there is none,
    // or at the origin when the crowd is gone.
    PlayerCharacter* main = crowd ? crowd->mainChar.get() : nullptr;
    effects->PlayFireWorkNew(main ? main->transform()->position()
                                  : (crowd ? crowd->transform()->position() : glm::vec3(0.0f)));
  }
  // With the default of 0.5 this pauses for one second between the fireworks and the result.
  co_await Wait(2.0f * timeWaitShowWin);
  ShowAdsInter();
  if (SoundManager* s = Sound()) {
    s->PlayMusic(SFX::menutheme, 1.0f);
    s->PlayWinClip(1.0f, 1.0f);
  }
  crowd = crowdRef.get();
  towerRows = crowd ? crowd->lists : std::vector<int>{};
  // The coins depend on the crowd size from before the climb and on the number of tower rows read
  // after it; a crowd that has been destroyed counts as no rows.
  const int earned = WinCoins(score, static_cast<int>(towerRows.size()));
  currentEarnedCoin = earned;
  // Rows and coins are stored before the flag is raised, with no wait between, so code polling
  // isWinShown finds them complete.
  isWinShown = true;
  if (GameUI* hud = Hud()) hud->ShowResult(currentLevel, earned, score);
  co_await Wait(1.2f);
  if (SoundManager* s = Sound()) s->StopMusic();
}

// ---------------------------------------------------------------- loss

void GameController::GameOver() {
  // A run already won is left as it is, even while its win sequence is still playing.
  if (isLevelDone) return;
  isStart = false;
  if (SoundManager* s = Sound()) s->PlayMusic(SFX::menutheme, 1.0f);
  isLevelDone = true;
  levelResult = LevelResult::Lost;
  if (GameUI* hud = Hud()) hud->ShowResultFail(currentLevel, currentEarnedCoin);
}

// ---------------------------------------------------------------- screens' requests

LevelMap* GameController::LoadedMap() {
  GameController* game = Instance.get();
  // A missing controller, manager or map each gives null, so callers need one check only.
  LevelManager* manager = game ? game->levelManager.get() : nullptr;
  return manager ? manager->selectedLevelMap.get() : nullptr;
}

void GameController::Retry() {
  // The flag is raised before the set-up so that code running during it can tell a retry from a
  // fresh start.
  isRetry = true;
  SetUp(currentLevel, currentMode, false, false);
  currentEarnedCoin = 0;
  if (MasterControl* hub = MasterControl::Instance.get()) hub->ShowInterstitialAd(nullptr);
}

void GameController::QuickContinue() {
  // The same level is rebuilt as in Retry, but without the retry flag and without the ad.
  SetUp(currentLevel, currentMode, false, false);
  currentEarnedCoin = 0;
}

void GameController::NextLevel() {
  MyDebug::Log("NEXT LEVEL", gameObject());
  currentEarnedCoin = 0;
  LevelManager* manager = levelManager.get();
  // Without a manager the total is 0, so the request falls through to the end-of-content panel and
  // the home screen.
  const int total = manager ? manager->GetTotalLevel(static_cast<int>(currentMode)) : 0;
  if (currentLevel < total) {
    // The prompt takes the place of the next level: DoShowRate ends in Close, so the player
    // returns to the home screen.
    if (RatePromptDue(currentMode, currentLevel)) {
      StartCoroutine(DoShowRate(), "DoShowRate");
      return;
    }
    // The pool is used only in Mode0, with isRandom set and the stored "RandomLevel" at 1, its
    // default. Otherwise level 7 is followed by level 8.
    const bool random =
        currentMode == GameMode::Mode0 && isRandom && PlayerPrefs::GetInt("RandomLevel", 1) == 1;
    const int next = random ? RandomLevelIndex() : currentLevel + 1;
    SetUp(next, currentMode, false, false);
    return;
  }
  EndOfContent();
  Close();
}

void GameController::EndOfContent() {
  if (FinishEndlessPanel* panel = FinishEndlessPanel::Instance.get())
    panel->SetUp(
        Localization::Get("/Common/AvailableNextUpdateText", "/Common/AvailableNextUpdateText"));
}

int GameController::RandomLevelIndex() {
  LevelManager* manager = levelManager.get();
  const int total = manager ? manager->GetTotalLevel(static_cast<int>(GameMode::Mode0)) : 0;
  const int n = total - randomIndex - 1;
  // A pool with no levels cannot be drawn from, so level 1 is given instead.
  if (n <= 0) {
    MyDebug::LogError("RandomIndex no valid!!! CHECK AGAIN", gameObject());
    return 1;
  }
  // The pool is built and shuffled on the first draw and again once it has been used up.
  if (randomArray.empty() || randomListLevel.empty()) {
    randomArray.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) randomArray[static_cast<size_t>(i)] = randomIndex + i;
    MixArray::Shuffle(randomArray);
    randomListLevel = randomArray;
  }
  const int level = randomListLevel.front();
  // Taking each drawn level out of the list keeps it from coming up again until the pool is
  // refilled.
  randomListLevel.erase(randomListLevel.begin());
  return level;
}

bool GameController::CheckNextLevelNew() {
  // The test is the one NextLevel makes. True tells the caller that the prompt has taken over and
  // will lead home by itself, so no other level should be started.
  if (!RatePromptDue(currentMode, currentLevel)) return false;
  StartCoroutine(DoShowRate(), "DoShowRate");
  return true;
}

Routine GameController::DoShowRate() {
  Ref<RatePanel> rate(RatePanel::Instance.get());
  if (RatePanel* panel = rate.get()) panel->SetUp();
  // A panel that is missing or destroyed counts as closed, so the routine cannot hang on it.
  std::function<bool()> rateOpen = [rate] { return rate && rate->gameObject()->activeSelf(); };
  co_await WaitWhile(rateOpen);
  // The setting is read only after the panel has closed, when the player's choice can be known.
  // Anything but 1 skips the thanks and goes straight home.
  if (PlayerPrefs::GetInt("Rate", 0) != 1) {
    Close();
    co_return;
  }
  Ref<MessagePanel> message(MessagePanel::Instance.get());
  if (MessagePanel* panel = message.get())
    panel->SetUp(Localization::Get("/Rate/ThankForReviewText", "/Rate/ThankForReviewText"),
                 Localization::Get("/Common/MessageText", "/Common/MessageText"), false);
  std::function<bool()> messageOpen = [message] {
    return message && message->gameObject()->activeSelf();
  };
  co_await WaitWhile(messageOpen);
  Close();
}

void GameController::QuickSkip() {
  // The skip is stored first, since NextLevel may replace currentLevel with the level it prepares.
  LevelProgress::RecordSkip(currentLevel, currentMode);
  currentEarnedCoin = 2;
  CoinManager::PayCoin(2);
  NextLevel();
  LogAnalyticsEvent("LEVEL_SKIP_" + LevelName(currentLevel));
}

void GameController::Close() {
  // A level left while time was slowed or stopped must not pass that on to the menus, where waits
  // run in game time.
  Time::SetTimeScale(1.0f);
  if (GameUI* hud = Hud()) hud->Close();
  Clear();
  // The home set-up comes last, after the HUD and the map are out of the way, and it also lowers
  // isLevelDone.
  if (Controller* app = Controller::Instance.get()) app->SetUpHome();
}

void GameController::ToLevelMenu() {
  Time::SetTimeScale(1.0f);
  if (GameUI* hud = Hud()) hud->Close();
  Clear();
  // The level list of the current family opens in place of the home screen, so SetUpHome is not
  // called on this way out.
  if (SelectLevelPanel* panel = SelectLevelPanel::Instance.get())
    panel->SetUp(static_cast<int>(currentMode));
}

void GameController::ToIQPackMenu() {
  // The level is taken down as on the other exits, but no screen is opened here; the caller has to
  // show one.
  Time::SetTimeScale(1.0f);
  if (GameUI* hud = Hud()) hud->Close();
  Clear();
}

void GameController::ShowAdsInter() {
  if (MasterControl* hub = MasterControl::Instance.get()) hub->ShowInterstitialAd(nullptr);
}

void GameController::ActiveUI() {
  if (GameUI* hud = Hud()) hud->Active();
}

// ---------------------------------------------------------------- crowd hand-outs

PlayerController* GameController::GetPlayer() {
  // The flag records that the player was asked for, even when the reference returned is null.
  isInitPlayer = true;
  return player.get();
}

void GameController::ClearPlayer() {
  MyDebug::Log("ClearPlayer", gameObject());
  // Only the flag is dropped; the reference stays, and the next GetPlayer hands it out again.
  if (isInitPlayer) isInitPlayer = false;
}

void GameController::SetUpPlayer(bool isToHome) {
  MyDebug::Log(isToHome ? "HOmePos: " : "RandomPos: ", gameObject());
}

void GameController::Reflect(TypeBuilder<GameController>& t) {
  // The strings are the names these members are registered under, so whatever looks them up by
  // name depends on the spelling. Run state such as isStart, isLevelDone and levelResult is not
  // registered.
  t.Field("levelManager", &GameController::levelManager)
      .Field("gameInfo", &GameController::gameInfo)
      .Field("isPlaying", &GameController::isPlaying)
      .Field("timeWaitShowWin", &GameController::timeWaitShowWin)
      .Field("timeDelayShowInter", &GameController::timeDelayShowInter)
      .Field("randomIndex", &GameController::randomIndex)
      .Field("currentStar", &GameController::currentStar)
      .Field("targetStarList", &GameController::targetStarList)
      .Field("timeHousePaint", &GameController::timeHousePaint)
      .Field("endClip", &GameController::endClip)
      .Field("player", &GameController::player)
      .Method("Retry", &GameController::Retry)
      .Method("NextLevel", &GameController::NextLevel)
      .Method("QuickSkip", &GameController::QuickSkip)
      .Method("QuickContinue", &GameController::QuickContinue)
      .Method("Close", &GameController::Close)
      .Method("ToLevelMenu", &GameController::ToLevelMenu)
      .Method("ToIQPackMenu", &GameController::ToIQPackMenu)
      .Method("ActiveUI", &GameController::ActiveUI);
}

TOV_REGISTER_COMPONENT(GameController)

}  // namespace tov
