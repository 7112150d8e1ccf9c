#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/aabb.h"

namespace tov {

// One collider as the broadphase sees it.
struct BroadphaseProxy {
  Aabb bounds;
  uint32_t slot = 0;  // collider slot in the scene
  // Active proxies (triggers and colliders of dynamic bodies) look for
  // partners; two passive proxies never make a pair worth testing.
  bool active = false;
};

// Broadphase: a uniform grid stored as a hash table, rebuilt from scratch
// every step with a counting sort (one pass to count, one to place). Small
// proxies go into every cell they touch; proxies spanning many cells (ground,
// walls, long triggers) are kept aside and tested against the others
// directly or through the cells they cover, whichever is cheaper.
class SpatialGrid {
 public:
  static constexpr int kMaxCellsPerProxy = 32;

  explicit SpatialGrid(float cellSize = 1.0f) { SetCellSize(cellSize); }
  void SetCellSize(float size);
  float cellSize() const { return cellSize_; }

  void Build(const std::vector<BroadphaseProxy>& proxies);
  size_t proxyCount() const { return proxies_ ? proxies_->size() : 0; }
  size_t bigCount() const { return big_.size(); }

  // fn(i, j) once for every pair of proxy indices with overlapping bounds of
  // which at least one is active.
  template <class Fn>
  void FindPairs(Fn&& fn) const;

  // fn(i) once for every proxy whose bounds overlap box.
  template <class Fn>
  void Query(const Aabb& box, Fn&& fn) const;

  // Walks the cells along a ray nearest first; fn(i) tests proxy i (once) and
  // returns the distance of the nearest hit so far, which ends the walk early.
  template <class Fn>
  void Ray(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, Fn&& fn) const;

 private:
  struct CellRange {
    glm::ivec3 lo, hi;
  };
  uint32_t Bucket(int x, int y, int z) const {
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
                 static_cast<uint32_t>(z) * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return h & mask_;
  }
  static double CellCount(const CellRange& r) {
    return double(r.hi.x - r.lo.x + 1) * double(r.hi.y - r.lo.y + 1) * double(r.hi.z - r.lo.z + 1);
  }
  bool RangeOf(const Aabb& b, CellRange& out) const;
  // Pairs of one big proxy with the small ones, through its cells.
  template <class Fn>
  void BigThroughCells(uint32_t big, Fn& fn) const;

  float cellSize_ = 1.0f, invCell_ = 1.0f;
  const std::vector<BroadphaseProxy>* proxies_ = nullptr;
  std::vector<CellRange> ranges_;
  std::vector<uint8_t> isBig_;
  std::vector<uint32_t> big_, activeSmall_, small_;
  std::vector<uint32_t> bucketStart_, entries_, scratch_;
  uint32_t mask_ = 0;
  Aabb sceneBounds_;
  mutable std::vector<uint32_t> stamp_;
  mutable uint32_t stampValue_ = 0;
};

template <class Fn>
void SpatialGrid::FindPairs(Fn&& fn) const {
  if (!proxies_) return;
  const auto& p = *proxies_;
  for (uint32_t a : activeSmall_) {
    const CellRange& ra = ranges_[a];
    const Aabb& ba = p[a].bounds;
    for (int z = ra.lo.z; z <= ra.hi.z; ++z)
      for (int y = ra.lo.y; y <= ra.hi.y; ++y)
        for (int x = ra.lo.x; x <= ra.hi.x; ++x) {
          uint32_t bucket = Bucket(x, y, z);
          for (uint32_t k = bucketStart_[bucket], end = bucketStart_[bucket + 1]; k < end; ++k) {
            uint32_t e = entries_[k];
            if (e == a || (p[e].active && e < a)) continue;
            const CellRange& re = ranges_[e];
            // Report the pair only in the first cell both share.
            if (std::max(ra.lo.x, re.lo.x) != x || std::max(ra.lo.y, re.lo.y) != y ||
                std::max(ra.lo.z, re.lo.z) != z)
              continue;
            if (ba.Overlaps(p[e].bounds)) fn(a, e);
          }
        }
  }
  for (size_t bi = 0; bi < big_.size(); ++bi) {
    uint32_t b = big_[bi];
    for (size_t bj = bi + 1; bj < big_.size(); ++bj) {
      uint32_t c = big_[bj];
      if ((p[b].active || p[c].active) && p[b].bounds.Overlaps(p[c].bounds)) fn(b, c);
    }
    if (p[b].active) {
      if (ranges_[b].lo.x <= ranges_[b].hi.x && CellCount(ranges_[b]) < double(small_.size())) {
        BigThroughCells(b, fn);
      } else {
        for (uint32_t e : small_)
          if (p[b].bounds.Overlaps(p[e].bounds)) fn(b, e);
      }
    } else {
      for (uint32_t e : activeSmall_)
        if (p[b].bounds.Overlaps(p[e].bounds)) fn(b, e);
    }
  }
}

template <class Fn>
void SpatialGrid::BigThroughCells(uint32_t b, Fn& fn) const {
  const auto& p = *proxies_;
  const CellRange& rb = ranges_[b];
  const Aabb& bb = p[b].bounds;
  for (int z = rb.lo.z; z <= rb.hi.z; ++z)
    for (int y = rb.lo.y; y <= rb.hi.y; ++y)
      for (int x = rb.lo.x; x <= rb.hi.x; ++x) {
        uint32_t bucket = Bucket(x, y, z);
        for (uint32_t k = bucketStart_[bucket], end = bucketStart_[bucket + 1]; k < end; ++k) {
          uint32_t e = entries_[k];
          const CellRange& re = ranges_[e];
          if (std::max(rb.lo.x, re.lo.x) != x || std::max(rb.lo.y, re.lo.y) != y ||
              std::max(rb.lo.z, re.lo.z) != z)
            continue;
          if (bb.Overlaps(p[e].bounds)) fn(b, e);
        }
      }
}

template <class Fn>
void SpatialGrid::Query(const Aabb& box, Fn&& fn) const {
  if (!proxies_) return;
  const auto& p = *proxies_;
  CellRange r;
  if (RangeOf(box, r) && CellCount(r) < double(small_.size()) + 8) {
    for (int z = r.lo.z; z <= r.hi.z; ++z)
      for (int y = r.lo.y; y <= r.hi.y; ++y)
        for (int x = r.lo.x; x <= r.hi.x; ++x) {
          uint32_t bucket = Bucket(x, y, z);
          for (uint32_t k = bucketStart_[bucket], end = bucketStart_[bucket + 1]; k < end; ++k) {
            uint32_t e = entries_[k];
            const CellRange& re = ranges_[e];
            if (std::max(r.lo.x, re.lo.x) != x || std::max(r.lo.y, re.lo.y) != y ||
                std::max(r.lo.z, re.lo.z) != z)
              continue;
            if (box.Overlaps(p[e].bounds)) fn(e);
          }
        }
  } else {
    for (uint32_t e : small_)
      if (box.Overlaps(p[e].bounds)) fn(e);
  }
  for (uint32_t b : big_)
    if (box.Overlaps(p[b].bounds)) fn(b);
}

template <class Fn>
void SpatialGrid::Ray(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                      Fn&& fn) const {
  if (!proxies_ || proxies_->empty()) return;
  const auto& p = *proxies_;
  if (stamp_.size() < p.size()) stamp_.assign(p.size(), 0);
  if (++stampValue_ == 0) {
    std::fill(stamp_.begin(), stamp_.end(), 0);
    stampValue_ = 1;
  }
  float best = maxDistance;
  auto visit = [&](uint32_t e) {
    if (stamp_[e] == stampValue_) return;
    stamp_[e] = stampValue_;
    best = std::min(best, fn(e));
  };
  for (uint32_t b : big_) visit(b);
  // Clip the ray to the grid's bounds, then step cell by cell.
  float t0 = 0, t1 = maxDistance;
  for (int k = 0; k < 3; ++k) {
    if (std::abs(dir[k]) < 1e-12f) {
      if (origin[k] < sceneBounds_.min[k] || origin[k] > sceneBounds_.max[k]) return;
      continue;
    }
    float ta = (sceneBounds_.min[k] - origin[k]) / dir[k];
    float tb = (sceneBounds_.max[k] - origin[k]) / dir[k];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return;
  }
  glm::vec3 start = origin + dir * t0;
  glm::ivec3 cell(glm::floor(start * invCell_));
  glm::ivec3 step;
  glm::vec3 next, delta;
  for (int k = 0; k < 3; ++k) {
    if (dir[k] > 0) {
      step[k] = 1;
      next[k] = t0 + ((cell[k] + 1) * cellSize_ - start[k]) / dir[k];
      delta[k] = cellSize_ / dir[k];
    } else if (dir[k] < 0) {
      step[k] = -1;
      next[k] = t0 + (cell[k] * cellSize_ - start[k]) / dir[k];
      delta[k] = -cellSize_ / dir[k];
    } else {
      step[k] = 0;
      next[k] = INFINITY;
      delta[k] = INFINITY;
    }
  }
  float tEnter = t0;
  // A proxy sits in every cell its bounds touch, so the cells the ray passes
  // through hold everything it can hit; a cell entered beyond the nearest hit
  // cannot hold a nearer one.
  while (tEnter <= std::min(best, t1)) {
    uint32_t bucket = Bucket(cell.x, cell.y, cell.z);
    for (uint32_t k = bucketStart_[bucket], end = bucketStart_[bucket + 1]; k < end; ++k)
      visit(entries_[k]);
    int k = next.x < next.y ? (next.x < next.z ? 0 : 2) : (next.y < next.z ? 1 : 2);
    tEnter = next[k];
    next[k] += delta[k];
    cell[k] += step[k];
  }
}

}  // namespace tov
