#pragma once
#include <functional>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace tov {

// A UI text. The engine only stores it; the renderer lays it out with the
// text library (rich-text tags such as <size=N> and <sprite=N> when
// richText is on).
class Text : public Graphic {
 public:
  std::string text;
  std::string font;  // font name of the font library; empty: the default font
  float fontSize = 36.0f;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool richText = true;
  bool wrap = true;
  float lineSpacing = 1.0f;

  void SetText(std::string s) { text = std::move(s); }

  // Measures a text's natural size in canvas units (maxWidth <= 0: no wrap).
  // The front end installs one backed by the text library; without one,
  // preferredSize is (0, 0).
  using Measure = std::function<glm::vec2(const Text&, float maxWidth)>;
  static void SetMeasure(Measure m);
  glm::vec2 preferredSize() const override;

  static void Reflect(TypeBuilder<Text>& t);
};

}  // namespace tov
