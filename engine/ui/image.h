#pragma once
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite_table.h"

namespace tov {

// A picture or a plain coloured box. A Filled image shows only the part
// given by fillAmount: Horizontal grows from the left (origin 0) or right
// (1); Vertical from the bottom (0) or top (1); Radial360 sweeps round the
// centre starting at the bottom (0), right (1), top (2) or left (3),
// clockwise unless fillClockwise is false. In a mirrored (right-to-left)
// layout a horizontal fill starts from the other side. A Sliced image keeps its
// sprite's nine-slice borders (SpriteInfo::border) at their size in canvas
// units and stretches only the edges and the middle.
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  // Sprite name in the SpriteTable; empty draws the colour alone.
  std::string sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  // A picture with a direction (an arrow, a pointing hand): drawn flipped
  // left to right where the layout is mirrored.
  bool flipWhenMirrored = false;

  float fillAmount() const { return fillAmount_; }
  // Clamped to [0, 1]; a NaN leaves it unchanged.
  void SetFillAmount(float amount);

  void SetSprite(std::string name) { sprite = std::move(name); }
  SpriteId spriteId() const { return SpriteTable::Get().IdOf(sprite); }
  // The sprite's pixel size, (0, 0) without a known sprite.
  glm::vec2 spriteSize() const;

  // Makes the element exactly the sprite's size (the anchors collapse to
  // anchorMin, sizeDelta = sprite size). False, with a log line and no
  // change, without a known sprite.
  bool SetNativeSize();
  void SetNativeSizeForData() { SetNativeSize(); }

  // Where a Sliced image is cut: the sprite's borders on screen (left, top,
  // right, bottom) for a canvas that draws one unit as `pixelsPerUnit`
  // (x, y) screen pixels, and the same borders as fractions of the texture.
  // All zero unless the image is Sliced and its sprite has borders.
  struct SliceBorders {
    glm::vec4 screen{0.0f};
    glm::vec4 uv{0.0f};
  };
  SliceBorders sliceBorders(glm::vec2 pixelsPerUnit) const;

  glm::vec2 preferredSize() const override { return spriteSize(); }

  // As drawn in a mirrored layout: a horizontal fill grows from the other
  // side (radial fills keep their sense, as clocks do).
  int placedFillOrigin() const;
  // Draw the sprite flipped left to right now.
  bool drawnFlipped() const;

  static void Reflect(TypeBuilder<Image>& t);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace tov

TOV_ENUM_NAMES(tov::Image::Type, {tov::Image::Type::Simple, "Simple"},
               {tov::Image::Type::Sliced, "Sliced"}, {tov::Image::Type::Tiled, "Tiled"},
               {tov::Image::Type::Filled, "Filled"})
TOV_ENUM_NAMES(tov::Image::FillMethod, {tov::Image::FillMethod::Horizontal, "Horizontal"},
               {tov::Image::FillMethod::Vertical, "Vertical"},
               {tov::Image::FillMethod::Radial90, "Radial90"},
               {tov::Image::FillMethod::Radial180, "Radial180"},
               {tov::Image::FillMethod::Radial360, "Radial360"})
