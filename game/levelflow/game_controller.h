#pragma once
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/foundation/game_mode.h"
#include "game/levelflow/level_manager.h"
#include "game/run/game_info.h"

namespace tov {

class PlayerController;

// How the run of the level being played ended.
enum class LevelResult { None = 0, Won = 1, Lost = 2 };

// The level play controller: sets a level up (map, HUD, counters), records a
// win in the stored progress and runs the timed win sequence that ends on
// the win screen, hands a loss over to the fail screen, and answers the
// screens' retry, skip, next level and home requests. Past the main family's
// last level the next levels come from a shuffled pool.
//
// Driving one level from code (tools, scenario tests), in a world holding
// this controller with its LevelManager:
//   game->SetUp(level, mode, false, false);  // map, fresh play copy, HUD
//   if (!game->levelError.empty()) ...       // the level could not be loaded
//   game->StartRun();                        // the crowd starts running
//   step the world until game->levelResult != LevelResult::None (won or lost);
//   for a win keep stepping until game->isWinShown: the finish climb is over
//   and the coins are known. Then read membersAtWin (crowd size when the
//   last group was cleared), towerRows (the finish tower's row sizes, top
//   first) and currentEarnedCoin (the coins the win screen pays).
class GameController : public Component {
 public:
  static inline Ref<GameController> Instance;

  Ref<LevelManager> levelManager;
  GameMode currentMode = GameMode::Mode0;
  int currentLevel = 1;
  int currentEarnedCoin = 0;  // coins of the current result
  int playCount = 0;          // level preparations since start
  bool canTap = false;
  bool isRandom = false;   // next levels of Mode0 come from the random pool
  int randomIndex = 1;     // lowest level of the random pool
  bool isPlaying = false;  // a level is prepared and not cleared
  float timeWaitShowWin = 0.5f;
  float timeDelayShowInter = 1.2f;
  std::string endClip;
  bool isLevelDone = false;  // the run is over; blocks a second ending and the steering
  int currentStar = 0;
  std::vector<int> targetStarList;
  GameInfo gameInfo;
  bool isStart = false;  // the crowd has started running
  float timeHousePaint = 0.0f;
  bool isRetry = false;
  std::vector<int> randomArray;      // the last shuffled pool
  std::vector<int> randomListLevel;  // pool levels not handed out yet, in draw order
  bool isInitPlayer = false;
  Ref<PlayerController> player;

  // What tools and tests read about the run of the level being played;
  // reset by every preparation.
  LevelResult levelResult = LevelResult::None;
  int membersAtWin = 0;        // crowd size when the win sequence began
  std::vector<int> towerRows;  // the finish tower's rows when the coins were computed
  bool isWinShown = false;     // the win sequence computed the coins and handed over
  std::string levelError;      // why the last preparation found no level ("" if it did)

  void Awake() override;
  void OnDestroy() override;

  void Init();
  void SetUp(int level, GameMode mode, bool isFromMenu, bool delay);
  void PrepareLevel(int level, GameMode mode, bool isToHome);
  void Clear();
  void FinishLevel();
  void GameOver();
  void Retry();
  // The map of the level being played, or null.
  static LevelMap* LoadedMap();
  void QuickContinue();
  void NextLevel();
  int RandomLevelIndex();
  bool CheckNextLevelNew();
  void QuickSkip();
  void Close();
  void ToLevelMenu();
  void ToIQPackMenu();
  void ShowAdsInter();
  void ActiveUI();
  PlayerController* GetPlayer();
  void ClearPlayer();
  void SetUpPlayer(bool isToHome);

  // The timed routines of the win and of the rate prompt; started on this
  // controller by FinishLevel and by the rate checks.
  Routine DoShowWin();
  Routine DoShowRate();

  // Starts the crowd of the prepared level (what the home screen's first
  // tap does). False when no level is prepared, it already runs or is over.
  bool StartRun();

  static void Reflect(TypeBuilder<GameController>& t);

 private:
  void EndOfContent();
};

}  // namespace tov

TOV_ENUM_NAMES(tov::LevelResult, {tov::LevelResult::None, "None"}, {tov::LevelResult::Won, "Won"},
               {tov::LevelResult::Lost, "Lost"})
