#include "frontend/drive_screens.h"

#include "game/economy/pref_info.h"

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
  static const std::vector<DriveScreen> screens = {
      {"loading", "the loader's progress bar while the game scene loads", nullptr, "wait 1.2\n"},
      {"home", "the home screen over the first level", nullptr, kHome},
      {"hud", "the HUD three seconds into the first level, the greedy bot steering", nullptr,
       std::string("bot greedy\n") + kStartRun + "wait 3\n"},
      {"win", "the win screen of the first level", nullptr,
       std::string("bot greedy\n") + kStartRun + "until ResultPanel 120\nwait 1.5\n"},
      {"fail", "the fail screen of a level lost without steering",
       [] { PrefInfo::SetTotalUnlockedLevel(21, GameMode::Mode0); },
       std::string("bot idle\n") + kStartRun + "until ResultPanelFail 120\nwait 1.5\n"},
      {"lives", "the out-of-lives panel, opened by the play button with no life left",
       [] { PrefInfo::SetHeart(0); },
       std::string(kHome) + "tap PlayButton\nuntil HeartPanel 3\nwait 1\n"},
      {"rank", "the rank board of the win screen after it climbed", nullptr,
       std::string("bot greedy\n") + kStartRun + "until ResultPanel 120\nwait 4\n"},
      {"message", "a message box over the home screen", nullptr,
       std::string(kHome) + "tap ModeButton\nuntil MessagePanel 3\nwait 1\n"},
  };
  return screens;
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
