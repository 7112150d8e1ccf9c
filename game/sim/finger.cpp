#include "game/sim/finger.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_state.h"

namespace tov::sim {

void Finger::Frame() {
  constexpr int kFingerId = 0;
  if (std::fabs(pending_) < 0.5f) {
    pending_ = 0.0f;
    if (down_ && liftWhenDone_) {
      input_.EndTouch(kFingerId);
      down_ = false;
      liftWhenDone_ = false;
    }
    return;
  }
  if (!down_) {
    // Put the finger down where the whole drag fits when it can.
    x_ = std::clamp(width_ / 2.0f - pending_ / 2.0f, 1.0f, width_ - 1.0f);
    input_.BeginTouch(kFingerId, {x_, kY});
    down_ = true;
    return;  // the drag starts in the next frame
  }
  const float step = std::clamp(pending_, -kMaxPixelsPerFrame, kMaxPixelsPerFrame);
  if (x_ + step < 0.0f || x_ + step > width_) {
    input_.EndTouch(kFingerId);  // at the edge: lift and start again
    down_ = false;
    return;
  }
  x_ += step;
  pending_ -= step;
  input_.MoveTouch(kFingerId, {x_, kY});
}

}  // namespace tov::sim
