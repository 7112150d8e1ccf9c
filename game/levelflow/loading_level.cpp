/*
 * Fills the overlay's image with a coroutine that adds one frame's share of the total time per
 * frame.
 */
#include "game/levelflow/loading_level.h"

#include "engine/core/world.h"

namespace tov {

void LoadingLevel::Active() {
  if (Image* image = loadImg.get()) image->SetFillAmount(0.0f);
  gameObject()->SetActive(true);
}

void LoadingLevel::Load(float time) {
  // Stopping the routine by name first keeps two fills from adding to the same image when Load is
  // called again.
  StopCoroutine("FillRoutine");
  StartCoroutine(FillRoutine(time), "FillRoutine");
}

void LoadingLevel::Deactive() {
  gameObject()->SetActive(false);
}

Routine LoadingLevel::FillRoutine(float time) {
  // A time of zero skips the loop, so the division never sees it and the image goes straight to
  // full.
  float t = time;
  while (t > 0.0f) {
    t -= Time::deltaTime();
    if (Image* image = loadImg.get())
      image->SetFillAmount(image->fillAmount() + Time::deltaTime() / time);
    co_await NextFrame();
  }
  if (Image* image = loadImg.get()) image->SetFillAmount(1.0f);
}

TOV_REGISTER_COMPONENT(LoadingLevel)

}  // namespace tov
