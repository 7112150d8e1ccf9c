/*
 * Runs the configured level callbacks on each member contact, after marking the linked gate as
 * used.
 */
#include "game/run/gate_action.h"

#include "engine/physics/collider.h"
#include "game/foundation/my_debug.h"
#include "game/run/gate.h"

namespace tov {

void GateAction::OnTriggerEnter(Collider* other) {
  if (!other) return;
  MyDebug::Log([&] { return "Collider: " + other->gameObject()->name; }, gameObject());
  if (!other->CompareTag("Character")) return;
  // Cleared before the callbacks run, so the gate's options ignore members from here on; their
  // spent look is not applied here.
  if (Gate* g = gate.get()) g->isCal = false;
  InvokeActions(action);
}

void GateAction::Reflect(TypeBuilder<GateAction>& t) {
  t.Field("gate", &GateAction::gate).Field("action", &GateAction::action);
}

TOV_REGISTER_COMPONENT(GateAction)

}  // namespace tov
