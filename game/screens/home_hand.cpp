/*
 * Shows a hand pointer at a requested spot, and runs a looping hand that grows, slides from one
 * point to another, waits and shrinks. The loop keeps no state variable: Update works out the
 * phase from the hand's position, its scale and the two delays.
 */
#include "game/screens/home_hand.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace tov {

void HandTut::Start() {
  Instance.Reset(this);
  Hide();
}

void HandTut::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void HandTut::SetUp(const glm::vec3& pos) {
  transform()->SetLocalPosition(pos);
  gameObject()->SetActive(true);
}

void HandTut::Hide() {
  gameObject()->SetActive(false);
}

void HandMove::Awake() {
  if (!t) t = TransformRef(transform());
}

void HandMove::Start() {
  Transform* hand = t.get();
  if (!hand || !a) return;
  hand->SetLocalPosition(a->localPosition());
  hand->SetLocalScale(glm::vec3(0.0f));
}

void HandMove::Update() {
  Transform* hand = t.get();
  if (!hand || !a || !b) return;
  if (delay > 0.0f) {
    delay -= Time::deltaTime();
    return;
  }
  const glm::vec3 here = hand->localPosition();
  const glm::vec3 there = b->localPosition();
  const float scale = hand->localScale().x;
  if (glm::distance(glm::vec2(here), glm::vec2(there)) > kArrived) {
    // Growth closes a tenth of the gap per frame (0, 0.1, 0.19), so it approaches 1 without
    // landing on it; 0.98 counts as grown.
    if (scale < 0.98f) {
      hand->SetLocalScale(glm::vec3(scale + (1.0f - scale) * kGrowStep));
    } else {
      const glm::vec3 way = there - here;
      const float length = glm::length(way);
      // Lands exactly on the target when a step or less remains, so the hand cannot overshoot and
      // swing back.
      hand->SetLocalPosition(length <= kSlideStep ? there : here + way / length * kSlideStep);
    }
    return;
  }
  if (delay2 > 0.0f) {
    delay2 -= Time::deltaTime();
    return;
  }
  const float shrunk = scale * (1.0f - kGrowStep);
  if (shrunk >= kArrived) {
    hand->SetLocalScale(glm::vec3(shrunk));
    return;
  }
  // Back at the start with scale zero and fresh delays, which begins the next round.
  hand->SetLocalPosition(a->localPosition());
  hand->SetLocalScale(glm::vec3(0.0f));
  delay = 0.5f;
  delay2 = 0.5f;
}

TOV_REGISTER_COMPONENT(HandTut)
TOV_REGISTER_COMPONENT(HandMove)

}  // namespace tov
