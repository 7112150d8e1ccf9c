#include "game/run/gate.h"

#include "game/run/gate_option.h"
#include "game/run/run_layers.h"

namespace tov {

void Gate::Start() {
  if (!isFirst) Hide();
}

void Gate::Hide() {
  gameObject()->SetLayer(RunLayers::Get(RunLayers::kObjectToHide));
}

void Gate::Active() {
  if (GateOption* left = opl.get()) left->Active();
  if (GateOption* right = opr.get()) right->Active();
}

void Gate::DeactiveAll() {
  isCal = false;
  if (GateOption* left = opl.get()) left->Deactive();
  if (GateOption* right = opr.get()) right->Deactive();
  if (Gate* next = nextGate.get()) next->Active();
}

void Gate::Reflect(TypeBuilder<Gate>& t) {
  t.Field("isFirst", &Gate::isFirst)
      .Field("isCal", &Gate::isCal)
      .Field("increaseFont", &Gate::increaseFont)
      .Field("decreaseFont", &Gate::decreaseFont)
      .Field("deactiveFont", &Gate::deactiveFont)
      .Field("increaseColor", &Gate::increaseColor)
      .Field("decreaseColor", &Gate::decreaseColor)
      .Field("increaseEffColor", &Gate::increaseEffColor)
      .Field("decreaseEffColor", &Gate::decreaseEffColor)
      .Field("deactiveColor", &Gate::deactiveColor)
      .Field("opl", &Gate::opl)
      .Field("opr", &Gate::opr)
      .Field("nextGate", &Gate::nextGate)
      .Method("Hide", &Gate::Hide)
      .Method("Active", &Gate::Active)
      .Method("DeactiveAll", &Gate::DeactiveAll);
}

TOV_REGISTER_COMPONENT(Gate)

}  // namespace tov
