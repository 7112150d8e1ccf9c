#pragma once
// The progress bar of the loader screen and of the level-loading overlay:
// the cream frame of the UI art with a green fill inside it, and the
// indigo screen both stand on.
#include <glm/glm.hpp>

namespace tov {

class Image;
class SceneBuild;
class Transform;

struct LoadingLook {
  static constexpr glm::vec4 kBackground{0.18f, 0.11f, 0.31f, 1.0f};  // the art's deep indigo
  static constexpr glm::vec4 kTitleColour{1.0f, 0.8f, 0.2f, 1.0f};
  static constexpr glm::vec4 kTrack{0.87f, 0.82f, 0.74f, 1.0f};  // the empty part of the bar
  static constexpr glm::vec4 kFill{0.24f, 0.78f, 0.28f, 1.0f};
  static constexpr glm::vec4 kCaptionColour{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr const char* kFrameSprite = "panel";
  // Canvas units of the 1080 × 1920 reference.
  static constexpr glm::vec2 kBarSize{780.0f, 120.0f};
  // Where the fill sits inside the frame: left, top, right, bottom (the
  // frame's outline and rim, and its shadow below).
  static constexpr glm::vec4 kFillInset{26.0f, 26.0f, 26.0f, 34.0f};
  static constexpr float kCaptionSize = 56.0f;
};

// A full-screen indigo backdrop under `parent`.
void AddLoadingBackdrop(SceneBuild& build, Transform* parent);
// The bar centred at `position`; returns its fill, a horizontally Filled image.
Image* AddLoadingBar(SceneBuild& build, Transform* parent, glm::vec2 position);

}  // namespace tov
