#include "frontend/drive_screens.h"

#include "frontend/drive_runner.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/screens/message_panel.h"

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

const std::vector<DriveScreen>& DriveScreens() {
  static const std::vector<DriveScreen> screens = [] {
    std::vector<DriveScreen> list;
    list.reserve(16);  // add() hands out pointers into it
    const auto add = [&list](const char* name, const char* summary, std::string script) {
      DriveScreen& s = list.emplace_back();
      s.name = name;
      s.summary = summary;
      s.script = std::move(script);
      return &s;
    };
    const std::string greedyRun = std::string("bot greedy\n") + kStartRun;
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
      PrefInfo::SetHeart(0);
      PrefInfo::SetLastDieTime(now);
    };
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
      if (MessagePanel* box = MessagePanel::Instance.get())
        box->SetUp(Localization::Get("/Common/AvailableNextUpdateText"),
                   Localization::Get("/Common/MessageText"), false);
    };
    message->afterAction = "until MessagePanel 1\nwait 1\n";
    // The services' screens: the test network's advertisements and the store.
    const std::string winScreen = greedyRun + "until ResultPanel 120\nwait 1.5\n";
    add("ad", "the test network's rewarded card, asked for by the win screen's doubled coins",
        winScreen + "tap DoubleButton\nuntil AdCardPanel 3\nwait 1\n");
    add("banner", "the test network's banner under the home screen",
        std::string(kHome) + "wait 5\n");
    add("purchase", "the purchase sheet of the ad removal, opened by the home's remove-ads button",
        std::string(kHome) + "tap NoAdsButton\nuntil PurchasePanel 3\nwait 1\n");
    add("no-internet", "the no-internet notice after a doubled-coins offer found no advertisement",
        winScreen + "ad unavailable\ntap DoubleButton\nuntil UINoInternetPanel 5\nwait 1\n");
    return list;
  }();
  return screens;
}

bool ReachDriveScreen(const DriveScreen& screen, DriveRunner& runner, std::string& error) {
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
  if (!screen.action) return true;
  screen.action();
  return play(screen.afterAction);
}

const DriveScreen* FindDriveScreen(std::string_view name) {
  for (const DriveScreen& s : DriveScreens())
    if (s.name == name) return &s;
  return nullptr;
}

std::string DriveScreenNames() {
  std::string out;
  for (const DriveScreen& s : DriveScreens()) out += (out.empty() ? "" : ", ") + s.name;
  return out;
}

}  // namespace tov::frontend
