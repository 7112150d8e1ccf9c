/*
 * Fits a text to its rectangle by trying font sizes from the largest down and stopping at the
 * first that fits. LateUpdate calls Fit(), which returns at once while the text is the one last
 * fitted. FitLabel() takes the text's present size as the upper limit.
 */
#include "game/screens/label_fit.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace tov {
namespace {

constexpr float kStep = 2.0f;

// The natural width of `piece` in the label's font at its current size.
glm::vec2 Measure(Text& label, const std::string& piece) {
  // The label itself does the measuring, so its own text has to be put back afterwards.
  const std::string whole = label.text;
  label.text = piece;
  const glm::vec2 size = label.preferredSize();
  label.text = whole;
  return size;
}

std::string LongestWord(const std::string& text) {
  std::istringstream words(text);
  std::string word, longest;
  while (words >> word)
    if (word.size() > longest.size()) longest = word;
  return longest;
}

}  // namespace

void LabelFit::Fit() {
  Text* label = GetComponent<Text>();
  const RectTransform* rect = GetComponent<RectTransform>();
  if (!label || !rect || label->text == fitted_) return;
  const glm::vec2 box = rect->sizeDelta;
  const std::string longest = LongestWord(label->text);
  for (float size = largest;; size -= kStep) {
    // With limits 48 and 25 the sizes run 48, 46 and so on to 26; then 24 is raised to 25 and the
    // loop ends.
    label->fontSize = std::max(size, smallest);
    const glm::vec2 natural = label->preferredSize();
    if (natural.x <= 0.0f || natural.y <= 0.0f) return;  // nothing measures texts here
    bool fits = natural.x <= box.x && natural.y <= box.y;
    if (!fits && maxLines > 1) {
      // Breaking at words leaves some room on each line.
      const float lines = std::ceil(natural.x * 1.15f / box.x);
      // A natural width of 900 in a 400-wide box gives 900 * 1.15 / 400 = 2.59, so three lines.
      fits = lines <= static_cast<float>(maxLines) && natural.y * lines <= box.y &&
             Measure(*label, longest).x <= box.x;
    }
    if (fits || size <= smallest) break;
  }
  // The early return in the loop skips this, so an unmeasured text is tried again on the next
  // call.
  fitted_ = label->text;
}

TOV_REGISTER_COMPONENT(LabelFit)

LabelFit* FitLabel(Text* text, int maxLines, float smallest) {
  if (!text) return nullptr;
  auto* fit = text->gameObject()->AddComponent<LabelFit>();
  fit->largest = text->fontSize;
  // A text of size 20 with a floor of 24 gets 20 for both limits, so it is never enlarged.
  fit->smallest = std::min(smallest, text->fontSize);
  fit->maxLines = maxLines;
  return fit;
}

void FitButtonLabel(Transform* button, float smallest) {
  if (Transform* label = button ? button->Find("Label") : nullptr)
    FitLabel(label->gameObject()->GetComponent<Text>(), 1, smallest);
}

}  // namespace tov
