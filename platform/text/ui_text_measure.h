#pragma once
// How big a UI text is when the text library lays it out: the measure the
// UI's layout and shrink-to-fit use (Text::SetMeasure), shared by the
// renderer and the text-fit check so that both see the same sizes.
#include "engine/ui/text.h"
#include "platform/text/text_system.h"

namespace tov {

// Layout of `t` at `fontSize` (canvas units taken as pixels), wrapped at
// maxWidth when > 0, in the language of its font.
TextLayout LayoutUiText(TextSystem& text, const Text& t, float maxWidth, float fontSize);

// A Text::Measure backed by `text` (which must outlive its use).
Text::Measure UiTextMeasure(TextSystem& text);

}  // namespace tov
