#include "engine/ui/text.h"

#include <cmath>

#include "engine/ui/layout_direction.h"
#include "engine/ui/rect_transform.h"

namespace tov {
namespace {
Text::Measure& MeasureSlot() {
  static Text::Measure m;
  return m;
}
// Half a canvas unit of slack: sizes are measured on whole pixels.
constexpr float kFitSlack = 0.5f;
}  // namespace

void Text::SetMeasure(Measure m) {
  MeasureSlot() = std::move(m);
}

bool Text::HasMeasure() {
  return static_cast<bool>(MeasureSlot());
}

glm::vec2 Text::MeasureAt(float size) const {
  const Measure& m = MeasureSlot();
  if (!m) return glm::vec2(0.0f);
  const RectTransform* rt = rectTransform();
  const float width = wrap && rt ? rt->size().x : 0.0f;
  return m(*this, width, size);
}

glm::vec2 Text::preferredSize() const {
  const Measure& m = MeasureSlot();
  return m ? m(*this, 0.0f, fontSize) : glm::vec2(0.0f);
}

float Text::fittedFontSize() const {
  if (!bestFit || !HasMeasure() || text.empty()) return fontSize;
  const RectTransform* rt = rectTransform();
  if (!rt) return fontSize;
  const glm::vec2 box = rt->size();
  if (fit_.text == text && fit_.font == font && fit_.fontSize == fontSize &&
      fit_.minFontScale == minFontScale && fit_.box == box && fit_.wrap == wrap)
    return fit_.fitted;
  // Too tall counts only for a text on several lines: a single line may
  // stand taller than a tight box, as the font's line height is generous.
  const bool ownLines = text.find('\n') != std::string::npos;
  const Measure& measure = MeasureSlot();
  const auto fits = [&](float size) {
    const glm::vec2 need = MeasureAt(size);
    if (need.x > box.x + kFitSlack) return false;
    if (need.y <= box.y + kFitSlack) return true;
    if (ownLines) return false;
    return !wrap || need.y <= measure(*this, 0.0f, size).y + kFitSlack;  // not wrapped
  };
  const float floor = std::max(1.0f, std::min(minFontSize(), fontSize));
  float fitted = fontSize;
  if (!fits(fontSize)) {
    // The largest whole size that fits, by halving the range (a smaller
    // size never needs more room).
    int lo = static_cast<int>(std::ceil(floor)), hi = static_cast<int>(std::floor(fontSize));
    if (hi > lo && fits(static_cast<float>(hi))) lo = hi;
    while (hi - lo > 1) {
      const int mid = (lo + hi) / 2;
      (fits(static_cast<float>(mid)) ? lo : hi) = mid;
    }
    fitted = std::max(floor, static_cast<float>(lo));
  }
  fit_ = Fit{text, font, fontSize, minFontScale, box, wrap, fitted};
  return fitted;
}

TextAnchor Text::placedAlignment() const {
  const RectTransform* rt = rectTransform();
  return rt && rt->mirrored() ? MirroredAnchor(alignment) : alignment;
}

void Text::Reflect(TypeBuilder<Text>& t) {
  t.Base<Graphic>()
      .Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("richText", &Text::richText)
      .Field("wrap", &Text::wrap)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("bestFit", &Text::bestFit)
      .Field("minFontScale", &Text::minFontScale);
}

TOV_REGISTER_COMPONENT(Text)

}  // namespace tov
