#pragma once
#include <string>

#include "engine/core/field_codec.h"

namespace tov {

// Shrinks the font of the text on its object until the text fits its
// rectangle in at most `maxLines` lines (the longest word on one line), from
// `largest` down to `smallest`. It refits whenever the text changes (a new
// reward on a wheel lane, another language), and waits while no text
// measure is installed (headless runs keep the largest size).
class LabelFit : public Component {
 public:
  float largest = 48.0f;
  float smallest = 24.0f;
  int maxLines = 1;

  void LateUpdate() override { Fit(); }
  void Fit();

  static void Reflect(TypeBuilder<LabelFit>& t) {
    t.Field("largest", &LabelFit::largest)
        .Field("smallest", &LabelFit::smallest)
        .Field("maxLines", &LabelFit::maxLines);
  }

 private:
  std::string fitted_;
};

class Text;
class Transform;
// Fits `text` from its current font size down; returns the fitter.
LabelFit* FitLabel(Text* text, int maxLines = 1, float smallest = 24.0f);
// The same for the "Label" child of a button built by MakeUiButton.
void FitButtonLabel(Transform* button, float smallest = 28.0f);

}  // namespace tov
