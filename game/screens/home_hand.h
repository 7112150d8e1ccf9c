#pragma once
#include <glm/glm.hpp>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/transform_ref.h"

namespace tov {

// A tutorial hand pointer: hides itself on its first frame, then shows at a
// spot when asked.
class HandTut : public Component {
 public:
  static inline Ref<HandTut> Instance;

  void Start() override;
  void OnDestroy() override;

  // Moves the hand to the local position `pos` and shows it.
  void SetUp(const glm::vec3& pos);
  void Hide();

  static void Reflect(TypeBuilder<HandTut>& t) { t.Method("Hide", &HandTut::Hide); }
};

// A hand that grows in at `a`, slides to `b`, waits and shrinks away, over
// and over. Its steps are per frame, not per second: a slow device shows a
// slower hand.
class HandMove : public Component {
 public:
  static constexpr float kGrowStep = 0.1f;    // share of the way to the target scale
  static constexpr float kSlideStep = 0.09f;  // local units per frame
  static constexpr float kArrived = 0.02f;

  TransformRef a;
  TransformRef b;
  TransformRef t;  // the hand itself
  float delay = 0.5f;
  float delay2 = 0.5f;

  void Awake() override;
  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<HandMove>& t) {
    t.Field("a", &HandMove::a)
        .Field("b", &HandMove::b)
        .Field("t", &HandMove::t)
        .Field("delay", &HandMove::delay)
        .Field("delay2", &HandMove::delay2);
  }
};

}  // namespace tov
