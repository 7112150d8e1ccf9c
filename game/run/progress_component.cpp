/*
 * Measures the z distance from the main member to the finish once in SetUp, then a coroutine
 * converts the member's position into a fill each frame. It ends by itself at the finish or when
 * the crowd disappears; Clear ends it early.
 */
#include "game/run/progress_component.h"

#include "engine/core/log.h"
#include "game/run/player_controller.h"

namespace tov {

float ProgressComponent::FillAt(float z) const {
  // A bar set up at or past the finish has nothing left to fill.
  if (z >= finishPoint.z || distance <= 0.0f) return 1.0f;
  // With the finish at 50, a distance of 40 and z at 20, this gives 1 - 30 / 40 = 0.25.
  return 1.0f - (finishPoint.z - z) / distance;
}

void ProgressComponent::SetUp() {
  if (Image* fill = progressImg.get()) fill->SetFillAmount(0.0f);
  if (Image* icon = finishImg.get()) icon->SetSprite(unreachImg);
  // Ends the previous run's coroutine, so two never drive the same bar.
  StopCoroutine("Progress");
  PlayerController* crowd = PlayerController::Instance.get();
  PlayerCharacter* main = crowd ? crowd->mainChar.get() : nullptr;
  Collider* finish = crowd ? crowd->finishCollider.get() : nullptr;
  if (!main || !finish) {
    Log::Warning(std::string("progress bar: the level's crowd has no ") +
                     (main ? "finishCollider" : "main member") + "; the bar stays empty",
                 gameObject()->name);
    return;
  }
  finishCollider.Reset(finish);
  const glm::vec3 at = main->transform()->position();
  finishPoint = finish->ClosestPoint(at);
  distance = finishPoint.z - at.z;
  StartCoroutine(Progress(), "Progress");
}

void ProgressComponent::Clear() {
  StopCoroutine("Progress");
}

Routine ProgressComponent::Progress() {
  while (true) {
    PlayerController* crowd = PlayerController::Instance.get();
    if (!crowd) co_return;
    // Looked up every frame because the crowd can change its main member; without one the bar
    // keeps its last fill.
    if (PlayerCharacter* main = crowd->mainChar.get()) {
      const float z = main->transform()->position().z;
      if (z >= finishPoint.z) {
        if (Image* fill = progressImg.get()) fill->SetFillAmount(1.0f);
        if (Image* icon = finishImg.get()) icon->SetSprite(reachImg);
        co_return;
      }
      if (Image* fill = progressImg.get()) fill->SetFillAmount(FillAt(z));
    }
    co_await NextFrame();
  }
}

TOV_REGISTER_COMPONENT(ProgressComponent)

}  // namespace tov
