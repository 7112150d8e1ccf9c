#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace tov::render {

// Screen rectangle in framebuffer pixels, origin top left, y down.
struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
  bool Contains(float px, float py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
};

using SpriteId = uint32_t;  // 0: no sprite, the quad is filled with its colour
constexpr SpriteId kNoSprite = 0;

// Which part of an image shows for a fill amount below 1. The fill origin
// (0..3) means, per method: Horizontal 0 left, 1 right; Vertical 0 bottom,
// 1 top; Radial90 the corner the sweep turns round: 0 bottom left, 1 top left,
// 2 top right, 3 bottom right; Radial180 the edge whose middle it turns round:
// 0 bottom, 1 left, 2 top, 3 right; Radial360 where round the centre it
// starts: 0 bottom, 1 right, 2 top, 3 left.
enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };

enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextVerticalAlign : uint8_t { Top, Middle, Bottom };

struct TextStyle {
  float pixelSize = 32.0f;
  TextAlign align = TextAlign::Center;
  TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
  bool wrap = false;                               // break lines at the rectangle's width
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.0f};  // alpha 0: no outline
  float outlineWidth = 0.0f;                       // pixels
  glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.0f};   // alpha 0: no shadow
  glm::vec2 shadowOffset{0.0f, 3.0f};
  // Laid out in a right-to-left layout: a paragraph without letters of a
  // direction of its own reads right to left (and mirrors "‹ ›", "( )").
  bool rightToLeft = false;
};

enum class UiItemKind : uint8_t { Panel, Image, Text };

// One UI element; items draw in list order, later ones on top.
struct UiItem {
  UiItemKind kind = UiItemKind::Panel;
  Rect rect;
  glm::vec4 color{1.0f};
  float alpha = 1.0f;  // multiplied into the colour (canvas-group alpha)
  // Panel and Image.
  float cornerRadius = 0.0f;  // pixels, clamped to half the shorter side
  SpriteId sprite = kNoSprite;
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1 inside the sprite
  FillMethod fill = FillMethod::None;
  float fillAmount = 1.0f;
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Nine-slice drawing: borders on screen in pixels (left, top, right,
  // bottom) keep their size while the middle stretches; sliceUv are the same
  // borders inside uvRect. All zero: the sprite stretches as a whole.
  glm::vec4 sliceBorder{0.0f};
  glm::vec4 sliceUv{0.0f};
  glm::vec4 borderColor{0.0f};  // alpha 0: no border
  float borderWidth = 0.0f;
  // Text.
  std::string text;  // UTF-8
  std::string font;  // font name; empty: the default font
  TextStyle style;
  // Everything outside the clip rectangle is cut away (when clip is set).
  bool clip = false;
  Rect clipRect;
  // A turn about the rectangle's centre, radians, counter-clockwise as seen
  // (a spinning wheel and what sits on it); `rect` is then the element's own
  // rectangle before the turn.
  float rotation = 0.0f;
};

struct UiList {
  std::vector<UiItem> items;

  UiItem& Panel(const Rect& r, const glm::vec4& color, float cornerRadius = 0.0f) {
    UiItem& it = items.emplace_back();
    it.kind = UiItemKind::Panel;
    it.rect = r;
    it.color = color;
    it.cornerRadius = cornerRadius;
    return it;
  }
  UiItem& Image(const Rect& r, SpriteId sprite, const glm::vec4& color = glm::vec4(1.0f)) {
    UiItem& it = items.emplace_back();
    it.kind = UiItemKind::Image;
    it.rect = r;
    it.sprite = sprite;
    it.color = color;
    return it;
  }
  UiItem& Text(const Rect& r, std::string text, const TextStyle& style,
               const glm::vec4& color = glm::vec4(1.0f)) {
    UiItem& it = items.emplace_back();
    it.kind = UiItemKind::Text;
    it.rect = r;
    it.text = std::move(text);
    it.style = style;
    it.color = color;
    return it;
  }
};

}  // namespace tov::render
