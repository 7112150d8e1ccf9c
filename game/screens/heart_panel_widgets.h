#pragma once
// Pieces the out-of-lives panel and the fail screen are built from, drawn
// with the UI art: nine-slice frames and buttons, a glyph or icon on a
// button, captions in the art's ink. Children are made in the current world
// under a parent that is being built.
#include <string>

#include "engine/core/field_codec.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/screens/panel.h"

namespace tov {

// A nine-slice picture (frame or button face) of `size` at `pos` from the
// parent's centre.
Image* MakeSlicedImage(Transform* parent, const std::string& name, const std::string& sprite,
                       glm::vec2 size, glm::vec2 pos);

// A button on a nine-slice face whose click calls `method` of `panel`. With
// an `icon`, the icon sits at the button's left and the label fills the
// rest; without one the label is centred. The label is the child "Label",
// the icon "Icon", the mark "Mark".
struct ArtButtonSpec {
  std::string sprite;  // "button_green" ...
  glm::vec2 size{0.0f};
  glm::vec2 pos{0.0f};
  std::string label;
  std::string icon;  // a sprite name, or empty
  // A small mark at the right end, such as the video sign of an offer paid
  // by an advertisement; a sprite name, or empty.
  std::string mark;
  float labelSize = 60.0f;
  glm::vec4 labelColour{1.0f, 1.0f, 1.0f, 1.0f};
};
Button* MakeArtButton(Transform* parent, const std::string& name, const ArtButtonSpec& spec,
                      Panel* panel, const char* method);

// A caption and its value with one space between: "Level" and "7" read
// "Level 7" whether or not the vocabulary's text ends with a space.
std::string JoinCaption(const std::string& text, const std::string& value);

// Scales its rectangle down, never up, so that it fits inside its parent
// with `margin` canvas units to spare on each side: a tall panel made for
// the 9:16 reference still fits a 3:4 screen, whose canvas is shorter.
class FitInParent : public Component {
 public:
  glm::vec2 margin{30.0f, 30.0f};

  void OnEnable() override { Fit(); }
  void LateUpdate() override { Fit(); }
  void Fit();

  static void Reflect(TypeBuilder<FitInParent>& t) { t.Field("margin", &FitInParent::margin); }
};

}  // namespace tov
