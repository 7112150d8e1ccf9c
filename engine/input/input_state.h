#pragma once
#include <array>
#include <deque>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/input/key.h"
#include "engine/input/touch.h"

namespace tov {

class World;

// The input of one World. Front ends, tests and bots inject events at any
// time; the events are queued and applied once per frame, when the frame
// samples its input (BeforeUpdate, after the physics steps and before
// Update). Everything read through Input during a frame — touches, keys,
// mouse — is the state of that sample, so every component sees the same
// thing whatever its update order, and a change injected in the middle of a
// frame shows from the next frame on.
//
// Sampling first ages the previous frame's state (Began and Moved become
// Stationary, Ended and Canceled touches are removed, key and button
// down/up flags clear), then applies the queued events in order. When a
// queued event would hide a change that the same sample already applied
// (a touch that began and ended between two frames, a key pressed and
// released), the rest of that touch's or key's events wait for the next
// frame, so the Began frame and the key-down frame are never lost.
class InputState : public EngineSystem {
 public:
  static constexpr int kOrder = 10;  // before every system that reads input
  static constexpr int kMouseButtons = 3;

  // ---- injection (queued until the next frame's sample)
  void BeginTouch(int fingerId, glm::vec2 position);
  void MoveTouch(int fingerId, glm::vec2 position);
  void EndTouch(int fingerId);
  void EndTouch(int fingerId, glm::vec2 position);
  void CancelTouch(int fingerId);
  void PressKey(Key key);
  void ReleaseKey(Key key);
  // Press now, release one frame later.
  void TapKey(Key key);
  // Buttons 0 (left), 1 (right), 2 (middle). Button 0 also reads as held
  // while any touch is down, so a touch screen drives the primary pointer.
  void PressMouseButton(int button);
  void ReleaseMouseButton(int button);
  void SetMousePosition(glm::vec2 position);
  // Drops every touch, key and button at once (focus loss).
  void ReleaseAll();

  // ---- the current frame's sample
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // nullptr when no touch of that finger is in this frame.
  const Touch* FindTouch(int fingerId) const;
  bool GetKey(Key key) const;
  bool GetKeyDown(Key key) const;
  bool GetKeyUp(Key key) const;
  bool anyKey() const;
  bool anyKeyDown() const;
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  // The first touch's position while a touch is down, else the last mouse
  // position given (it stays where the last touch ended).
  glm::vec2 mousePosition() const { return mousePosition_; }
  // Frame number (World::frameCount) of the last sample; -1 before the first.
  int64_t sampledFrame() const { return sampledFrame_; }
  size_t pendingEventCount() const { return queue_.size(); }

  // Applies the queue now, as a frame's sample does. The world calls it
  // from BeforeUpdate; tools without a World loop may call it themselves.
  void Sample(double realTime);

  void BeforeUpdate(World& world) override;

 private:
  enum class EventKind {
    Begin,
    Move,
    End,
    Cancel,
    KeyPress,
    KeyRelease,
    ButtonPress,
    ButtonRelease,
    MouseMove
  };
  struct Event {
    EventKind kind;
    int id = 0;  // finger, key or button
    glm::vec2 position{0.0f};
    bool hasPosition = false;
  };
  struct TouchTrack {
    double lastMoveTime = 0;
  };
  void Age();
  // False when the event must wait for the next sample.
  bool Apply(const Event& e, double now);
  Touch* Find(int fingerId);

  std::deque<Event> queue_;
  std::vector<Touch> touches_;
  std::vector<double> touchMoveTimes_;  // parallel to touches_
  std::array<bool, kKeyCount> keyHeld_{};
  std::array<bool, kKeyCount> keyDown_{};
  std::array<bool, kKeyCount> keyUp_{};
  std::array<bool, kMouseButtons> buttonPressed_{};  // explicit presses
  std::array<bool, kMouseButtons> buttonHeld_{};     // sampled, touches included
  std::array<bool, kMouseButtons> buttonDown_{};
  std::array<bool, kMouseButtons> buttonUp_{};
  glm::vec2 mousePosition_{0.0f};
  int64_t sampledFrame_ = -1;
};

}  // namespace tov
