/*
 * Keeps the panels that answer the back key on a stack and passes an accepted Escape press to the
 * newest one. Register pushes a panel and closes the lock, canBack; Update opens it again when
 * unlockAt_ falls due, unless SetBack is called earlier. Update also runs down the pause between
 * two presses.
 */
#include "game/screens/back_button_controller.h"

#include <algorithm>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/foundation/my_debug.h"

namespace tov {

void BackButtonController::Awake() {
  if (!Instance) Instance.Reset(this);
}

void BackButtonController::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void BackButtonController::Update() {
  // The lock opens after this frame's key check, so a press in the frame
  // that reaches the second is still refused.
  const auto openLockWhenDue = [this] {
    // A negative time means no timed unlock, so a manual lock waits for SetBack. The tiny margin
    // keeps a rounding error from delaying the unlock by a frame.
    if (unlockAt_ >= 0.0 && gameObject()->world().unscaledTime() + 1e-9 >= unlockAt_) SetBack();
  };
  if (canBack && timer <= 0.0f && Input::GetKeyDown(Key::Escape)) {
    Back();
    timer = timeBetweenBack;
    openLockWhenDue();
    return;
  }
  if (timer > 0.0f) timer -= Time::unscaledDeltaTime();
  openLockWhenDue();
}

void BackButtonController::Register(IBack* panel, bool setBackManually) {
  if (panel == nullptr) return;
  const bool onStack = std::any_of(stack_.begin(), stack_.end(),
                                   [panel](const Entry& e) { return e.alive() == panel; });
  // A panel already on the stack returns here, so a repeated call neither moves it nor renews the
  // lock.
  if (onStack) return;
  auto* owner = dynamic_cast<Component*>(panel);
  MyDebug::Log([owner] { return "REG" + (owner ? owner->name() : std::string()); }, gameObject());
  stack_.push_back(Entry{panel, Ref<Component>(owner), owner != nullptr});
  canBack = false;
  unlockAt_ = setBackManually ? -1.0 : gameObject()->world().unscaledTime() + kRegisterLockSeconds;
}

void BackButtonController::UnRegister(IBack* panel) {
  if (!stack_.empty() && stack_.back().alive() == panel) stack_.pop_back();
}

void BackButtonController::Back() {
  if (stack_.empty()) return;
  // The entry is copied and popped before the panel answers, so OnBack may change the stack, and
  // its own UnRegister cannot pop the panel beneath.
  const Entry entry = stack_.back();
  stack_.pop_back();
  if (IBack* panel = entry.alive()) panel->OnBack();
}

std::vector<IBack*> BackButtonController::stack() const {
  std::vector<IBack*> out;
  out.reserve(stack_.size());
  for (const Entry& e : stack_) out.push_back(e.alive());
  return out;
}

IBack* BackButtonController::top() const {
  return stack_.empty() ? nullptr : stack_.back().alive();
}

TOV_REGISTER_COMPONENT(BackButtonController)

}  // namespace tov
