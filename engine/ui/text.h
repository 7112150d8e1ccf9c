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
  // Shrink to fit (on unless turned off): a text too big for its rectangle
  // (too wide on one line, too tall once wrapped) is drawn at the largest
  // whole size that fits, down to minFontScale × fontSize; below that it
  // stays at the floor and overflows. Texts sized by a layout group never
  // need it: their rectangle follows them.
  bool bestFit = true;
  float minFontScale = 0.6f;

  void SetText(std::string s) { text = std::move(s); }
  // The smallest size it may shrink to.
  float minFontSize() const { return fontSize * minFontScale; }

  // Measures a text's natural size in canvas units at a font size
  // (maxWidth <= 0: no wrap). The front end installs one backed by the text
  // library; without one, preferredSize is (0, 0) and nothing shrinks.
  using Measure = std::function<glm::vec2(const Text&, float maxWidth, float fontSize)>;
  static void SetMeasure(Measure m);
  static bool HasMeasure();
  // The text's size at `size` laid out in its rectangle's width when it wraps.
  glm::vec2 MeasureAt(float size) const;
  glm::vec2 preferredSize() const override;
  // The size it is drawn at: fontSize, or the shrunk size under bestFit.
  float fittedFontSize() const;
  // The alignment as placed: left and right swap in a mirrored layout.
  TextAnchor placedAlignment() const;

  static void Reflect(TypeBuilder<Text>& t);

 private:
  // The last fit, kept while the text, font, sizes and rectangle stay.
  struct Fit {
    std::string text, font;
    float fontSize = 0.0f, minFontScale = 0.0f;
    glm::vec2 box{0.0f};
    bool wrap = false;
    float fitted = 0.0f;
  };
  mutable Fit fit_;
};

}  // namespace tov
