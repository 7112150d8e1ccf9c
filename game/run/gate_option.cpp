/*
 * Applies one side of a gate pair to the crowd. Start gives the label and particles the gate's
 * growing or shrinking style. The first member to touch an option while the gate's isCal is set
 * spends both sides through Gate::DeactiveAll, which calls back into Deactive, and the new crowd
 * size then goes to the controller. Both options share that flag, so at most one of them takes
 * effect.
 */
#include "game/run/gate_option.h"

#include "engine/physics/collider.h"
#include "game/run/gate.h"
#include "game/run/player_controller.h"

namespace tov {
namespace {

// Judged by the operation and not by the result: "x0" still gets the growing style.
bool Grows(GateOperation op) {
  return op == GateOperation::add || op == GateOperation::multi;
}

}  // namespace

std::string GateOption::Label() const {
  const char* sign = "+";
  switch (op) {
    case GateOperation::add:
      sign = "+";
      break;
    case GateOperation::multi:
      sign = "x";
      break;
    case GateOperation::minus:
      sign = "-";
      break;
    case GateOperation::devide:
      sign = "\xC3\xB7";
      break;  // ÷
  }
  return sign + std::to_string(value);
}

void GateOption::Start() {
  Gate* g = gate.get();
  const bool grows = Grows(op);
  if (Text* label = text.get()) {
    label->SetText(Label());
    if (g) label->font = grows ? g->increaseFont : g->decreaseFont;
  }
  // The label text above needs no gate, but the colours below come from it.
  if (!g) return;
  if (ParticleSystem* p = par.get()) p->SetStartColor(grows ? g->increaseColor : g->decreaseColor);
  if (ParticleSystem* p = effectPar.get())
    p->SetStartColor(grows ? g->increaseEffColor : g->decreaseEffColor);
}

void GateOption::Active() {
  if (Text* label = text.get()) label->gameObject()->SetActive(true);
}

void GateOption::Hide() {
  if (Text* label = text.get()) label->gameObject()->SetActive(false);
}

void GateOption::Deactive() {
  Gate* g = gate.get();
  if (!g) return;
  if (ParticleSystem* p = par.get()) p->SetStartColor(g->deactiveColor);
  if (ParticleSystem* p = effectPar.get()) p->SetStartColor(g->deactiveColor);
  if (Text* label = text.get()) label->font = g->deactiveFont;
  // Only par is switched off and on and played again, after its new colour is set; effectPar just
  // takes the colour.
  if (ParticleSystem* p = par.get()) {
    p->gameObject()->SetActive(false);
    p->gameObject()->SetActive(true);
    p->Play();
  }
}

int GateOption::Calculate(int prevCount) const {
  return ApplyGateOperation(op, value, prevCount);
}

void GateOption::OnTriggerEnter(Collider* other) {
  Gate* g = gate.get();
  if (!g || !g->isCal || !other || !other->CompareTag("Character")) return;
  // Cleared before anything else, so a member reaching either option from now on stops at the
  // check above.
  g->isCal = false;
  g->DeactiveAll();
  PlayerController* crowd = PlayerController::Instance.get();
  if (!crowd) return;
  // Read before the crowd changes. With 12 members and "x2", n is 12 and the controller gets 24:
  // the target size, not the difference.
  const int n = static_cast<int>(crowd->listCharacters.size());
  appliedTo = n;
  crowd->OnActionGate(Calculate(n), isMovingCenter);
}

void GateOption::Reflect(TypeBuilder<GateOption>& t) {
  t.Field("gate", &GateOption::gate)
      .Field("op", &GateOption::op)
      .Field("value", &GateOption::value)
      .Range(0, 1000)
      .Field("text", &GateOption::text)
      .Field("par", &GateOption::par)
      .Field("effectPar", &GateOption::effectPar)
      .Field("isMovingCenter", &GateOption::isMovingCenter)
      .Method("Active", &GateOption::Active)
      .Method("Hide", &GateOption::Hide)
      .Method("Deactive", &GateOption::Deactive);
}

TOV_REGISTER_COMPONENT(GateOption)

}  // namespace tov
