/*
 * Translates one SDL event at a time into calls on the world's InputState and reports quitting,
 * resizing and pause changes to the caller. Handle converts positions to drawable pixels and key
 * codes to engine keys before it passes them on. The mouse drag and the fingers draw their touch
 * ids from one pool, recorded in mouseTouch_ and fingers_. Mouse, finger and key events that
 * arrive during a pause are dropped, which is why SetPaused releases the input as the pause
 * begins.
 */
#include "platform/sdl/sdl_event_mapper.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input_state.h"

namespace tov::sdl {

Key SdlEventMapper::KeyFromSdl(int32_t k) {
  // The three ranges rely on the Key enumerators running in the same unbroken order as SDL's
  // codes: SDLK_c - SDLK_a is 2, which gives the key two after Key::A.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_LCTRL:
      return Key::LeftControl;
    case SDLK_UP:
      return Key::UpArrow;
    case SDLK_DOWN:
      return Key::DownArrow;
    case SDLK_LEFT:
      return Key::LeftArrow;
    case SDLK_RIGHT:
      return Key::RightArrow;
    default:
      return Key::None;
  }
}

glm::vec2 SdlEventMapper::WindowToScreen(glm::vec2 p, const ViewGeometry& v) {
  // A window side of 0 counts as 1, so the divisions below stay defined. With a 540 x 960 window
  // and a 1080 x 1920 drawable, the point (100, 200) becomes (200, 1520).
  const glm::vec2 window = glm::max(glm::vec2(v.windowSize), glm::vec2(1.0f));
  const glm::vec2 drawable(v.drawableSize);
  return {p.x * drawable.x / window.x, (window.y - p.y) * drawable.y / window.y};
}

// Counts up from 0 until neither the mouse drag nor a finger holds the id: with 0 and 2 taken it
// returns 1. An idle mouseTouch_ of -1 matches no candidate.
int SdlEventMapper::LowestFreeId() const {
  for (int id = 0;; ++id) {
    const bool taken =
        id == mouseTouch_ ||
        std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    if (!taken) return id;
  }
}

void SdlEventMapper::SetPaused(bool focused, bool minimised, World& world, EventOutcome& outcome) {
  const bool was = paused();
  focused_ = focused;
  minimised_ = minimised;
  // Minimising can also bring a focus loss. The first of the two events changes paused(), the
  // second ends here, so the world is told once; resuming likewise waits until both flags are
  // back.
  if (paused() == was) return;
  if (paused()) {
    // The mapper's records go together with the engine's touches. A finger lifted during the pause
    // sends an event that Handle drops, so a record kept here would hold its id after the finger
    // has gone.
    if (auto* in = world.GetSystem<InputState>()) in->ReleaseAll();
    fingers_.clear();
    mouseTouch_ = -1;
  }
  world.SetApplicationPaused(paused());
  outcome = EventOutcome::PauseChanged;
}

EventOutcome SdlEventMapper::Handle(const SDL_Event& e, World& world, const ViewGeometry& view) {
  EventOutcome outcome = EventOutcome::None;
  InputState* in = world.GetSystem<InputState>();
  switch (e.type) {
    case SDL_QUIT:
      return EventOutcome::Quit;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          SetPaused(false, minimised_, world, outcome);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          SetPaused(true, minimised_, world, outcome);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          SetPaused(focused_, true, world, outcome);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          SetPaused(focused_, false, world, outcome);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          // SDL can send both events for a single resize, so the caller may see Resized twice in a
          // row.
          return EventOutcome::Resized;
        default:
          break;
      }
      return outcome;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (in == nullptr || e.button.which == SDL_TOUCH_MOUSEID || paused()) return outcome;
      const glm::vec2 p =
          WindowToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, view);
      const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                         : e.button.button == SDL_BUTTON_RIGHT  ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
      if (button < 0) return outcome;
      in->SetMousePosition(p);
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        in->PressMouseButton(button);
        if (button == 0 && mouseTouch_ < 0) {
          mouseTouch_ = LowestFreeId();
          in->BeginTouch(mouseTouch_, p);
        }
      } else {
        in->ReleaseMouseButton(button);
        // There may be no drag to end: a pause or ForgetTouches between press and release has
        // already set mouseTouch_ to -1.
        if (button == 0 && mouseTouch_ >= 0) {
          in->EndTouch(mouseTouch_, p);
          mouseTouch_ = -1;
        }
      }
      return outcome;
    }
    case SDL_MOUSEMOTION: {
      if (in == nullptr || e.motion.which == SDL_TOUCH_MOUSEID || paused()) return outcome;
      const glm::vec2 p =
          WindowToScreen({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, view);
      in->SetMousePosition(p);
      if (mouseTouch_ >= 0) in->MoveTouch(mouseTouch_, p);
      return outcome;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (in == nullptr || paused()) return outcome;
      // Finger positions are fractions of the window.
      const glm::vec2 d(view.drawableSize);
      // SDL measures y from the top: a finger at 0.25 on a drawable 1920 pixels high lands at 0.75
      // * 1920 = 1440.
      const glm::vec2 p(e.tfinger.x * d.x, (1.0f - e.tfinger.y) * d.y);
      // Finger ids are told apart per touch device, so both numbers have to match.
      auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) {
        return f.device == e.tfinger.touchId && f.finger == e.tfinger.fingerId;
      });
      if (e.type == SDL_FINGERDOWN) {
        if (it != fingers_.end()) return outcome;  // already down: a repeat
        const Finger f{e.tfinger.touchId, e.tfinger.fingerId, LowestFreeId()};
        fingers_.push_back(f);
        in->BeginTouch(f.id, p);
      } else if (it != fingers_.end()) {
        if (e.type == SDL_FINGERMOTION) {
          in->MoveTouch(it->id, p);
        } else {
          // The id is read before the erase, which invalidates `it` and frees the id for the next
          // touch.
          in->EndTouch(it->id, p);
          fingers_.erase(it);
        }
      }
      return outcome;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (in == nullptr || e.key.repeat != 0 || paused()) return outcome;
      const Key k = KeyFromSdl(e.key.keysym.sym);
      if (k == Key::None) return outcome;
      if (e.type == SDL_KEYDOWN)
        in->PressKey(k);
      else
        in->ReleaseKey(k);
      return outcome;
    }
    default:
      return outcome;
  }
}

}  // namespace tov::sdl
