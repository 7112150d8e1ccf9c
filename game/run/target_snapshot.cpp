#include "game/run/target_snapshot.h"

#include <algorithm>
#include <cmath>

namespace tov {
namespace {

float SquaredDistance(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Below this many enemies a grid saves nothing.
constexpr size_t kGridFrom = 16;

}  // namespace

void TargetSnapshot::Index(float reach2) {
  reach2_ = -1.0f;
  const size_t n = positions.size();
  if (n < kGridFrom || !(reach2 > 0.0f) || !std::isfinite(reach2)) return;
  glm::vec2 lo(INFINITY), hi(-INFINITY);
  for (const glm::vec3& p : positions)
    if (Finite(p)) {
      lo = glm::min(lo, glm::vec2(p.x, p.z));
      hi = glm::max(hi, glm::vec2(p.x, p.z));
    }
  if (!(lo.x <= hi.x)) return;
  // A thousandth wider than the reach, so that rounding in the cell numbers
  // never puts an enemy in reach two cells away.
  const float cell = std::sqrt(reach2) * 1.001f;
  const float columns = std::floor((hi.x - lo.x) / cell) + 1.0f;
  const float rows = std::floor((hi.y - lo.y) / cell) + 1.0f;
  if (!(columns * rows <= 4.0f * static_cast<float>(n) + 64.0f)) return;  // too thin
  reach2_ = reach2;
  invCell_ = 1.0f / cell;
  origin_ = lo;
  columns_ = static_cast<int>(columns);
  rows_ = static_cast<int>(rows);
  auto cellOf = [&](const glm::vec3& p) {
    const int x = std::min(static_cast<int>((p.x - origin_.x) * invCell_), columns_ - 1);
    const int z = std::min(static_cast<int>((p.z - origin_.y) * invCell_), rows_ - 1);
    return static_cast<size_t>(z) * static_cast<size_t>(columns_) + static_cast<size_t>(x);
  };
  // Counting sort, placed from the back so each cell lists its enemies in order.
  cellStart_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_) + 1, 0);
  for (const glm::vec3& p : positions)
    if (Finite(p)) ++cellStart_[cellOf(p)];
  uint32_t sum = 0;
  for (uint32_t& start : cellStart_) sum = start += sum;
  cellEnemies_.resize(sum);
  for (size_t i = n; i-- > 0;)
    if (Finite(positions[i]))
      cellEnemies_[--cellStart_[cellOf(positions[i])]] = static_cast<uint32_t>(i);
}

int TargetSnapshot::NearestOfAll(const glm::vec3& from, float reach2) const {
  float best = reach2;
  int target = -1;
  for (size_t i = 0; i < positions.size(); ++i) {
    const float d2 = SquaredDistance(positions[i], from);
    if (d2 < best) {
      best = d2;
      target = static_cast<int>(i);
    }
  }
  return target;
}

int TargetSnapshot::Nearest(const glm::vec3& from, float reach2) const {
  if (reach2 != reach2_) return NearestOfAll(from, reach2);
  if (!Finite(from)) return -1;  // no distance from there is below the reach
  // The member's cell and its neighbours, cut to the grid (in floats first:
  // a member far away must not overflow the cell numbers).
  const float cx = std::floor((from.x - origin_.x) * invCell_);
  const float cz = std::floor((from.z - origin_.y) * invCell_);
  const float lastColumn = static_cast<float>(columns_ - 1),
              lastRow = static_cast<float>(rows_ - 1);
  if (cx + 1.0f < 0.0f || cx - 1.0f > lastColumn || cz + 1.0f < 0.0f || cz - 1.0f > lastRow)
    return -1;
  const int x0 = static_cast<int>(std::max(cx - 1.0f, 0.0f));
  const int x1 = static_cast<int>(std::min(cx + 1.0f, lastColumn));
  const int z0 = static_cast<int>(std::max(cz - 1.0f, 0.0f));
  const int z1 = static_cast<int>(std::min(cz + 1.0f, lastRow));
  float best = reach2;
  int target = -1;
  for (int z = z0; z <= z1; ++z) {
    const size_t row = static_cast<size_t>(z) * static_cast<size_t>(columns_);
    for (uint32_t k = cellStart_[row + x0], end = cellStart_[row + x1 + 1]; k < end; ++k) {
      const uint32_t i = cellEnemies_[k];
      const float d2 = SquaredDistance(positions[i], from);
      // The nearest; of equally near ones the first in the list, as a scan
      // of the whole list in order would find.
      if (d2 < best || (d2 == best && target >= 0 && i < static_cast<uint32_t>(target))) {
        best = d2;
        target = static_cast<int>(i);
      }
    }
  }
  return target;
}

}  // namespace tov
