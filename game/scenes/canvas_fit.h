#pragma once
#include "engine/core/field_codec.h"

namespace tov {

// Keeps a canvas readable whatever the screen's shape: on screens as tall
// as the reference or taller the canvas follows the width (phones), on wider
// ones the height (tablets, a desktop window), so the whole reference
// layout always fits and nothing grows past the screen's edges.
class CanvasFit : public Component {
 public:
  void Awake() override { Fit(); }
  void Update() override { Fit(); }
  void Fit();

  static void Reflect(TypeBuilder<CanvasFit>&) {}
};

}  // namespace tov
