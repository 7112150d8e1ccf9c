#pragma once
// One simulated finger on the touch screen. A bot asks for a sideways drag
// of so many pixels; the finger puts it down, moves it at most
// kMaxPixelsPerFrame each frame, lifts it and puts it down again at the
// middle when it would leave the screen, and lifts it when asked.
namespace tov {
class InputState;
}

namespace tov::sim {

class Finger {
 public:
  static constexpr float kMaxPixelsPerFrame = 80.0f;
  static constexpr float kY = 1400.0f;  // height of the finger on the screen

  Finger(InputState& input, float screenWidth) : input_(input), width_(screenWidth) {}

  // Pixels still to drag; replaces what was asked before and not yet done.
  void SetPending(float dx) { pending_ = dx; }
  void AddPending(float dx) { pending_ += dx; }
  float pending() const { return pending_; }
  // Lift the finger once the pending drag is done.
  void LiftWhenDone() { liftWhenDone_ = true; }

  // Queues this frame's touch events. Call once before every frame.
  void Frame();

 private:
  InputState& input_;
  float width_;
  float pending_ = 0.0f;
  float x_ = 0.0f;
  bool down_ = false;
  bool liftWhenDone_ = false;
};

}  // namespace tov::sim
