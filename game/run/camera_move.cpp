/*
 * Places a parent transform for a followed one. CalculateOffset stores parent minus player, SetUp
 * puts the parent at the stored offset, and EndFollow puts it at startPos.
 */
#include "game/run/camera_move.h"

namespace tov {

void CameraMove::Awake() {
  if (!Instance) Instance.Reset(this);
  if (Camera* main = Camera::main()) {
    cam.Reset(main);
    startField = main->fieldOfView;
  }
  transform()->SetPosition(glm::vec3(0.0f));
}

void CameraMove::CalculateOffset() {
  const Transform* parent = parTrans.get();
  const Transform* player = playerTrans.get();
  if (!parent || !player) return;
  // With the parent at (0, 5, -6) and the player at (0, 0, 2), the offset is (0, 5, -8).
  offset = parent->position() - player->position();
}

void CameraMove::SetUp(Transform* followTrans) {
  if (const Camera* c = cam.get()) startField = c->fieldOfView;
  playerTrans = followTrans;
  if (Transform* parent = parTrans.get()) parent->SetPosition(offset);
  isMoving = true;
}

void CameraMove::EndFollow() {
  if (Transform* parent = parTrans.get()) parent->SetPosition(startPos);
  isMoving = false;
}

TOV_REGISTER_COMPONENT(CameraMove)

}  // namespace tov
