#include "engine/physics/spatial_grid.h"

#include <algorithm>
#include <bit>

namespace tov {

void SpatialGrid::SetCellSize(float size) {
  if (!(size > 1e-4f) || !std::isfinite(size)) size = 1.0f;
  cellSize_ = size;
  invCell_ = 1.0f / size;
}

bool SpatialGrid::RangeOf(const Aabb& b, CellRange& out) const {
  constexpr float kLimit = 1e8f;  // keeps cell coordinates well inside int range
  // floor by truncation: std::floor is a library call on the baseline x86-64
  // instruction set, and this runs for every proxy of every step.
  auto cell = [](float v) {
    int i = static_cast<int>(v);
    return v < static_cast<float>(i) ? i - 1 : i;
  };
  glm::vec3 lo = b.min * invCell_, hi = b.max * invCell_;
  for (int k = 0; k < 3; ++k) {
    if (!(lo[k] > -kLimit && hi[k] < kLimit)) {
      out = {glm::ivec3(1), glm::ivec3(0)};  // empty
      return false;
    }
    out.lo[k] = cell(lo[k]);
    out.hi[k] = cell(hi[k]);
    if (out.lo[k] > out.hi[k]) {
      out = {glm::ivec3(1), glm::ivec3(0)};
      return false;
    }
  }
  return true;
}

void SpatialGrid::Build(const std::vector<BroadphaseProxy>& proxies) {
  size_t n = proxies.size();
  nodes_.resize(n);
  nodeOf_.resize(n);
  big_.clear();
  activeSmall_.clear();
  small_.clear();
  size_t entryCount = 0;
  glm::ivec3 lo(0), hi(-1);
  uint32_t nextPassive = 0, nextActive = 0;
  for (const BroadphaseProxy& p : proxies) nextActive += p.active ? 0 : 1;
  firstActive_ = nextActive;
  for (uint32_t i = 0; i < n; ++i) {
    const BroadphaseProxy& p = proxies[i];
    nodeOf_[i] = p.active ? nextActive : nextPassive;
    Node& node = nodes_[p.active ? nextActive++ : nextPassive++];
    node.big = node.dropped = false;
    node.bounds = p.bounds;
    node.layerBit = p.layerBit;
    node.layerMask = p.layerMask;
    node.active = p.active;
    node.proxy = i;
  }
  for (uint32_t i = 0; i < n; ++i) {
    Node& node = nodes_[i];
    const Aabb& bounds = node.bounds;
    bool ok = RangeOf(bounds, node.range);
    if (!ok || CellCount(node.range) > kMaxCellsPerProxy) {
      big_.push_back(i);
      node.big = true;
      continue;
    }
    if (small_.empty()) {
      lo = node.range.lo;
      hi = node.range.hi;
      sceneBounds_ = bounds;
    } else {
      lo = glm::min(lo, node.range.lo);
      hi = glm::max(hi, node.range.hi);
      sceneBounds_ = sceneBounds_.Merged(bounds);
    }
    small_.push_back(i);
    if (node.active) activeSmall_.push_back(i);
    // Cell numbers this small are exact as floats.
    constexpr int kExact = 1 << 23;
    const CellRange& r = node.range;
    if (glm::all(glm::greaterThan(r.lo, glm::ivec3(-kExact))) &&
        glm::all(glm::lessThan(r.hi, glm::ivec3(kExact)))) {
      node.cellLo = glm::vec3(r.lo);
      node.cellHi = glm::vec3(r.hi + 1);
    } else {
      node.cellLo = glm::vec3(INFINITY);
      node.cellHi = glm::vec3(-INFINITY);
    }
    entryCount += static_cast<size_t>(CellCount(node.range));
  }
  if (small_.empty()) sceneBounds_ = {glm::vec3(0), glm::vec3(-1)};
  sceneBoundsStale_ = false;

  double denseCells = small_.empty() ? 0 : CellCount({lo, hi});
  dense_ = !small_.empty() && denseCells <= std::max(4096.0, 4.0 * double(entryCount));
  size_t tableSize;
  if (dense_) {
    origin_ = lo;
    dims_ = hi - lo + 1;
    tableSize = static_cast<size_t>(denseCells);
  } else {
    tableSize = std::bit_ceil(std::max<size_t>(64, entryCount * 2));
    mask_ = static_cast<uint32_t>(tableSize - 1);
  }
  bucketStart_.assign(tableSize + 1, 0);
  entries_.resize(entryCount);

  // In the hash table two cells of one proxy may share a bucket: the proxy
  // goes in once, so a pair is never reported twice.
  auto forEachBucket = [&](uint32_t i, auto&& put) {
    const CellRange& r = nodes_[i].range;
    uint32_t seen[kMaxCellsPerProxy];
    int seenCount = 0;
    for (int z = r.lo.z; z <= r.hi.z; ++z)
      for (int y = r.lo.y; y <= r.hi.y; ++y)
        for (int x = r.lo.x, row = RowStart(r.lo.x, y, z); x <= r.hi.x; ++x) {
          uint32_t b = BucketInRow(row, x, y, z);
          if (!dense_) {
            bool dup = false;
            for (int s = 0; s < seenCount; ++s) dup |= seen[s] == b;
            if (dup) continue;
            seen[seenCount++] = b;
          }
          put(b);
        }
  };
  // Counting sort: count, running sums (end of each bucket), then place from
  // the back so each bucket lists its proxies in ascending order.
  for (uint32_t i : small_) forEachBucket(i, [&](uint32_t b) { ++bucketStart_[b]; });
  uint32_t sum = 0;
  for (size_t b = 0; b < tableSize; ++b) sum = bucketStart_[b] += sum;
  bucketStart_[tableSize] = sum;
  for (size_t k = small_.size(); k-- > 0;) {
    uint32_t i = small_[k];
    forEachBucket(i, [&](uint32_t b) { entries_[--bucketStart_[b]] = i; });
  }
  entries_.resize(sum);
}

bool SpatialGrid::Refit(uint32_t proxy, const Aabb& bounds) {
  Node& node = nodes_[nodeOf_[proxy]];
  if (node.dropped) return false;
  if (node.big) {
    // Not in any cell: only the cells an active one looks through change.
    RangeOf(bounds, node.range);
    node.bounds = bounds;
    return true;
  }
  // floor(v) >= lo exactly when v >= lo, and floor(v) <= hi when v < hi + 1,
  // for the same v = bound * invCell_ that RangeOf computes: no conversion
  // to cells.
  glm::vec3 lo = bounds.min * invCell_, hi = bounds.max * invCell_;
  if (!(lo.x >= node.cellLo.x && lo.y >= node.cellLo.y && lo.z >= node.cellLo.z &&
        hi.x < node.cellHi.x && hi.y < node.cellHi.y && hi.z < node.cellHi.z))
    return false;
  node.bounds = bounds;
  sceneBoundsStale_ = true;
  return true;
}

void SpatialGrid::RefreshSceneBounds() const {
  sceneBoundsStale_ = false;
  bool first = true;
  for (uint32_t i : small_) {
    if (nodes_[i].dropped) continue;
    sceneBounds_ = first ? nodes_[i].bounds : sceneBounds_.Merged(nodes_[i].bounds);
    first = false;
  }
  if (first) sceneBounds_ = {glm::vec3(0), glm::vec3(-1)};
}

void SpatialGrid::Drop(uint32_t proxy) {
  Node& node = nodes_[nodeOf_[proxy]];
  node.dropped = true;
  // Bounds that overlap nothing keep it out of pairs and queries.
  node.bounds = {glm::vec3(INFINITY), glm::vec3(-INFINITY)};
}

}  // namespace tov
