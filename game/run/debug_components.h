#pragma once
#include "engine/core/field_codec.h"

namespace tov {

// Development aids placed in test levels.

// Logs "Collision: " with the name of everything that touches its trigger.
class BlockerCheck : public Component {
 public:
  void OnTriggerEnter(Collider* other) override;
  static void Reflect(TypeBuilder<BlockerCheck>& t) { (void)t; }
};

// Logs "HOHOHO" when the pointer presses on its collider.
class TouchListener : public Component {
 public:
  void Update() override;
  static void Reflect(TypeBuilder<TouchListener>& t) { (void)t; }
};

// No behaviour.
class MovePlayer : public Component {
 public:
  static void Reflect(TypeBuilder<MovePlayer>& t) { (void)t; }
};

}  // namespace tov
