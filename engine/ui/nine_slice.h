#pragma once
#include <glm/glm.hpp>

namespace tov {

// The grid a nine-sliced picture is drawn on: four x and four y lines on
// screen and the matching u and v lines in the texture. Cell (i, j) spans
// xs[i]..xs[i + 1] by ys[j]..ys[j + 1]; the corner cells keep the border
// sizes, the edges stretch one way and the middle both ways. Borders that
// together exceed the rectangle shrink by the same factor on both sides,
// so the corners still meet without overlapping.
struct NineSliceGrid {
  float xs[4]{}, ys[4]{}, us[4]{}, vs[4]{};
};

// rect: x, y, width, height (any y direction; ys follow it). border: left,
// top, right, bottom on screen. uv: u0, v0, u1, v1 of the picture;
// uvBorder: the same borders as fractions of the texture.
NineSliceGrid MakeNineSlice(const glm::vec4& rect, const glm::vec4& border, const glm::vec4& uv,
                            const glm::vec4& uvBorder);

}  // namespace tov
