#pragma once
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"

namespace tov {

// The please-wait overlay a service shows while the player waits for the
// network. Whoever showed it hides it; the connectivity check never does.
// It sits on an active holder; its first child is the view it shows and
// hides (a "Spinner" under the view turns while shown).
class WaitingOverlay : public Component {
 public:
  static inline Ref<WaitingOverlay> Instance;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void Show();
  void Hide();
  bool IsShown() const { return shown_; }
  int TimesShown() const { return timesShown_; }

  static void Reflect(TypeBuilder<WaitingOverlay>& t) {
    t.Method("Show", &WaitingOverlay::Show).Method("Hide", &WaitingOverlay::Hide);
  }

 private:
  GameObject* View() const;
  int timesShown_ = 0;
  bool shown_ = false;
};

}  // namespace tov
