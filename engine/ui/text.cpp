#include "engine/ui/text.h"

namespace tov {
namespace {
Text::Measure& MeasureSlot() {
  static Text::Measure m;
  return m;
}
}  // namespace

void Text::SetMeasure(Measure m) {
  MeasureSlot() = std::move(m);
}

glm::vec2 Text::preferredSize() const {
  const Measure& m = MeasureSlot();
  return m ? m(*this, 0.0f) : glm::vec2(0.0f);
}

void Text::Reflect(TypeBuilder<Text>& t) {
  t.Base<Graphic>()
      .Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("richText", &Text::richText)
      .Field("wrap", &Text::wrap)
      .Field("lineSpacing", &Text::lineSpacing);
}

TOV_REGISTER_COMPONENT(Text)

}  // namespace tov
