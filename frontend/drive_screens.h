#pragma once
// The screens `tovarin screenshot --screen` draws, each in a typical state
// that the real game reaches through a short drive script.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date_time.h"

namespace tov::frontend {

struct DriveScreen {
  std::string name;     // short, lower case: "home", "win"
  std::string summary;  // what the picture shows
  // Stored values the game starts with (a fresh store otherwise), given
  // the wall-clock time the game starts at.
  std::function<void(const DateTime& now)> prepareStore;
  // Drive commands that bring the game to the screen.
  std::string script;
  // What the game does next, when no tap leads there (opening a message box),
  // and the commands that follow it.
  std::function<void()> action;
  std::string afterAction;
};

const std::vector<DriveScreen>& DriveScreens();

class DriveRunner;
// Plays the screen's script, its action and what follows on a session that
// was opened with the screen's prepareStore. False with what went wrong.
bool ReachDriveScreen(const DriveScreen& screen, DriveRunner& runner, std::string& error);
// Null for an unknown name.
const DriveScreen* FindDriveScreen(std::string_view name);
// "home, hud, win, ..." for messages.
std::string DriveScreenNames();

}  // namespace tov::frontend
