#pragma once
#include <array>
#include <string>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/foundation/game_mode.h"
#include "game/levelflow/loading_level.h"

namespace tov {

// The app controller, the game scene's entry point: at creation it fixes the
// frame rate, writes the first run's values and, after timeDelaySetupHome,
// builds the home screen through the menu controller. Every level started
// from a menu goes through PlayChallenge, which prepares it behind the
// loading overlay. It also answers which levels of the extra families are
// open and whether the pointer is over the UI.
class Controller : public Component {
 public:
  static constexpr int kTargetFrameRate = 60;
  static constexpr int kUnlockColumns = 18;
  static constexpr float kOpenGameVolume = 0.6f;
  static constexpr float kLoadingFillSeconds = 0.38f;
  static constexpr float kHomeWait = 0.5f;      // before a level is built behind the home screen
  static constexpr float kOverlayAfter = 0.5f;  // the overlay stays this long after the build
  // What a start under the UnlockAll build mode puts in the wallet.
  static constexpr int kUnlockAllCoins = 50000;
  static constexpr int kUnlockAllGems = 5000;
  static constexpr int kUnlockAllHints = 500;

  static inline Ref<Controller> Instance;
  static inline std::array<std::string, 4> MODE_NAMES = {"Classic", "Challenge", "Puzzle",
                                                         "Expert"};
  // Row r: the levels of Mode0 at which family r + 1 opens ten more levels,
  // in pairs (15 + 10r + 30k, 20 + 10r + 30k); row 3 is never reached.
  static constexpr std::array<std::array<int, kUnlockColumns>, 4> kLevelChallengeUnlock = [] {
    std::array<std::array<int, kUnlockColumns>, 4> rows{};
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < kUnlockColumns / 2; ++k) {
        rows[r][2 * k] = 15 + 10 * r + 30 * k;
        rows[r][2 * k + 1] = 20 + 10 * r + 30 * k;
      }
    rows[3].fill(1000);
    return rows;
  }();

  Ref<GameObject> pleaseWaitPanel;
  float timeDelaySetupHome = 0.1f;  // game seconds from creation to the first home screen
  Ref<LoadingLevel> loadingLevel;
  std::array<std::array<int, kUnlockColumns>, 4> levelChallengeUnlock = kLevelChallengeUnlock;

  void Awake() override;
  void OnDestroy() override;

  void SetUpHome();
  void SetUp() { SetUpHome(); }
  // Starts a level from a menu; a level the family does not have opens the
  // end-of-content panel instead.
  void PlayChallenge(int level, GameMode mode, bool delay);
  // Plays the open sound and builds the level behind the loading overlay
  // (after a short wait when it comes from the home screen).
  void PrepareLevel(int level, GameMode mode, bool isHome);
  // The family row (0 to 2) with an unlock threshold equal to the level, or
  // -1; isFirst tells the first of a pair from the second.
  int IsAtUnlockLevel(int currentLevel, bool& isFirst) const;
  // Levels of an extra family open to the player.
  int GetMaxLevel(GameMode currentMode) const;
  int GetTotalLevel(GameMode mode) const;
  bool IsPointerOverUIObject() const;
  void OnLanguageChanged();

  // The first-run rating: 80 plus a share per unlocked level of Mode0.
  static float FirstRunRating(int unlockedLevel);

  static void Reflect(TypeBuilder<Controller>& t) {
    t.Field("pleaseWaitPanel", &Controller::pleaseWaitPanel)
        .Field("timeDelaySetupHome", &Controller::timeDelaySetupHome)
        .Field("loadingLevel", &Controller::loadingLevel)
        .Method("SetUpHome", &Controller::SetUpHome);
  }

 private:
  void WriteFirstRunValues();
  Routine StartUp();
  Routine SetUpLevel(int level, GameMode mode, bool isHome);
  // Opens the end-of-content panel over a blocked home screen.
  void RefuseLevel();
};

}  // namespace tov
