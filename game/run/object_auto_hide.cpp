/*
 * Moves one effect object to a spot and replays its first particle system; SetUp recolours the
 * whole list.
 */
#include "game/run/object_auto_hide.h"

namespace tov {

void ObjectAutoHide::Play(glm::vec3 pos) {
  transform()->SetPosition(pos);
  if (!particles.empty())
    if (ParticleSystem* p = particles.front().get()) p->Play();
}

void ObjectAutoHide::SetUp(glm::vec4 col) {
  for (auto& p : particles)
    if (p) p->SetStartColor(col);
}

TOV_REGISTER_COMPONENT(ObjectAutoHide)

}  // namespace tov
