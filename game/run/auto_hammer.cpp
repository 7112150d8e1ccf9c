/*
 * Counts a timer down by frame time and fires the animator's trigger when it runs out.
 */
#include "game/run/auto_hammer.h"

#include "engine/core/world.h"

namespace tov {

void AutoHammer::Start() {
  timer = timeStart;
}

void AutoHammer::Update() {
  if (timer > 0)
    timer -= Time::deltaTime();
  else
    Action();
}

void AutoHammer::Action() {
  if (Animator* a = anim.get()) a->SetTrigger("Action");
  // Reloading here means a direct call to Action also restarts the wait.
  timer = timeDelay;
}

TOV_REGISTER_COMPONENT(AutoHammer)

}  // namespace tov
