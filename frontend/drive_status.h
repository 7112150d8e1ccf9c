#pragma once
// What `tovarin drive` reports after every command: the screen on top and
// the player's stored counters.
#include <string>

namespace tov {
class World;
}

namespace tov::frontend {

struct DriveStatus {
  std::string top;  // the top open panel's class name, "Home" or "none"
  int coins = 0;
  int gems = 0;
  int hints = 0;
  int hearts = 0;
  int level = 0;  // the stored unlocked level of the main family
};

// The top open panel: "none" while something that is no screen covers the
// whole screen and takes every tap over the last panel or the home screen
// (the loading overlay, an advertisement's countdown), or while no UI is up
// (the loader scene); else the highest panel of the back-key stack that is
// shown; else the last shown panel in drawing order (the HUD is not on the
// stack); else "Home" while the home screen is shown; else "none".
std::string TopPanelName(World& world);

// The counters come from the player's store as the game wrote them.
DriveStatus ReadDriveStatus(World& world);

}  // namespace tov::frontend
