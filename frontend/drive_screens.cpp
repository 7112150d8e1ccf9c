/*
 * Keeps a table of named screens, where an entry holds a drive script, optional stored values to
 * start from, and for some screens a direct call into the game with a second script after it.
 * FindDriveScreen looks an entry up by name, and a session is opened with the entry's prepareStore
 * before ReachDriveScreen gets it. ReachDriveScreen parses the scripts and plays them on the
 * runner it is given, with the action in between. An entry without prepareStore counts on a fresh
 * store, so its script depends on what the game shows a new player.
 */
#include "frontend/drive_screens.h"

#include "engine/store/player_prefs.h"
#include "frontend/drive_runner.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/levelflow/controller.h"
#include "game/levelflow/level_progress.h"
#include "game/screens/challenge_panels.h"
#include "game/screens/coin_shop_panel.h"
#include "game/screens/home.h"
#include "game/screens/level_challenge_panel.h"
#include "game/screens/message_panel.h"
#include "game/screens/spin_panel_old.h"

namespace tov::frontend {
namespace {

// The home screen with its level prepared behind it, intro over.
constexpr const char* kHome =
    "until Home 20\n"
    "wait 1\n";
// From the home screen, a tap on the empty middle starts the run.
constexpr const char* kStartRun =
    "until Home 20\n"
    "tap-at 540 1100\n"
    "until GameUI 2\n";

}  // namespace

// The list is built on the first call and lives in a static, so the pointers FindDriveScreen hands
// out stay valid while the program runs.
const std::vector<DriveScreen>& DriveScreens() {
  static const std::vector<DriveScreen> screens = [] {
    std::vector<DriveScreen> list;
    // The list has 31 entries, so one more still fits. Past 32, emplace_back would move the
    // entries and leave pointers from earlier add() calls dangling, so raise the number when
    // adding more.
    list.reserve(32);  // add() hands out pointers into it
    // Returns the new entry so that a caller can hang prepareStore on it in the same statement, or
    // keep the pointer to set an action.
    const auto add = [&list](const char* name, const char* summary, std::string script) {
      DriveScreen& s = list.emplace_back();
      s.name = name;
      s.summary = summary;
      s.script = std::move(script);
      return &s;
    };
    // The bot is chosen before the wait for the home screen, so its mode is already set when the
    // tap starts the run.
    const std::string greedyRun = std::string("bot greedy\n") + kStartRun;
    // There is no until here, because the picture is wanted before the home screen is up. At 0.02
    // seconds a frame, 1.2 seconds are 60 frames.
    add("loading", "the loader's progress bar while the game scene loads", "wait 1.2\n");
    add("home", "the home screen over the first level", kHome);
    add("hud", "the HUD three seconds into the first level, the greedy bot steering",
        greedyRun + "wait 3\n");
    add("win", "the win screen of the first level",
        greedyRun + "until ResultPanel 120\nwait 1.5\n");
    add("fail", "the fail screen of a level lost without steering",
        std::string("bot idle\n") + kStartRun + "until ResultPanelFail 120\nwait 3\n")
        ->prepareStore = [](const DateTime&) {
      PrefInfo::SetTotalUnlockedLevel(21, GameMode::Mode0);
    };
    add("lives", "the out-of-lives panel, opened by the play button with no life left",
        std::string(kHome) + "tap PlayButton\nuntil HeartPanel 3\nwait 1\n")
        ->prepareStore = [](const DateTime& now) {
      // With a life left, the tap on the play button would not lead to HeartPanel. The last loss
      // is set to the time the game starts at, so no time has passed since it.
      PrefInfo::SetHeart(0);
      PrefInfo::SetLastDieTime(now);
    };
    // Two runs are played, with a return to the home screen between them. The bot command comes
    // once, at the top, so the second run relies on the runner keeping that mode.
    add("rank", "the rank board of the second win screen after it climbed",
        greedyRun +
            "until ResultPanel 120\n"
            "wait 2\n"
            "tap NextButton\n"
            "until Home 20\n"
            "wait 1\n"
            "tap-at 540 1100\n"
            "until ResultPanel 120\n"
            "wait 4\n");
    DriveScreen* message = add("message", "the message box over the home screen", kHome);
    message->action = [] {
      // Without an instance the action does nothing, and the until in afterAction is what turns
      // that into an error. The other actions that look up an Instance work the same way.
      if (MessagePanel* box = MessagePanel::Instance.get())
        box->SetUp(Localization::Get("/Common/AvailableNextUpdateText"),
                   Localization::Get("/Common/MessageText"), false);
    };
    message->afterAction = "until MessagePanel 1\nwait 1\n";
    add("settings", "the settings panel opened from the home screen",
        std::string(kHome) + "tap SettingsButton\nuntil SettingPanel 3\nwait 1\n");
    add("language", "the language panel opened from the settings panel",
        std::string(kHome) +
            "tap SettingsButton\nuntil SettingPanel 3\nwait 1\n"
            "tap LanguageButton\nuntil LanguagePanel 3\nwait 1\n");
    add("pause", "the pause panel two seconds into the first level, the run frozen behind it",
        greedyRun + "wait 2\ntap PauseButton\nuntil PausePanel 3\nwait 1\n");
    add("level-select", "the level select on the page of level 30, after 29 wins",
        std::string(kHome) + "tap LevelSelectButton\nuntil SelectLevelPanel 3\nwait 1\n")
        ->prepareStore = [](const DateTime&) {
      // Wins are recorded for levels 1 to 29, which leaves level 30 as the next one to play.
      for (int level = 1; level < 30; ++level) LevelProgress::RecordWin(level, GameMode::Mode0, 3);
    };
    add("hint", "the first level's hint, bought with a hint from the wallet",
        greedyRun + "wait 1\ntap HintButton\nuntil HintPanel 2\nwait 1\n")
        ->prepareStore = [](const DateTime&) { PrefInfo::SetHint(3); };
    // The script is the same as for the hint entry; the stored level 20 is what leads to a
    // different hint.
    add("hint-picture", "the picture hint of level 20, bought with a hint from the wallet",
        greedyRun + "wait 1\ntap HintButton\nuntil HintPanel 2\nwait 1\n")
        ->prepareStore = [](const DateTime&) {
      PrefInfo::SetTotalUnlockedLevel(20, GameMode::Mode0);
      PrefInfo::SetHint(3);
    };
    add("out-of-hints", "the out-of-hints offer, opened by the hint button with no hint left",
        greedyRun + "wait 1\ntap HintButton\nuntil OverHintPanel 2\nwait 1\n")
        ->prepareStore = [](const DateTime&) { PrefInfo::SetHint(0); };
    DriveScreen* end =
        add("end-of-content", "the end-of-content notice for a level past the main family's last",
            kHome);
    end->action = [] {
      // Asks for the level one past the total: with 100 levels it would be 101. Taking the count
      // from the game keeps this right when levels are added.
      if (Controller* app = Controller::Instance.get())
        app->PlayChallenge(app->GetTotalLevel(GameMode::Mode0) + 1, GameMode::Mode0, true);
    };
    end->afterAction = "until FinishEndlessPanel 1\nwait 1\n";
    // Relies on the fresh store: with the family already open, the button would not bring up the
    // notice.
    add("mode-locked", "the notice of a challenge button pressed before its family opens",
        std::string(kHome) + "tap ModeButton1\nuntil MessagePanel 2\nwait 1\n");
    DriveScreen* grid =
        add("challenge-levels",
            "the level grid of the first challenge, 13 of its 40 open levels played", kHome);
    grid->prepareStore = [](const DateTime&) {
      PrefInfo::SetTotalUnlockedLevel(52, GameMode::Mode0);
      // With 14 as the unlocked level, levels 1 to 13 count as played, which is the 13 in the
      // summary.
      PrefInfo::SetTotalUnlockedLevel(14, GameMode::Mode1);
    };
    grid->action = [] {
      if (LevelChallengePanel* panel = LevelChallengePanel::Instance.get())
        panel->SetUp(GameMode::Mode1);
    };
    grid->afterAction = "until LevelChallengePanel 1\nwait 1\n";
    DriveScreen* opened =
        add("new-challenge", "the announcement of the first challenge, opened at level 16", kHome);
    opened->prepareStore = [](const DateTime&) {
      PrefInfo::SetTotalUnlockedLevel(16, GameMode::Mode0);
      PrefInfo::SetHint(3);
    };
    opened->action = [] {
      if (NewChallengePanel* panel = NewChallengePanel::Instance.get())
        panel->SetUp(GameMode::Mode1);
    };
    opened->afterAction = "until NewChallengePanel 1\nwait 1\n";
    add("modes", "the home screen with every challenge open and a level of each waiting", kHome)
        ->prepareStore = [](const DateTime&) {
      // Progress is stored for Mode0 alone, so the challenges are open but still unplayed.
      PrefInfo::SetTotalUnlockedLevel(52, GameMode::Mode0);
    };
    add("daily", "the daily gifts on the third day, the first two taken, the third waiting",
        std::string(kHome) + "tap DailyGiftButton\nuntil UIDailyGiftPanel 3\nwait 1\n")
        ->prepareStore = [](const DateTime& now) {
      // Two calls for the two gifts already taken. The last login is then put a day back so that
      // the third gift is due: a game starting on 24 December stores 23 December.
      PrefInfo::SetCurrentDailyGiftIndex();
      PrefInfo::SetCurrentDailyGiftIndex();
      PrefInfo::SaveTimeLastLogin(FormatLongDate(now.AddDays(-1)));
    };
    // The last wait is 0.6 seconds, or 30 frames; a much longer one could miss the coins in
    // flight.
    add("daily-claimed", "the daily gifts just after the third was claimed, the coins flying in",
        std::string(kHome) +
            "tap DailyGiftButton\nuntil UIDailyGiftPanel 3\nwait 1\ntap ClaimButton\nwait 0.6\n")
        ->prepareStore = [](const DateTime& now) {
      PrefInfo::SetCurrentDailyGiftIndex();
      PrefInfo::SetCurrentDailyGiftIndex();
      PrefInfo::SaveTimeLastLogin(FormatLongDate(now.AddDays(-1)));
    };
    // The services' screens: the test network's advertisements and the store.
    const std::string winScreen = greedyRun + "until ResultPanel 120\nwait 1.5\n";
    add("ad", "the test network's rewarded card, asked for by the win screen's doubled coins",
        winScreen + "tap DoubleButton\nuntil AdCardPanel 3\nwait 1\n");
    add("banner", "the test network's banner under the home screen",
        std::string(kHome) + "wait 5\n");
    add("purchase", "the purchase sheet of the ad removal, opened by the home's remove-ads button",
        std::string(kHome) + "tap NoAdsButton\nuntil PurchasePanel 3\nwait 1\n");
    // The ad command has to come before the tap, since the tap is what asks for the advertisement.
    add("no-internet", "the no-internet notice after a doubled-coins offer found no advertisement",
        winScreen + "ad unavailable\ntap DoubleButton\nuntil UINoInternetPanel 5\nwait 1\n");
    // The fortune wheels and the rate prompt.
    add("wheel", "the fortune wheel opened from the home screen, its free turn due",
        std::string(kHome) + "tap SpinButton\nuntil SpinPanel 3\nwait 1\n");
    DriveScreen* legacy = add(
        "legacy-wheel", "the legacy fortune wheel over the home screen, its free turn due", kHome);
    legacy->action = [] {
      // As a wheel button would: the panel up, the home screen asleep behind it.
      if (SpinPanelOld* panel = SpinPanelOld::Instance.get()) panel->SetUp();
      if (Home* home = Home::Instance.get()) home->Deactive();
    };
    legacy->afterAction = "until SpinPanelOld 1\nwait 1\n";
    // Star3 is the fourth star, as the names count from 0.
    add("rate", "the rate prompt after the first win, four stars chosen",
        winScreen + "tap NextButton\nuntil RatePanel 5\nwait 1\ntap Star3\nwait 0.5\n")
        ->prepareStore = [](const DateTime&) { PlayerPrefs::SetInt("level_show_rate", 1); };
    add("shop", "the skin shop opened from the home screen, a few skins owned and one worn",
        std::string(kHome) + "tap ShopButton\nuntil ShopPanel 3\nwait 1\n")
        ->prepareStore = [](const DateTime&) {
      PrefInfo::SetCoin(750);
      PrefInfo::SetUnlocked(1, true, 0);
      PrefInfo::SetUnlocked(2, true, 0);
      PrefInfo::SetCurrentSkin(2, 0);
      PlayerPrefs::SetInt("SkinAds5", 1);
    };
    DriveScreen* coinShop =
        add("coin-shop", "the coin shop: a hint for a video and the store's coin packs", kHome);
    coinShop->action = [] {
      if (CoinShopPanel* panel = CoinShopPanel::Instance.get()) panel->SetUp();
    };
    coinShop->afterAction = "until CoinShopPanel 2\nwait 1\n";
    return list;
  }();
  return screens;
}

bool ReachDriveScreen(const DriveScreen& screen, DriveRunner& runner, std::string& error) {
  // Parses the whole text before running it, and puts the screen's name in front of the cause.
  // Empty text parses to no commands, so an action with no afterAction still counts as reached.
  const auto play = [&](const std::string& text) {
    const DriveScript script = DriveScriptParser::Parse(text);
    if (!script.ok()) {
      error = "the " + screen.name + " screen's script: " + script.error;
      return false;
    }
    if (runner.Run(script, [](const std::string&) {})) return true;
    error = "the game did not reach the " + screen.name + " screen (" + runner.failure() + ")";
    return false;
  };
  if (!play(screen.script)) return false;
  // Without an action, afterAction is not played even if it is set.
  if (!screen.action) return true;
  // Runs between frames: the world does not step again until afterAction plays, so that script
  // must leave time for what was opened to appear.
  screen.action();
  return play(screen.afterAction);
}

const DriveScreen* FindDriveScreen(std::string_view name) {
  // The match is exact and case-sensitive; of two entries with the same name the first would be
  // found.
  for (const DriveScreen& s : DriveScreens())
    if (s.name == name) return &s;
  return nullptr;
}

std::string DriveScreenNames() {
  std::string out;
  // The separator goes in front of a name once out holds something, so the text has no comma at
  // either end.
  for (const DriveScreen& s : DriveScreens()) out += (out.empty() ? "" : ", ") + s.name;
  return out;
}

}  // namespace tov::frontend
