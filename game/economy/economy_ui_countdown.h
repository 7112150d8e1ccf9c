#pragma once
// What the player sees while a rewarded advertisement is stood in for: a
// dimmed screen with a panel that counts the seconds down. The service hub
// shows and hides one text for it (MasterControl::localAdText); this builds
// the whole overlay around that text: give the hub the answer.
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace tov {

// Copies its own text into `shown` every frame. The overlay's root carries
// the text the hub writes (and is the object the hub switches), but a
// parent is drawn under its children, so the number is shown by a child
// drawn over the overlay's panel.
class UiTextMirror : public Component {
 public:
  Ref<Text> shown;

  void Start() override { Copy(); }
  void LateUpdate() override { Copy(); }
  void Copy();

  static void Reflect(TypeBuilder<UiTextMirror>& t) { t.Field("shown", &UiTextMirror::shown); }
};

// Builds the overlay under the UI canvas, inactive; build it after the
// panels so it covers them. Its dim takes every tap while it is shown.
Text* BuildRewardedCountdown(Transform* canvas);

}  // namespace tov
