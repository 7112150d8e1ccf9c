/*
 * Cuts a rectangle and its texture area into four lines per axis; borders too large for the
 * rectangle shrink on screen, never in the texture.
 */
#include "engine/ui/nine_slice.h"

#include <algorithm>

namespace tov {

NineSliceGrid MakeNineSlice(const glm::vec4& rect, const glm::vec4& border, const glm::vec4& uv,
                            const glm::vec4& uvBorder) {
  const float width = std::max(rect.z, 0.0f), height = std::max(rect.w, 0.0f);
  // Borders of 30 and 30 in a width of 40 give 40 / 60, so each becomes 20 and the inner lines
  // meet. The 1e-3 avoids a division by zero without borders.
  const float sx = std::min(1.0f, width / std::max(border.x + border.z, 1e-3f));
  const float sy = std::min(1.0f, height / std::max(border.y + border.w, 1e-3f));
  NineSliceGrid g;
  const float xs[4] = {rect.x, rect.x + border.x * sx, rect.x + width - border.z * sx,
                       rect.x + width};
  const float ys[4] = {rect.y, rect.y + border.y * sy, rect.y + height - border.w * sy,
                       rect.y + height};
  const float us[4] = {uv.x, uv.x + uvBorder.x, uv.z - uvBorder.z, uv.z};
  const float vs[4] = {uv.y, uv.y + uvBorder.y, uv.w - uvBorder.w, uv.w};
  std::copy(xs, xs + 4, g.xs);
  std::copy(ys, ys + 4, g.ys);
  std::copy(us, us + 4, g.us);
  std::copy(vs, vs + 4, g.vs);
  return g;
}

}  // namespace tov
