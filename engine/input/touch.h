#pragma once
#include <glm/glm.hpp>

namespace tov {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as seen in the current frame. Positions are in
// screen pixels, origin bottom left, y up.
struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  // Movement since the previous frame (zero in the Began frame).
  glm::vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
  // Position where the finger went down.
  glm::vec2 startPosition{0.0f};
  // Real seconds since the touch's previous change of position.
  float deltaTime = 0.0f;
};

const char* TouchPhaseName(TouchPhase p);

}  // namespace tov
