#pragma once
// Pieces the out-of-lives panel and the fail screen share beyond the
// economy widgets' builders (economy_ui.h).
#include <string>

#include "engine/ui/button.h"
#include "game/screens/panel.h"

namespace tov {

// A button on the art's face `sprite` (economy_ui.h's MakeUiButton) whose
// click calls `method` of `panel`. A `mark` is a small picture at the
// button's right end, such as the video sign of an offer paid by an
// advertisement (child "Mark"); the label makes room for it.
struct ArtButtonDesc {
  std::string sprite;  // "button_green" ...
  glm::vec2 size{0.0f};
  glm::vec2 pos{0.0f};
  std::string label;
  std::string icon;  // a glyph or icon at the left, or empty
  std::string mark;  // or empty
  float labelSize = 60.0f;
  // When set, the label is this localization key's text (`label` the
  // fallback) and follows language switches.
  std::string labelKey{};
};
Button* MakeArtButton(Transform* parent, const std::string& name, const ArtButtonDesc& desc,
                      Panel* panel, const char* method);

// A caption and its value with one space between: "Level" and "7" read
// "Level 7" whether or not the vocabulary's text ends with a space.
std::string JoinCaption(const std::string& text, const std::string& value);

}  // namespace tov
