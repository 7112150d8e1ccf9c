#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/input/key.h"

union SDL_Event;

namespace tov {
class InputState;
class World;
}  // namespace tov

namespace tov::sdl {

// Where the window's points land in the engine's screen: the drawable size
// in pixels (bigger than the window on high-DPI screens); engine screen
// coordinates have their origin bottom left, y up.
struct ViewGeometry {
  glm::ivec2 windowSize{540, 960};
  glm::ivec2 drawableSize{540, 960};
};

// What an event meant for the frame loop.
enum class EventOutcome { None, Quit, Resized, PauseChanged };

// Turns SDL events into the engine's input and application state:
// - the left mouse button held down is one touch (the lowest free finger
//   id, 0 when no finger is down); moving while it is held moves the touch;
//   buttons 0–2 and the mouse position are passed on as well;
// - every finger of a touch screen is its own touch with the lowest free id
//   (SDL's own mouse copies of touches are ignored, so a tap counts once);
// - keys go to the engine keys; Escape and the Android back key are
//   Key::Escape (the device back key); key repeats are dropped;
// - losing focus or being minimised pauses the application (every touch,
//   key and button is released), and getting both back resumes it; each
//   change is delivered once through World::SetApplicationPaused.
class SdlEventMapper {
 public:
  EventOutcome Handle(const SDL_Event& event, World& world, const ViewGeometry& view);

  bool paused() const { return !focused_ || minimised_; }
  // Drops the fingers and the mouse drag in progress (a new world starts
  // with no touches); a finger still down is ignored until it lifts.
  void ForgetTouches() {
    fingers_.clear();
    mouseTouch_ = -1;
  }
  // The engine key of an SDL key code; Key::None when the game has no use for it.
  static Key KeyFromSdl(int32_t keycode);
  // Window point (y down) to engine screen pixels (y up).
  static glm::vec2 WindowToScreen(glm::vec2 point, const ViewGeometry& view);

 private:
  struct Finger {
    int64_t device = 0;
    int64_t finger = 0;
    int id = 0;
  };
  int LowestFreeId() const;
  void SetPaused(bool focused, bool minimised, World& world, EventOutcome& outcome);

  std::vector<Finger> fingers_;
  int mouseTouch_ = -1;  // finger id of the mouse drag, -1 when the button is up
  bool focused_ = true;
  bool minimised_ = false;
};

}  // namespace tov::sdl
