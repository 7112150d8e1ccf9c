#pragma once
// The loader scene: the first scene of the game. It holds the service hub,
// which survives the scene load, and the loader screen (a progress bar and
// the "LOADING" caption) whose GameLoader loads the game scene behind it.
#include <string_view>

#include "engine/core/ref.h"
#include "game/levelflow/game_loader.h"
#include "game/services/master_control.h"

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
};

// Canvas colours and sizes of the loader screen (units of the 1080 × 1920
// reference).
struct LoaderLook {
  static constexpr glm::vec4 kBackground{0.18f, 0.11f, 0.31f, 1.0f};  // the art's deep indigo
  static constexpr glm::vec4 kTitleColour{1.0f, 0.8f, 0.2f, 1.0f};
  static constexpr glm::vec4 kBarBack{0.08f, 0.05f, 0.15f, 1.0f};
  static constexpr glm::vec4 kBarFill{0.36f, 0.82f, 0.36f, 1.0f};
  static constexpr glm::vec4 kCaptionColour{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr glm::vec2 kBarSize{760.0f, 56.0f};
  static constexpr float kBarY = -520.0f;  // below the middle
  static constexpr float kTitleSize = 150.0f;
  static constexpr float kCaptionSize = 56.0f;
};

}  // namespace tov
