#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/aabb.h"

namespace tov {

// One collider as the broadphase sees it.
struct BroadphaseProxy {
  Aabb bounds;
  uint32_t slot = 0;         // collider slot in the scene
  uint32_t layerBit = 1;     // 1 << layer
  uint32_t layerMask = ~0u;  // layers this one meets
  // Active proxies (triggers and colliders of dynamic bodies) look for
  // partners; two passive proxies never make a pair worth testing.
  bool active = false;
  // For the owner's own pair rules; the grid does not read them.
  uint8_t flags = 0;
  uint32_t group = 0;
};

// Broadphase grid: a uniform grid built from scratch with a counting sort
// (one pass to count, one to place); between builds a proxy may take new
// bounds that stay in its cells, or be dropped (see Broadphase, which keeps
// one grid from step to step). While the occupied cells form a compact block
// (a track band) the cells are a dense array; a sparse scene falls back to a
// hash table of cells. Small proxies go into every cell they touch; proxies
// spanning many cells (ground, walls, long triggers) are kept aside and
// tested against the others directly or through the cells they cover,
// whichever is cheaper.
//
// Inside the grid the proxies are renumbered passive first, then active, each
// part in proxy order. Every cell then lists its passive proxies ahead of its
// active ones, so an active proxy reads only the entries it pairs with: all
// the passive ones and the active ones numbered above it (the lower of two
// active proxies reports their pair).
class SpatialGrid {
 public:
  static constexpr int kMaxCellsPerProxy = 32;

  explicit SpatialGrid(float cellSize = 1.0f) { SetCellSize(cellSize); }
  void SetCellSize(float size);
  float cellSize() const { return cellSize_; }

  void Build(const std::vector<BroadphaseProxy>& proxies);
  size_t bigCount() const { return big_.size(); }
  bool dense() const { return dense_; }

  // Between two builds a proxy (its index given to Build) may take new
  // bounds as long as they stay inside the cells it is listed in; then
  // nothing needs to move. Refit returns false, and changes nothing, when
  // they do not: the caller drops the proxy and deals with it apart. A
  // proxy kept aside (spanning many cells) takes any bounds.
  bool Refit(uint32_t proxy, const Aabb& bounds);
  // The proxy takes no further part in pairs, queries and rays until the
  // next build.
  void Drop(uint32_t proxy);

  // fn(i, j) once, in either order, for every pair of proxy indices with overlapping bounds and
  // layers that meet, of which at least one is active.
  template <class Fn>
  void FindPairs(Fn&& fn) const;

  // fn(i) once for every proxy whose bounds overlap box (and, in the second
  // form, whose layer bit is in layerMask: tested first, as it is cheaper).
  template <class Fn>
  void Query(const Aabb& box, Fn&& fn) const {
    Query(box, ~0u, fn);
  }
  template <class Fn>
  void Query(const Aabb& box, uint32_t layerMask, Fn&& fn) const;

  // Walks the cells along a ray nearest first; fn(i) tests proxy i (once) and
  // returns the distance of the nearest hit so far, which ends the walk early.
  template <class Fn>
  void Ray(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, Fn&& fn) const;

 private:
  struct CellRange {
    glm::ivec3 lo, hi;
  };
  struct Node {
    Aabb bounds;
    CellRange range;
    uint32_t layerBit, layerMask;
    uint32_t active;
    uint32_t proxy;  // index into the proxies given to Build
    // The cells it is listed in, in cell units (bounds times invCell_), for
    // Refit; empty where cell numbers are too large to be exact floats.
    glm::vec3 cellLo, cellHi;
    bool big;  // kept aside, in no cell
    bool dropped;
  };

  uint32_t Bucket(int x, int y, int z) const {
    if (dense_)
      return static_cast<uint32_t>(((z - origin_.z) * dims_.y + (y - origin_.y)) * dims_.x +
                                   (x - origin_.x));
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
                 static_cast<uint32_t>(z) * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return h & mask_;
  }
  // Along x the cells of a dense table are consecutive: a loop over a row
  // finds the row's first bucket once (x0 is the row's first x).
  int RowStart(int x0, int y, int z) const {
    return dense_ ? static_cast<int>(Bucket(x0, y, z)) - x0 : 0;
  }
  uint32_t BucketInRow(int row, int x, int y, int z) const {
    return dense_ ? static_cast<uint32_t>(row + x) : Bucket(x, y, z);
  }
  // A dense table only has the block of occupied cells; ranges are cut to it
  // (cells outside hold nothing, and the cut keeps the first-shared-cell rule).
  bool Clip(CellRange& r) const {
    if (!dense_) return true;
    r.lo = glm::max(r.lo, origin_);
    r.hi = glm::min(r.hi, origin_ + dims_ - 1);
    return r.lo.x <= r.hi.x && r.lo.y <= r.hi.y && r.lo.z <= r.hi.z;
  }
  bool Inside(const glm::ivec3& c) const {
    return !dense_ || (glm::all(glm::greaterThanEqual(c, origin_)) &&
                       glm::all(glm::lessThan(c, origin_ + dims_)));
  }
  static double CellCount(const CellRange& r) {
    return double(r.hi.x - r.lo.x + 1) * double(r.hi.y - r.lo.y + 1) * double(r.hi.z - r.lo.z + 1);
  }
  static bool FirstShared(const CellRange& a, const CellRange& b, int x, int y, int z) {
    return std::max(a.lo.x, b.lo.x) == x && std::max(a.lo.y, b.lo.y) == y &&
           std::max(a.lo.z, b.lo.z) == z;
  }
  bool RangeOf(const Aabb& b, CellRange& out) const;
  // Every small proxy sharing a cell with range r, once, through fn(e).
  template <class Fn>
  void ThroughCells(const CellRange& r, Fn&& fn) const;

  float cellSize_ = 1.0f, invCell_ = 1.0f;
  std::vector<Node> nodes_;       // passive proxies first, then active ones
  std::vector<uint32_t> nodeOf_;  // node of each proxy given to Build
  uint32_t firstActive_ = 0;
  std::vector<uint32_t> big_, activeSmall_, small_;
  std::vector<uint32_t> bucketStart_, entries_;
  bool dense_ = false;
  glm::ivec3 origin_{0}, dims_{0};
  uint32_t mask_ = 0;
  mutable Aabb sceneBounds_;               // of the small proxies, for rays
  mutable bool sceneBoundsStale_ = false;  // a refit may have grown them
  void RefreshSceneBounds() const;
  mutable std::vector<uint32_t> stamp_;
  mutable uint32_t stampValue_ = 0;
};

template <class Fn>
void SpatialGrid::ThroughCells(const CellRange& range, Fn&& fn) const {
  CellRange r = range;
  if (!Clip(r)) return;
  for (int z = r.lo.z; z <= r.hi.z; ++z)
    for (int y = r.lo.y; y <= r.hi.y; ++y)
      for (int x = r.lo.x, row = RowStart(r.lo.x, y, z); x <= r.hi.x; ++x) {
        uint32_t bucket = BucketInRow(row, x, y, z);
        for (uint32_t k = bucketStart_[bucket], end = bucketStart_[bucket + 1]; k < end; ++k) {
          uint32_t e = entries_[k];
          // Report the pair only in the first cell both share.
          if (FirstShared(range, nodes_[e].range, x, y, z)) fn(e);
        }
      }
}

template <class Fn>
void SpatialGrid::FindPairs(Fn&& fn) const {
  for (uint32_t a : activeSmall_) {
    const Node& na = nodes_[a];
    const CellRange& ra = na.range;
    for (int z = ra.lo.z; z <= ra.hi.z; ++z)
      for (int y = ra.lo.y; y <= ra.hi.y; ++y)
        for (int x = ra.lo.x, row = RowStart(ra.lo.x, y, z); x <= ra.hi.x; ++x) {
          auto visit = [&](uint32_t e) {
            const Node& ne = nodes_[e];
            if (!(na.layerMask & ne.layerBit)) return;
            if (!FirstShared(ra, ne.range, x, y, z)) return;
            if (na.bounds.Overlaps(ne.bounds)) fn(na.proxy, ne.proxy);
          };
          uint32_t bucket = BucketInRow(row, x, y, z);
          uint32_t begin = bucketStart_[bucket], end = bucketStart_[bucket + 1];
          for (uint32_t k = begin; k < end && entries_[k] < firstActive_; ++k) visit(entries_[k]);
          for (uint32_t k = end; k > begin && entries_[k - 1] > a; --k) visit(entries_[k - 1]);
        }
  }
  for (size_t bi = 0; bi < big_.size(); ++bi) {
    uint32_t b = big_[bi];
    const Node& nb = nodes_[b];
    for (size_t bj = bi + 1; bj < big_.size(); ++bj) {
      const Node& nc = nodes_[big_[bj]];
      if ((nb.active || nc.active) && (nb.layerMask & nc.layerBit) && nb.bounds.Overlaps(nc.bounds))
        fn(nb.proxy, nc.proxy);
    }
    auto test = [&](uint32_t e) {
      const Node& ne = nodes_[e];
      if ((nb.layerMask & ne.layerBit) && nb.bounds.Overlaps(ne.bounds)) fn(nb.proxy, ne.proxy);
    };
    if (!nb.active) {
      for (uint32_t e : activeSmall_) test(e);
    } else if (nb.range.lo.x <= nb.range.hi.x && CellCount(nb.range) < double(small_.size())) {
      ThroughCells(nb.range, test);
    } else {
      for (uint32_t e : small_) test(e);
    }
  }
}

template <class Fn>
void SpatialGrid::Query(const Aabb& box, uint32_t layerMask, Fn&& fn) const {
  CellRange r;
  auto test = [&](uint32_t e) {
    const Node& n = nodes_[e];
    if ((n.layerBit & layerMask) && box.Overlaps(n.bounds)) fn(n.proxy);
  };
  if (RangeOf(box, r) && CellCount(r) < double(small_.size()) + 8)
    ThroughCells(r, test);
  else
    for (uint32_t e : small_) test(e);
  for (uint32_t b : big_) test(b);
}

template <class Fn>
void SpatialGrid::Ray(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                      Fn&& fn) const {
  if (nodes_.empty()) return;
  if (stamp_.size() < nodes_.size()) stamp_.assign(nodes_.size(), 0);
  if (++stampValue_ == 0) {
    std::fill(stamp_.begin(), stamp_.end(), 0);
    stampValue_ = 1;
  }
  if (sceneBoundsStale_) RefreshSceneBounds();
  float best = maxDistance;
  auto visit = [&](uint32_t e) {
    if (stamp_[e] == stampValue_ || nodes_[e].dropped) return;
    stamp_[e] = stampValue_;
    best = std::min(best, fn(nodes_[e].proxy));
  };
  for (uint32_t b : big_) visit(b);
  if (small_.empty()) return;
  // Clip the ray to the bounds of the small proxies, then step cell by cell.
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
  // A proxy sits in every cell its bounds touch, so the cells the ray passes
  // through hold everything it can hit; a cell entered beyond the nearest hit
  // cannot hold a nearer one.
  float tEnter = t0;
  while (tEnter <= std::min(best, t1)) {
    if (Inside(cell)) {
      uint32_t bucket = Bucket(cell.x, cell.y, cell.z);
      for (uint32_t k = bucketStart_[bucket], end = bucketStart_[bucket + 1]; k < end; ++k)
        visit(entries_[k]);
    }
    int k = next.x < next.y ? (next.x < next.z ? 0 : 2) : (next.y < next.z ? 1 : 2);
    tEnter = next[k];
    next[k] += delta[k];
    cell[k] += step[k];
  }
}

}  // namespace tov
