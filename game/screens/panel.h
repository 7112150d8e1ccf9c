#pragma once
#include "engine/anim/animator.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/transform_ref.h"

namespace tov {

// What a panel does when the device's back key reaches it.
class IBack {
 public:
  virtual ~IBack() = default;
  virtual void OnBack() = 0;
};

// Base of every screen panel: initialised once, opened with a sound, closed
// through its "Close" animation, which ends in Deactive(). A panel without an
// animator has no close animation and deactivates at once. The back-key
// stack comes with the panel framework.
class Panel : public Component, public IBack {
 public:
  Ref<Animator> ani;
  TransformRef _transform;
  bool overrideBack = false;  // the back key is re-enabled by hand for this opening

  void Init();
  virtual void PostInit() = 0;  // stores the panel in its static instance field
  virtual void Show();
  virtual void Hide();
  virtual void Deactive();
  virtual void Active();
  virtual void ShowAfterAd() {}
  virtual void Close();
  void OnBack() override { Close(); }

  bool isInitialised() const { return static_cast<bool>(_transform); }

  static void Reflect(TypeBuilder<Panel>& t) {
    t.Field("overrideBack", &Panel::overrideBack)
        .Method("Show", &Panel::Show)
        .Method("Close", &Panel::Close)
        .Method("Deactive", &Panel::Deactive);
  }
};

}  // namespace tov
