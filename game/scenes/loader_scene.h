#pragma once
// The loader scene: the first scene of the game. It holds the service hub,
// which survives the scene load, and the loader screen (a progress bar and
// the "LOADING" caption) whose GameLoader loads the game scene behind it.
#include <array>
#include <glm/glm.hpp>
#include <string_view>

#include "engine/core/ref.h"
#include "game/levelflow/game_loader.h"
#include "game/services/master_control.h"
#include "game/services/services_settings.h"

namespace tov {

class SceneBuild;
class World;

struct LoaderSceneObjects {
  Ref<GameLoader> loader;
  Ref<MasterControl> hub;
};

class LoaderScene {
 public:
  static constexpr std::string_view kName = "Loader";

  static LoaderSceneObjects BuildInto(SceneBuild& build);
  // Registers the loader and the game scene as the build's scenes 0 and 1
  // (done at program start; calling it again is harmless).
  static void Register();
  // The settings the next loader scene builds the service hub with. Until
  // set: the shipped settings with no data folder, so analytics and receipts
  // stay in memory (tests, tools); the window names the player's folder.
  static void UseServicesSettings(ServicesSettings settings);
};

// Where the loader screen's parts sit (units of the 1080 × 1920 reference,
// from the middle); its colours are LoadingLook's.
struct LoaderLayout {
  static constexpr float kBarY = -520.0f;
  static constexpr float kTitleSize = 150.0f;
  static constexpr float kCaptionWidth = 300.0f;  // "LOADING..." at the caption size
  static constexpr float kCaptionX = 40.0f;       // centres "LOADING" over the bar
  static constexpr std::array<const char*, 3> kIcons = {"coin", "medal_gold", "gem"};
  static constexpr float kIconsY = 480.0f;
  static constexpr float kIconSize = 200.0f;
  static constexpr float kIconSpacing = 260.0f;
};

}  // namespace tov
