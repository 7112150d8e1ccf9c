#pragma once
#include <string>

#include "engine/core/field_codec.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/text.h"
#include "game/run/gate_operation.h"

namespace tov {

class Gate;

// One side of a gate pair: an operation with its operand and a label.
class GateOption : public Component {
 public:
  Ref<Gate> gate;
  GateOperation op = GateOperation::add;
  int value = 1;
  Ref<Text> text;  // the label
  Ref<ParticleSystem> par;
  Ref<ParticleSystem> effectPar;
  bool isMovingCenter = true;
  // The crowd size this option was applied to, read just before it acted
  // (-1 until then); the simulator's event log reports it.
  int appliedTo = -1;

  void Start() override;
  void OnTriggerEnter(Collider* other) override;

  void Active();
  void Hide();
  void Deactive();
  int Calculate(int prevCount) const;
  // "+10", "x2", "-5", "÷3".
  std::string Label() const;

  static void Reflect(TypeBuilder<GateOption>& t);
};

}  // namespace tov
