/*
 * Each setter writes one value to the animator's "state" float and does nothing when no animator
 * is set.
 */
#include "game/run/gun_aniamtion.h"

namespace tov {

void GunAniamtion::SetRun() {
  if (Animator* a = GunAni.get()) a->SetFloat("state", 0.0f);
}
void GunAniamtion::SetIdle() {
  if (Animator* a = GunAni.get()) a->SetFloat("state", 1.0f);
}
void GunAniamtion::SetShoot() {
  if (Animator* a = GunAni.get()) a->SetFloat("state", 0.5f);
}

TOV_REGISTER_COMPONENT(GunAniamtion)

}  // namespace tov
