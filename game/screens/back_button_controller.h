#pragma once
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "game/screens/panel.h"

namespace tov {

// The device's back key (Escape): one accepted press answers the panel on
// top of the stack. Every registration locks the key, for 1 s unless the
// panel asked to unlock it by hand; two accepted presses are at least
// timeBetweenBack apart. Both clocks run on real (unscaled) time: the pause
// stops game time, and the back key must still close it.
class BackButtonController : public Component {
 public:
  static inline Ref<BackButtonController> Instance;
  static constexpr float kRegisterLockSeconds = 1.0f;

  bool canBack = true;
  float timeBetweenBack = 0.5f;
  float timer = 0.0f;

  void Awake() override;
  void Start() override { canBack = true; }
  void Update() override;
  void OnDestroy() override;

  // Pushes the panel unless it is already on the stack, and locks the key.
  void Register(IBack* panel, bool setBackManually);
  // Pops the panel only when it is on top.
  void UnRegister(IBack* panel);
  void SetBack() {
    canBack = true;
    unlockAt_ = -1.0;
  }
  // Pops the top panel and lets it answer.
  void Back();

  // The stack, bottom first. A panel destroyed while on the stack reads as
  // null and is skipped (popped without an answer) when it comes to the top.
  std::vector<IBack*> stack() const;
  size_t stackSize() const { return stack_.size(); }
  IBack* top() const;

  static void Reflect(TypeBuilder<BackButtonController>& t) {
    t.Field("timeBetweenBack", &BackButtonController::timeBetweenBack)
        .Method("SetBack", &BackButtonController::SetBack);
  }

 private:
  // A panel is a component: the weak handle tells whether it still exists.
  // Other IBack implementations are trusted to unregister before they go.
  struct Entry {
    IBack* back = nullptr;
    Ref<Component> owner;
    bool isComponent = false;
    IBack* alive() const { return !isComponent || owner ? back : nullptr; }
  };
  std::vector<Entry> stack_;
  double unlockAt_ = -1.0;  // the world's real time when the lock opens; < 0: none due
};

}  // namespace tov
