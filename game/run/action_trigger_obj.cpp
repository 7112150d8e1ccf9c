/*
 * Fires two callback lists from one contact, the second from a coroutine after a wait.
 */
#include "game/run/action_trigger_obj.h"

#include "engine/physics/collider.h"

namespace tov {

void ActionTriggerObj::OnTriggerEnter(Collider* other) {
  if (isDeactive || !other || !other->CompareTag("Character")) return;
  // Set before the callbacks run, so other members entering during the delay do not fire them
  // again.
  isDeactive = true;
  Action();
}

void ActionTriggerObj::Action() {
  InvokeActions(preAction);
  StartCoroutine(DelayedAction(), "Action");
}

Routine ActionTriggerObj::DelayedAction() {
  co_await Wait(delay);
  InvokeActions(action);
}

TOV_REGISTER_COMPONENT(ActionTriggerObj)

}  // namespace tov
