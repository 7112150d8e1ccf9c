/*
 * Opens the gates of a chain one after another. Start hides a gate that is not the first by moving
 * its objects to the hide layer and remembering their old layers. When a gate is spent,
 * DeactiveAll calls Active on the next one, which restores those layers and shows the labels.
 */
#include "game/run/gate.h"

#include "engine/physics/collider.h"
#include "game/run/gate_option.h"
#include "game/run/run_layers.h"

namespace tov {

void Gate::Start() {
  if (!isFirst) Hide();
}

namespace {

// Depth first, with the root itself included.
void CollectTree(Transform* t, std::vector<GameObject*>& out) {
  out.push_back(t->gameObject());
  for (int i = 0; i < t->childCount(); ++i) CollectTree(t->GetChild(i), out);
}

}  // namespace

void Gate::Hide() {
  const int hidden = RunLayers::Get(RunLayers::kObjectToHide);
  std::vector<GameObject*> tree;
  CollectTree(transform(), tree);
  for (GameObject* go : tree) {
    // Skipping objects that are already hidden keeps a second Hide from recording the hide layer
    // as the one to restore, which would leave them hidden after Active.
    if (go->layer() == hidden || go->GetComponent<Collider>()) continue;
    hiddenLayers_.emplace_back(Ref<GameObject>(go), go->layer());
    go->SetLayer(hidden);
  }
}

void Gate::Active() {
  for (auto& [ref, layer] : hiddenLayers_)
    if (GameObject* go = ref.get()) go->SetLayer(layer);
  // Emptied so that a repeated Active does not put back outdated layers.
  hiddenLayers_.clear();
  if (GateOption* left = opl.get()) left->Active();
  if (GateOption* right = opr.get()) right->Active();
}

void Gate::DeactiveAll() {
  isCal = false;
  if (GateOption* left = opl.get()) left->Deactive();
  if (GateOption* right = opr.get()) right->Deactive();
  // Without a nextGate the chain ends here.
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
