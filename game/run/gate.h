#pragma once
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/field_codec.h"

namespace tov {

class GateOption;

// A gate pair across the track. The first member through either option
// applies that option to the crowd; then both options are spent and the next
// gate of the chain shows its labels.
class Gate : public Component {
 public:
  bool isFirst = false;  // first of its chain; the others start hidden
  bool isCal = true;     // still usable
  std::string increaseFont, decreaseFont, deactiveFont;
  glm::vec4 increaseColor{1.0f}, decreaseColor{1.0f};
  glm::vec4 increaseEffColor{1.0f}, decreaseEffColor{1.0f};
  glm::vec4 deactiveColor{1.0f};
  Ref<GateOption> opl, opr;
  Ref<Gate> nextGate;

  void Start() override;

  // Hides the whole gate (frames, labels, particles) until it opens.
  // Objects that carry a collider keep their layer, so what the options and
  // bullets touch does not change while the gate waits in the fog.
  void Hide();
  // Shows the labels and brings a hidden gate back on its own layers.
  void Active();
  void DeactiveAll();

  static void Reflect(TypeBuilder<Gate>& t);

 private:
  std::vector<std::pair<Ref<GameObject>, int>> hiddenLayers_;  // object, layer before Hide
};

}  // namespace tov
