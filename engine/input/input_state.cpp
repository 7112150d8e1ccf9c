/*
 * Queues injected touch, key and button events and turns them into one snapshot per frame. The
 * injection methods only append to queue_; Sample then lets Age retire the last frame's
 * short-lived states, feeds the queue through Apply, and derives the mouse buttons and pointer
 * from the result. When Apply returns false, that event and later ones of the same finger, key or
 * button wait for the next sample. touches_ and touchMoveTimes_ share indices, so an entry added
 * to or removed from one needs the same change in the other.
 */
#include "engine/input/input_state.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tov {
namespace {

// Runs during static initialization for its side effect, handing the engine a factory for
// InputState. The constant itself is not read, hence maybe_unused.
[[maybe_unused]] const bool kRegistered = [] {
  RegisterEngineSystem({InputState::kOrder, [] { return std::make_unique<InputState>(); }});
  return true;
}();

// Key::None is 0 and is refused too. A key that passes can index the key arrays directly.
bool ValidKey(Key k) {
  const int i = static_cast<int>(k);
  return i > 0 && i < kKeyCount;
}

// Ended and Canceled touches stay in touches_ for one frame, so being in the list does not mean
// the finger is down.
bool IsDown(TouchPhase p) {
  return p == TouchPhase::Began || p == TouchPhase::Moved || p == TouchPhase::Stationary;
}

}  // namespace

void InputState::BeginTouch(int fingerId, glm::vec2 position) {
  queue_.push_back({EventKind::Begin, fingerId, position, true});
}
void InputState::MoveTouch(int fingerId, glm::vec2 position) {
  queue_.push_back({EventKind::Move, fingerId, position, true});
}
void InputState::EndTouch(int fingerId) {
  queue_.push_back({EventKind::End, fingerId, {}, false});
}
void InputState::EndTouch(int fingerId, glm::vec2 position) {
  queue_.push_back({EventKind::End, fingerId, position, true});
}
void InputState::CancelTouch(int fingerId) {
  queue_.push_back({EventKind::Cancel, fingerId, {}, false});
}

void InputState::PressKey(Key key) {
  if (!ValidKey(key)) {
    Log::Warning("InputState: PressKey with an invalid key (" +
                 std::to_string(static_cast<int>(key)) + ")");
    return;
  }
  queue_.push_back({EventKind::KeyPress, static_cast<int>(key), {}, false});
}
void InputState::ReleaseKey(Key key) {
  if (!ValidKey(key)) {
    Log::Warning("InputState: ReleaseKey with an invalid key (" +
                 std::to_string(static_cast<int>(key)) + ")");
    return;
  }
  queue_.push_back({EventKind::KeyRelease, static_cast<int>(key), {}, false});
}
// Both events are queued together, but Apply refuses the release in the sample that set keyDown_,
// so the key reads down in one frame and up in the next.
void InputState::TapKey(Key key) {
  PressKey(key);
  ReleaseKey(key);
}

void InputState::PressMouseButton(int button) {
  if (button < 0 || button >= kMouseButtons) {
    Log::Warning("InputState: there is no mouse button " + std::to_string(button));
    return;
  }
  queue_.push_back({EventKind::ButtonPress, button, {}, false});
}
void InputState::ReleaseMouseButton(int button) {
  if (button < 0 || button >= kMouseButtons) {
    Log::Warning("InputState: there is no mouse button " + std::to_string(button));
    return;
  }
  queue_.push_back({EventKind::ButtonRelease, button, {}, false});
}
void InputState::SetMousePosition(glm::vec2 position) {
  queue_.push_back({EventKind::MouseMove, 0, position, true});
}

void InputState::ReleaseAll() {
  // Pending events go first, or a queued press could still land. The cancels and releases below
  // are queued as well, so they show from the next sample as ordinary changes.
  queue_.clear();
  for (const Touch& t : touches_)
    if (IsDown(t.phase)) queue_.push_back({EventKind::Cancel, t.fingerId, {}, false});
  for (int k = 1; k < kKeyCount; ++k)
    if (keyHeld_[k]) queue_.push_back({EventKind::KeyRelease, k, {}, false});
  // Tests buttonPressed_ rather than buttonHeld_: button 0 may be held by a touch alone, and the
  // cancels above already end that.
  for (int b = 0; b < kMouseButtons; ++b)
    if (buttonPressed_[b]) queue_.push_back({EventKind::ButtonRelease, b, {}, false});
}

// The pointer leads into touches_, so a later sample that adds or removes touches can invalidate
// it.
const Touch* InputState::FindTouch(int fingerId) const {
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}
Touch* InputState::Find(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

bool InputState::GetKey(Key key) const {
  return ValidKey(key) && keyHeld_[static_cast<int>(key)];
}
bool InputState::GetKeyDown(Key key) const {
  return ValidKey(key) && keyDown_[static_cast<int>(key)];
}
bool InputState::GetKeyUp(Key key) const {
  return ValidKey(key) && keyUp_[static_cast<int>(key)];
}
bool InputState::anyKey() const {
  return std::any_of(keyHeld_.begin(), keyHeld_.end(), [](bool b) { return b; });
}
bool InputState::anyKeyDown() const {
  return std::any_of(keyDown_.begin(), keyDown_.end(), [](bool b) { return b; });
}
bool InputState::GetMouseButton(int b) const {
  return b >= 0 && b < kMouseButtons && buttonHeld_[b];
}
bool InputState::GetMouseButtonDown(int b) const {
  return b >= 0 && b < kMouseButtons && buttonDown_[b];
}
bool InputState::GetMouseButtonUp(int b) const {
  return b >= 0 && b < kMouseButtons && buttonUp_[b];
}

void InputState::Age() {
  for (size_t i = 0; i < touches_.size();) {
    // This touch has had its one visible frame as Ended or Canceled. After the erase the next
    // touch sits at i, so i must not advance.
    if (!IsDown(touches_[i].phase)) {
      touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
      touchMoveTimes_.erase(touchMoveTimes_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // Apply takes Began to mean "began in this very sample", so the phase has to be reset before
    // any event is applied.
    touches_[i].phase = TouchPhase::Stationary;
    touches_[i].deltaPosition = glm::vec2(0.0f);
    ++i;
  }
  // Apply also reads these marks as "already changed in this sample"; left set, they would hold
  // back the next change.
  keyDown_.fill(false);
  keyUp_.fill(false);
  buttonDown_.fill(false);
  buttonUp_.fill(false);
}

// Events with nothing to act on, such as a move of an unknown finger, return true so that they are
// consumed instead of waiting forever.
bool InputState::Apply(const Event& e, double now) {
  switch (e.kind) {
    case EventKind::Begin: {
      Touch* t = Find(e.id);
      if (t && !IsDown(t->phase)) return false;  // ended in this sample: begin next frame
      if (t) {
        Log::Warning("InputState: finger " + std::to_string(e.id) +
                     " began again without ending; treated as a move");
        // Going on as a move keeps a single entry per finger id, which Find depends on.
        return Apply({EventKind::Move, e.id, e.position, true}, now);
      }
      Touch n;
      n.fingerId = e.id;
      n.position = e.position;
      n.startPosition = e.position;
      n.phase = TouchPhase::Began;
      touches_.push_back(n);
      touchMoveTimes_.push_back(now);
      return true;
    }
    case EventKind::Move: {
      Touch* t = Find(e.id);
      if (!t) {
        Log::Warning("InputState: MoveTouch for finger " + std::to_string(e.id) +
                     ", which is not down");
        return true;
      }
      if (!IsDown(t->phase)) return false;
      if (t->phase == TouchPhase::Began) {
        // Still the first frame of this finger: it begins where it is now.
        t->position = e.position;
        t->startPosition = e.position;
        return true;
      }
      // t points into touches_, so the subtraction gives the index it shares with touchMoveTimes_.
      const size_t i = static_cast<size_t>(t - touches_.data());
      // Moves within one sample add up: from x 10 to 14 and then to 20 gives 4 + 6 = 10, the
      // distance from the last frame's position.
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      // A move to the same spot leaves the touch Stationary; one that goes out and back within a
      // sample stays Moved.
      if (t->deltaPosition != glm::vec2(0.0f)) t->phase = TouchPhase::Moved;
      t->deltaTime = static_cast<float>(now - touchMoveTimes_[i]);
      touchMoveTimes_[i] = now;
      return true;
    }
    case EventKind::End:
    case EventKind::Cancel: {
      Touch* t = Find(e.id);
      if (!t) {
        Log::Warning(
            "InputState: " + std::string(e.kind == EventKind::End ? "EndTouch" : "CancelTouch") +
            " for finger " + std::to_string(e.id) + ", which is not down");
        return true;
      }
      if (!IsDown(t->phase)) return true;               // already ended in this sample
      if (t->phase == TouchPhase::Began) return false;  // let the Began frame be seen
      // An end without a position, or a cancel, keeps the last known point, since e.position holds
      // no real one.
      if (e.hasPosition) {
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
      }
      t->phase = e.kind == EventKind::End ? TouchPhase::Ended : TouchPhase::Canceled;
      return true;
    }
    case EventKind::KeyPress:
      // A key changes at most once per sample, so press, release, press takes three frames to play
      // out.
      if (keyDown_[e.id] || keyUp_[e.id]) return false;
      // A repeated press of a held key is consumed without setting keyDown_ again.
      if (!keyHeld_[e.id]) {
        keyHeld_[e.id] = true;
        keyDown_[e.id] = true;
      }
      return true;
    case EventKind::KeyRelease:
      if (keyDown_[e.id] || keyUp_[e.id]) return false;
      if (keyHeld_[e.id]) {
        keyHeld_[e.id] = false;
        keyUp_[e.id] = true;
      }
      return true;
    case EventKind::ButtonPress:
    case EventKind::ButtonRelease: {
      const bool press = e.kind == EventKind::ButtonPress;
      if (buttonPressed_[e.id] == press) return true;
      // One change of an explicit button per frame, so its down/up frame shows.
      if (buttonDown_[e.id] || buttonUp_[e.id]) return false;
      buttonPressed_[e.id] = press;
      buttonDown_[e.id] = press;  // provisional marks, replaced below
      buttonUp_[e.id] = !press;
      return true;
    }
    case EventKind::MouseMove:
      mousePosition_ = e.position;
      return true;
  }
  return true;
}

void InputState::Sample(double realTime) {
  Age();
  // Saved before buttonHeld_ is rewritten, because the down and up flags come from comparing the
  // two.
  std::array<bool, kMouseButtons> prevHeld = buttonHeld_;

  std::deque<Event> waiting;
  std::set<std::pair<int, int>> blocked;
  // Pairs a group with an id, so finger 1, key 1 and button 1 become {0,1}, {1,1} and {2,1} and
  // never block one another.
  auto entity = [](const Event& e) -> std::pair<int, int> {
    switch (e.kind) {
      case EventKind::Begin:
      case EventKind::Move:
      case EventKind::End:
      case EventKind::Cancel:
        return {0, e.id};
      case EventKind::KeyPress:
      case EventKind::KeyRelease:
        return {1, e.id};
      case EventKind::ButtonPress:
      case EventKind::ButtonRelease:
        return {2, e.id};
      case EventKind::MouseMove:
        return {3, 0};
    }
    return {4, 0};
  };
  while (!queue_.empty()) {
    Event e = queue_.front();
    queue_.pop_front();
    auto key = entity(e);
    // Once an entity is blocked, its later events skip Apply, which keeps their order. For begin,
    // end, begin of one finger, the first sample begins it, the second ends it and the third
    // begins it again.
    if (blocked.count(key) || !Apply(e, realTime)) {
      blocked.insert(key);
      waiting.push_back(e);
    }
  }
  queue_ = std::move(waiting);

  bool anyTouchDown = false;
  for (const Touch& t : touches_) anyTouchDown = anyTouchDown || IsDown(t.phase);
  // A touch that began and ended is still "down" in its Began frame.
  for (int b = 0; b < kMouseButtons; ++b) {
    // Edges come from the merged state, so lifting the last finger while button 0 is pressed gives
    // no up.
    bool held = buttonPressed_[b] || (b == 0 && anyTouchDown);
    buttonHeld_[b] = held;
    buttonDown_[b] = held && !prevHeld[b];
    buttonUp_[b] = !held && prevHeld[b];
  }
  // The front touch may have just ended, so the pointer rests on its final point in the up frame.
  // It also overrides a mouse move from the same sample.
  if (!touches_.empty()) mousePosition_ = touches_.front().position;
}

void InputState::BeforeUpdate(World& world) {
  // Touch deltaTime is measured on this clock. A direct call to Sample leaves sampledFrame_
  // unchanged.
  Sample(world.unscaledTime());
  sampledFrame_ = world.frameCount();
}

}  // namespace tov
