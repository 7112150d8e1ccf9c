/*
 * Starts the app and takes level requests from the menus. Awake writes the first values and leaves
 * the home screen to a delayed routine; PlayChallenge checks the level number and hands over to
 * SetUpLevel, which builds the level through GameController while the overlay is up. Both a number
 * out of range and a failed build end in RefuseLevel. The screens are looked up at each use and
 * skipped when absent.
 */
#include "game/levelflow/controller.h"

#include <algorithm>
#include <string>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/event_system.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/feedback/sound_manager.h"
#include "game/foundation/my_debug.h"
#include "game/levelflow/game_controller.h"
#include "game/levelflow/menu_controller.h"
#include "game/screens/finish_endless_panel.h"
#include "game/screens/home.h"
#include "game/services/master_control.h"

namespace tov {
namespace {

constexpr const char* kFirstRunKey = "IQTest";
constexpr float kBaseRating = 80.0f;

}  // namespace

void Controller::Awake() {
  gameObject()->world().SetTargetFrameRate(kTargetFrameRate);
  if (Instance) return;
  Instance.Reset(this);
  WriteFirstRunValues();
  StartCoroutine(StartUp(), "StartUp");
}

void Controller::OnDestroy() {
  // A duplicate that never registered must not clear the reference to the live controller.
  if (Instance.get() == this) Instance.Reset();
}

float Controller::FirstRunRating(int unlockedLevel) {
  float rating = kBaseRating;
  Random& random = Random::Global();
  // For 150 unlocked levels, 99 steps add 34.65 to 44.55 and 51 steps add 7.65 to 12.75, so the
  // rating lands between about 122.3 and 137.3. With none unlocked it stays at 80.
  for (int i = 1; i <= unlockedLevel; ++i) {
    if (i < 100)
      rating += random.Range(0.35f, 0.45f);
    else if (i < 200)
      rating += random.Range(0.15f, 0.25f);
    else
      rating += random.Range(0.05f, 0.1f);
  }
  return rating;
}

void Controller::WriteFirstRunValues() {
  StoreBatch batch(PlayerPrefs::Store());
  // The marker is stored along with the rating, so later starts keep the rating the player has
  // reached.
  if (PlayerPrefs::GetInt(kFirstRunKey, 0) == 0) {
    PlayerPrefs::SetInt(kFirstRunKey, 1);
    PrefInfo::SetIQ(FirstRunRating(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0)));
  }
  const MasterControl* hub = MasterControl::Instance.get();
  // Unlike the rating, these amounts are set again on every start in this mode, replacing the
  // stored balance instead of adding to it.
  if (hub && hub->adsState == AdsState::UnlockAll) {
    PrefInfo::SetCoin(kUnlockAllCoins);
    PrefInfo::SetGem(kUnlockAllGems);
    PrefInfo::SetHint(kUnlockAllHints);
  }
}

Routine Controller::StartUp() {
  co_await Wait(timeDelaySetupHome);
  SetUpHome();
}

void Controller::SetUpHome() {
  if (GameController* game = GameController::Instance.get()) game->isLevelDone = false;
  if (MenuController* menu = MenuController::Instance.get()) menu->SetUp();
}

void Controller::PlayChallenge(int level, GameMode mode, bool delay) {
  MyDebug::Log([&] { return "LEVEL: " + std::to_string(level) + " " + GameModeName(mode); },
               gameObject());
  Home* home = Home::Instance.get();
  // Level numbers start at 1: nothing below exists either.
  if (level < 1 || GetTotalLevel(mode) < level) {
    RefuseLevel();
    return;
  }
  if (home) home->isStarted = true;
  // The delay flag arrives as isHome and adds the wait before the build.
  PrepareLevel(level, mode, delay);
  if (home) home->Hide();
}

void Controller::RefuseLevel() {
  Home* home = Home::Instance.get();
  if (home && home->gameObject()->activeSelf()) home->Deactive();
  if (FinishEndlessPanel* panel = FinishEndlessPanel::Instance.get())
    panel->SetUp(
        Localization::Get("/Common/AvailableNextUpdateText", "/Common/AvailableNextUpdateText"));
  if (home) home->isStarted = true;
}

void Controller::PrepareLevel(int level, GameMode mode, bool isHome) {
  if (SoundManager* sound = SoundManager::Instance.get())
    sound->PlaySFX(SFX::openGame, kOpenGameVolume, 0.0f);
  StartCoroutine(SetUpLevel(level, mode, isHome), "SetUpLevel");
}

Routine Controller::SetUpLevel(int level, GameMode mode, bool isHome) {
  // The overlay is held as a Ref and read again after the waits, because it may be destroyed while
  // the routine is suspended.
  Ref<LoadingLevel> overlay = loadingLevel;
  if (LoadingLevel* o = overlay.get()) {
    o->Active();
    o->Load(kLoadingFillSeconds);
  }
  if (isHome) co_await Wait(kHomeWait);
  GameController* game = GameController::Instance.get();
  // The last argument keeps GameController from setting up the HUD during this build.
  if (game) game->SetUp(level, mode, false, true);
  // A level the content cannot give (a missing or broken file; the reason is
  // in the log) is refused like one the family does not have, rather than
  // leaving a home screen whose tap starts nothing.
  const bool missing = game && !game->levelError.empty();
  // From the home screen the two waits add up to one second before the overlay goes.
  co_await Wait(kOverlayAfter);
  if (LoadingLevel* o = overlay.get()) o->Deactive();
  if (missing) RefuseLevel();
}

int Controller::IsAtUnlockLevel(int currentLevel, bool& isFirst) const {
  // Row 3 holds only filler and is not searched. Level 30 is found in row 1, column 1, so the
  // result is 1 with isFirst false; level 45 gives row 0 with isFirst true.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < kUnlockColumns; ++c)
      if (levelChallengeUnlock[r][c] == currentLevel) {
        isFirst = c % 2 == 0;
        return r;
      }
  isFirst = false;
  return -1;
}

int Controller::GetMaxLevel(GameMode currentMode) const {
  const int row = static_cast<int>(currentMode) - 1;
  if (row < 0 || row >= static_cast<int>(levelChallengeUnlock.size())) return 0;
  const int unlocked = PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0);
  int open = 0;
  // The comparison is strict: with 20 levels unlocked, row 0 counts only its threshold 15 and
  // opens 10 levels; with 21 it opens 20. The cap keeps the answer within the levels that exist.
  for (int threshold : levelChallengeUnlock[row])
    if (threshold < unlocked) open += 10;
  return std::min(open, GetTotalLevel(currentMode));
}

int Controller::GetTotalLevel(GameMode mode) const {
  const GameController* game = GameController::Instance.get();
  // The game's own catalogue comes first, then the registered one, then the built-in table, so a
  // total is available even before a level manager exists.
  const LevelManager* levels = game ? game->levelManager.get() : nullptr;
  if (!levels) levels = LevelManager::Instance.get();
  return levels ? levels->GetTotalLevel(static_cast<int>(mode))
                : LevelManager::kTotalLevels[static_cast<size_t>(mode)];
}

bool Controller::IsPointerOverUIObject() const {
  const EventSystem* events = gameObject()->world().GetSystem<EventSystem>();
  return events && events->IsPointerOverUI();
}

void Controller::OnLanguageChanged() {
  // The names are static, so one call changes them for every reader.
  for (size_t i = 0; i < MODE_NAMES.size(); ++i)
    MODE_NAMES[i] = Localization::Get("Common/Mode" + std::to_string(i), MODE_NAMES[i]);
}

TOV_REGISTER_COMPONENT(Controller)

}  // namespace tov
