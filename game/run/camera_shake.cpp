#include "game/run/camera_shake.h"

#include "game/levelflow/game_controller.h"
#include "game/run/player_controller.h"

namespace tov {

void CameraShake::Awake() { Instance.Reset(this); }

void CameraShake::FixedUpdate() {
  GameController* game = GameController::Instance.get();
  if (!game || !game->isPlaying || !isMoving) return;
  Transform* target = followCenterTrans.get();
  PlayerController* crowd = PlayerController::Instance.get();
  PlayerCharacter* main = crowd ? crowd->mainChar.get() : nullptr;
  if (!target || !main) return;
  const glm::vec3 p = main->transform()->position();
  target->SetPosition({0.0f, p.y, p.z});
}

void CameraShake::Following() {
  isMoving = true;
  if (Transform* target = followCenterTrans.get()) target->SetPosition(glm::vec3(0.0f));
  blendTime = 1.0f;
  if (Animator* a = stateAnimator.get()) a->SetTrigger("Play");
}

void CameraShake::CancelFollow() {
  isMoving = false;
  if (Transform* target = followCenterTrans.get()) target->SetPosition(glm::vec3(0.0f));
}

void CameraShake::HighCamera(float t) {
  blendTime = t;
  if (Animator* a = stateAnimator.get()) a->SetTrigger("End");
}

void CameraShake::ZoomCamera(float t, float delay) { StartCoroutine(ZoomLater(t, delay), "ZoomCamera"); }

Routine CameraShake::ZoomLater(float t, float delay) {
  co_await Wait(delay);
  blendTime = t;
  if (Animator* a = stateAnimator.get()) a->SetTrigger("End2");
}

TOV_REGISTER_COMPONENT(CameraShake)

}  // namespace tov
