#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/input/input_state.h"
#include "engine/input/key.h"
#include "engine/input/screen.h"
#include "engine/input/touch.h"

namespace tov {

// Static reading of the current World's input, in the style the game is
// written against. Everything answers for the current frame's sample (see
// InputState). Without a current World every query reads as "nothing".
struct Input {
  static int touchCount();
  // The i-th touch of this frame, in the order the fingers went down. An
  // index out of range gives a default Touch with phase Canceled and logs.
  static Touch GetTouch(int index);
  static std::vector<Touch> touches();
  static bool touchSupported() { return true; }

  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Screen pixels, origin bottom left; z is always 0.
  static glm::vec3 mousePosition();

  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  static bool anyKey();
  static bool anyKeyDown();

  // The current World's input state, for injection (nullptr without a World).
  static InputState* state();
};

}  // namespace tov
