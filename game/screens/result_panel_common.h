#pragma once
// What the win and the fail screen share: the button click, the level the
// main-family button leads to, and paying one hint.
namespace tov {

// min(the main family's level count, its stored unlocked level); the stored
// level alone when no level catalogue is there.
int NormalModeLevel();
// Sets up that level of the main family with the HUD.
void PlayNormalModeLevel();
// Through the wallet when one is in the scene, else into the stored count.
void PayHint(int amount);

}  // namespace tov
