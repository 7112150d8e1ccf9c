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

// Base of every screen panel: initialised once by the panel manager, opened
// with a sound onto the back-key stack, closed through its "Close"
// animation, whose last event calls Deactive(). A panel without an animator
// (or without a controller on it) has no close animation and deactivates at
// once, so it can never be left open by a missing clip.
//
// The virtual operations are declared in the order every panel of the game
// overrides them: Show, Hide, Deactive, Active, ShowAfterAd, Close,
// PostInit, OnBack.
class Panel : public Component, public IBack {
 public:
  Ref<Animator> ani;
  TransformRef _transform;
  // When true at the moment the panel becomes active, the back key stays
  // locked until someone calls BackButtonController::SetBack(); every
  // Active() resets it.
  bool overrideBack = false;

  virtual void Show();
  virtual void Hide();
  virtual void Deactive();
  virtual void Active();
  virtual void ShowAfterAd() {}
  virtual void Close();
  virtual void PostInit() = 0;  // stores the panel in its static instance field
  void OnBack() override { Close(); }

  void Init();
  bool isInitialised() const { return static_cast<bool>(_transform); }

  static void Reflect(TypeBuilder<Panel>& t) {
    t.Field("overrideBack", &Panel::overrideBack)
        .Method("Show", &Panel::Show)
        .Method("Close", &Panel::Close)
        .Method("Deactive", &Panel::Deactive);
  }
};

}  // namespace tov
