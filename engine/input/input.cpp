/*
 * Forwards static input queries to the InputState of the current World, which is looked up afresh
 * on each call, so a change of World takes effect at once. state() is the common gate: when it
 * gives nullptr, the queries fall back to zero, false or an empty list.
 */
#include "engine/input/input.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tov {

InputState* Input::state() {
  if (!World::HasCurrent()) return nullptr;
  return World::Current().GetSystem<InputState>();
}

int Input::touchCount() {
  const InputState* s = state();
  return s ? s->touchCount() : 0;
}

Touch Input::GetTouch(int index) {
  const InputState* s = state();
  // The null test comes first because the bounds check reads s. With two touches, index 2 is
  // already out of range.
  if (!s || index < 0 || index >= s->touchCount()) {
    Log::Error("Input.GetTouch: index " + std::to_string(index) + " out of range (" +
               std::to_string(s ? s->touchCount() : 0) + " touches)");
    Touch t;
    // Canceled keeps a caller that checks the phase from taking this empty touch for a finger on
    // the screen.
    t.phase = TouchPhase::Canceled;
    return t;
  }
  return s->touches()[static_cast<size_t>(index)];
}

std::vector<Touch> Input::touches() {
  const InputState* s = state();
  return s ? s->touches() : std::vector<Touch>{};
}

bool Input::GetMouseButton(int b) {
  const InputState* s = state();
  return s && s->GetMouseButton(b);
}
bool Input::GetMouseButtonDown(int b) {
  const InputState* s = state();
  return s && s->GetMouseButtonDown(b);
}
bool Input::GetMouseButtonUp(int b) {
  const InputState* s = state();
  return s && s->GetMouseButtonUp(b);
}
glm::vec3 Input::mousePosition() {
  const InputState* s = state();
  return s ? glm::vec3(s->mousePosition(), 0.0f) : glm::vec3(0.0f);
}
bool Input::GetKey(Key k) {
  const InputState* s = state();
  return s && s->GetKey(k);
}
bool Input::GetKeyDown(Key k) {
  const InputState* s = state();
  return s && s->GetKeyDown(k);
}
bool Input::GetKeyUp(Key k) {
  const InputState* s = state();
  return s && s->GetKeyUp(k);
}
bool Input::anyKey() {
  const InputState* s = state();
  return s && s->anyKey();
}
bool Input::anyKeyDown() {
  const InputState* s = state();
  return s && s->anyKeyDown();
}

}  // namespace tov
