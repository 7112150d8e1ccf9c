/*
 * Turns a level number and a bot choice into a finished run and its figures. RunLevel checks the
 * options, opens the level in a fresh world, lets it settle, then loops one frame at a time: read
 * the outcome, let the bot steer, step the world. The recorder's clock supplies the time used for
 * the bot, the timeout and the result. Failures come back as a result of "error" with a message.
 * ParseSteer turns text into the drags a scripted run takes, and ToJson lays out the result.
 */
#include "game/sim/sim_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/store/open_store.h"
#include "engine/store/player_prefs.h"
#include "game/foundation/my_debug.h"
#include "game/levelflow/game_controller.h"
#include "game/run/player_controller.h"
#include "game/run/run_context.h"
#include "game/sim/level_session.h"
#include "game/sim/run_recorder.h"

namespace tov::sim {
namespace {

constexpr float kFrame = 0.02f;         // one physics step per frame
constexpr double kSettleSeconds = 0.3;  // the crowd's main member shows again after 0.2 s

}  // namespace

nlohmann::ordered_json SimResult::ToJson() const {
  nlohmann::ordered_json j;
  j["mode"] = mode;
  j["level"] = level;
  j["result"] = result;
  if (!error.empty()) j["error"] = error;
  j["start_members"] = startMembers;
  j["members_at_win"] = membersAtWin;
  j["peak_members"] = peakMembers;
  j["tower_rows"] = towerRows;
  j["coins"] = coins;
  j["coin_pickups"] = coinPickups;
  // Rounds to hundredths, so 12.3456 is written as 12.35.
  j["sim_seconds"] = std::round(simSeconds * 100.0) / 100.0;
  return j;
}

// Cuts the text at commas and each entry at its first colon: "1.5:-200,3:80" gives a drag of -200
// at 1.5 s and one of 80 at 3 s. One trailing comma is accepted, but an empty entry between commas
// fails for want of a colon. On failure `out` keeps the entries before the bad one.
bool ParseSteer(const std::string& text, std::vector<ScriptedDrag>& out, std::string& error) {
  out.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t comma = text.find(',', start);
    const std::string entry =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    start = comma == std::string::npos ? text.size() : comma + 1;
    const size_t colon = entry.find(':');
    if (colon == std::string::npos) {
      error = "steer entry '" + entry + "' is not T:DX";
      return false;
    }
    const std::string ts = entry.substr(0, colon), ds = entry.substr(colon + 1);
    char* end = nullptr;
    const double t = std::strtod(ts.c_str(), &end);
    // strtod stops at the first character it cannot use, so *end exposes trailing text such as
    // "2s". It also accepts "inf" and "nan", hence the isfinite test, and an empty string leaves
    // *end at the terminator, hence the test for empty.
    if (ts.empty() || *end != '\0' || !std::isfinite(t) || t < 0) {
      error = "steer entry '" + entry + "': time '" + ts + "' is not a number of seconds >= 0";
      return false;
    }
    const double dx = std::strtod(ds.c_str(), &end);
    if (ds.empty() || *end != '\0' || !std::isfinite(dx) || std::fabs(dx) > 100000.0) {
      error = "steer entry '" + entry + "': drag '" + ds + "' is not a number of pixels";
      return false;
    }
    out.push_back({t, static_cast<float>(dx)});
  }
  if (out.empty()) {
    error = "no steer entries";
    return false;
  }
  return true;
}

SimResult RunLevel(const SimOptions& o) {
  SimResult result;
  result.mode = GameModeName(o.mode);
  result.level = o.level;
  std::unique_ptr<Bot> bot;
  if (!o.steer.empty()) {
    // The default bot is "greedy", so a caller with a script must set "idle" explicitly.
    if (o.bot != "idle") {
      result.result = "error";
      result.error = "a steer script plays instead of a bot: use it with the idle bot";
      return result;
    }
    bot = std::make_unique<ScriptBot>(o.steer);
  } else {
    bot = MakeBot(o.bot);
  }
  if (!bot) {
    result.result = "error";
    result.error = "unknown bot '" + o.bot + "'";
    return result;
  }
  // Seeded before the level opens, so random numbers drawn while loading repeat too.
  if (o.seed) Random::Global().Reseed(*o.seed);
  // Debug lines never change what the game does; a simulation does not write them.
  struct DebugOff {
    // The initializer saves the old flag before the constructor body clears it; the destructor
    // restores it on every return path.
    bool was = MyDebug::allowDebug;
    DebugOff() { MyDebug::allowDebug = false; }
    ~DebugOff() { MyDebug::allowDebug = was; }
  } debugOff;
  PlayerPrefs::SetStore(OpenStore(o.store));

  World world;
  RunEventLog log(o.events);
  if (o.eventsWithLevel) log.SetContext({{"mode", result.mode}, {"level", result.level}});
  LevelSession session;
  std::string error;
  if (!session.Open(world, o.mode, o.level, o.levelFile, error)) {
    result.result = "error";
    result.error = error;
    return result;
  }
  RunRecorder recorder(world, log);
  // 0.3 / 0.02 gives 15 steps; rounding keeps a float quotient just under 15 from being cut to 14.
  world.StepFrames(static_cast<int>(std::lround(kSettleSeconds / kFrame)), kFrame);
  PlayerController* crowd = session.crowd();
  if (!crowd || crowd->listCharacters.empty()) {
    result.result = "error";
    result.error = "the level has no crowd with members";
    return result;
  }
  const TrackScan track = TrackScan::Of(session.playCopy());
  // Attached after settling and before StartRun, so the settling time is not counted and the start
  // itself is watched.
  recorder.Attach(session.playCopy());
  result.startMembers = static_cast<int>(crowd->listCharacters.size());
  GameController* game = session.game();
  if (!game || !game->StartRun()) {
    result.result = "error";
    result.error = "the level's crowd cannot start";
    return result;
  }

  Finger finger(*Input::state(), static_cast<float>(Screen::width()));
  BotView view;
  view.track = &track;
  while (true) {
    const double t = recorder.Now();
    crowd = session.crowd();
    const int size = crowd ? static_cast<int>(crowd->listCharacters.size()) : 0;
    result.peakMembers = std::max(result.peakMembers, size);
    // Outcomes are tested before the timeout, so a run that ends on the frame that passes the
    // limit still counts as won or lost. A win not yet shown keeps the loop stepping, and can
    // still time out.
    if (game->levelResult == LevelResult::Lost) {
      result.result = "lost";
      break;
    }
    if (game->levelResult == LevelResult::Won && game->isWinShown) {
      // the finish climb is over and the win is paid
      result.result = "won";
      result.membersAtWin = game->membersAtWin;
      result.towerRows = game->towerRows;
      result.coins = game->currentEarnedCoin;
      log.Add(t, "coins_earned", {{"coins", result.coins}});
      break;
    }
    if (t > o.timeout) {
      result.result = "timeout";
      break;
    }
    view.crowd = crowd;
    view.t = t;
    view.levelDone = game->isLevelDone;
    view.movementPerSwipe = Tuning().movementPerSwipe;
    view.maxRangeX = Tuning().maxRangeX;
    // The bot decides on the state the last step left, and its finger moves before the next step
    // runs.
    bot->Frame(view, finger);
    finger.Frame();
    world.Step(kFrame);
  }
  result.simSeconds = recorder.Now();
  result.coinPickups = log.Count("coin");
  return result;
}

}  // namespace tov::sim
