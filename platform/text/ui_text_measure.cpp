/*
 * Turns a UI text into a style for the text system, and reduces the finished layout to its width
 * and height for the measuring callback.
 */
#include "platform/text/ui_text_measure.h"

#include <algorithm>
#include <cmath>

#include "platform/text/text_language.h"

namespace tov {

TextLayout LayoutUiText(TextSystem& text, const Text& t, float maxWidth, float fontSize) {
  TextStyle style;
  // Whole pixels, at least 1: 17.5 rounds to 18, while 0.3 rounds to 0 and is raised to 1.
  style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize)));
  style.maxWidth = maxWidth > 0.0f ? maxWidth : 0.0f;
  style.richText = t.richText;
  style.language = LanguageOfFont(t.font).value_or(TextLanguage::English);
  return text.LayoutText(t.text, style);
}

Text::Measure UiTextMeasure(TextSystem& text) {
  return [&text](const Text& t, float maxWidth, float fontSize) {
    const TextLayout layout = LayoutUiText(text, t, maxWidth, fontSize);
    return glm::vec2(layout.width, layout.height);
  };
}

}  // namespace tov
