/*
 * Shows the boss's remaining health as the x scale of a fill. SetUp records the full hp and full
 * scale, and UpdateHp scales against both, so SetUp must come first, while the fill is at full
 * width.
 */
#include "game/run/boss_hp_bar.h"

#include "engine/camera/camera.h"
#include "engine/tween/tween.h"

namespace tov {

void BossHPBar::Update() {
  if (!mainCam)
    if (Camera* cam = Camera::main()) mainCam = cam->transform();
  // Billboard: the bar keeps the camera's orientation, so it always shows its face.
  if (Transform* cam = mainCam.get()) transform()->SetRotation(cam->rotation());
}

void BossHPBar::SetUp(int hp) {
  totalHp = static_cast<float>(hp);
  if (Transform* fill = healthBar.get()) x = fill->localScale().x;
  if (GameObject* whole = bar.get()) Tweens::Alpha(whole, 1.0f, 0.0f);
}

void BossHPBar::UpdateHp(int hp) {
  Transform* fill = healthBar.get();
  // A zero totalHp, as before SetUp, would divide by zero. With totalHp 4 and x 2, hp 3 gives 1.5.
  if (!fill || totalHp == 0.0f) return;
  Tweens::ScaleX(fill, static_cast<float>(hp) / totalHp * x, leanTime);
}

void BossHPBar::HidBar() {
  if (Transform* fill = healthBar.get()) fill->gameObject()->SetActive(false);
  if (GameObject* whole = bar.get()) Tweens::Alpha(whole, 0.0f, leanTime);
}

TOV_REGISTER_COMPONENT(BossHPBar)

}  // namespace tov
