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
  glm::vec3 lo = glm::floor(b.min * invCell_), hi = glm::floor(b.max * invCell_);
  for (int k = 0; k < 3; ++k)
    if (!(lo[k] > -kLimit && hi[k] < kLimit && lo[k] <= hi[k])) {
      out = {glm::ivec3(1), glm::ivec3(0)};  // empty
      return false;
    }
  out = {glm::ivec3(lo), glm::ivec3(hi)};
  return true;
}

void SpatialGrid::Build(const std::vector<BroadphaseProxy>& proxies) {
  proxies_ = &proxies;
  size_t n = proxies.size();
  ranges_.resize(n);
  isBig_.assign(n, 0);
  big_.clear();
  activeSmall_.clear();
  small_.clear();
  size_t entryCount = 0;
  bool haveBounds = false;
  for (uint32_t i = 0; i < n; ++i) {
    bool ok = RangeOf(proxies[i].bounds, ranges_[i]);
    if (!ok || CellCount(ranges_[i]) > kMaxCellsPerProxy) {
      isBig_[i] = 1;
      big_.push_back(i);
      continue;
    }
    small_.push_back(i);
    if (proxies[i].active) activeSmall_.push_back(i);
    entryCount += static_cast<size_t>(CellCount(ranges_[i]));
    sceneBounds_ = haveBounds ? sceneBounds_.Merged(proxies[i].bounds) : proxies[i].bounds;
    haveBounds = true;
  }
  if (!haveBounds) sceneBounds_ = {glm::vec3(0), glm::vec3(-1)};

  size_t tableSize = std::bit_ceil(std::max<size_t>(64, entryCount * 2));
  mask_ = static_cast<uint32_t>(tableSize - 1);
  bucketStart_.assign(tableSize + 1, 0);
  entries_.resize(entryCount);

  // Each proxy goes into a bucket at most once, even when two of its cells
  // share a bucket, so a pair is never reported twice.
  auto forEachBucket = [&](uint32_t i, auto&& put) {
    const CellRange& r = ranges_[i];
    uint32_t seen[kMaxCellsPerProxy];
    int seenCount = 0;
    for (int z = r.lo.z; z <= r.hi.z; ++z)
      for (int y = r.lo.y; y <= r.hi.y; ++y)
        for (int x = r.lo.x; x <= r.hi.x; ++x) {
          uint32_t b = Bucket(x, y, z);
          bool dup = false;
          for (int s = 0; s < seenCount; ++s) dup |= seen[s] == b;
          if (dup) continue;
          seen[seenCount++] = b;
          put(b);
        }
  };
  for (uint32_t i : small_) forEachBucket(i, [&](uint32_t b) { ++bucketStart_[b + 1]; });
  for (size_t b = 0; b < tableSize; ++b) bucketStart_[b + 1] += bucketStart_[b];
  std::vector<uint32_t>& fill = scratch_;
  fill.assign(bucketStart_.begin(), bucketStart_.end() - 1);
  for (uint32_t i : small_) forEachBucket(i, [&](uint32_t b) { entries_[fill[b]++] = i; });
  entries_.resize(bucketStart_[tableSize]);
}

}  // namespace tov
