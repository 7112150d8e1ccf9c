#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/spatial_grid.h"

namespace tov {

// The broadphase of the physics step: which proxies may touch.
//
// Passive proxies (solids that are not dynamic: crowd members, the track,
// walls) are most of a scene, and two of them never pair; only active ones
// (triggers, dynamic bodies) look for partners. So the passive proxies are
// listed in a grid of their own that outlives the step: while a passive
// proxy stays inside the cells it is listed in, a step only gives it its new
// bounds. One that reaches a cell it is not listed in is dropped from that
// grid and goes, until the next rebuild, with the active ones into a small
// grid built afresh every step. The passive grid is built again when the
// set of passive proxies changes (one added, removed, enabled, disabled, put
// on another layer or made active) or when more than an eighth of them have
// left their cells, so a step costs about the same as rebuilding at worst.
//
// The pairs: active with active, and active with the passive ones that left
// their cells, come from the small grid; active with the passive ones still
// in their cells from a query of the passive grid for each active proxy. No
// pair is in both, so every pair comes once.
class Broadphase {
 public:
  void SetCellSize(float size);

  // The proxies of this step. The passive ones must come in the same order
  // from step to step (the scene lists them by collider slot) to be kept.
  void Update(const std::vector<BroadphaseProxy>& proxies);
  size_t bigCount() const { return stepGrid_.bigCount() + passiveGrid_.bigCount(); }
  // How often the passive grid was built; for tests.
  uint64_t passiveBuilds() const { return passiveBuilds_; }

  // fn(a, b) once, in either order, for every pair of the last Update's
  // proxies with overlapping bounds and layers that meet, of which at least
  // one is active.
  template <class Fn>
  void FindPairs(Fn&& fn) const;

 private:
  void BuildPassive(const std::vector<BroadphaseProxy>& proxies);

  SpatialGrid passiveGrid_, stepGrid_;
  std::vector<BroadphaseProxy> passive_;  // as listed in passiveGrid_, bounds current
  std::vector<uint8_t> left_;             // per passive proxy: dropped from passiveGrid_
  size_t leftCount_ = 0;
  bool passiveValid_ = false;
  uint64_t passiveBuilds_ = 0;
  std::vector<BroadphaseProxy> step_;  // active proxies, then passive ones that left
  std::vector<BroadphaseProxy> leftThisStep_;
};

template <class Fn>
void Broadphase::FindPairs(Fn&& fn) const {
  stepGrid_.FindPairs([&](uint32_t i, uint32_t j) { fn(step_[i], step_[j]); });
  for (const BroadphaseProxy& a : step_) {
    if (!a.active) break;  // the active ones come first
    // The layer test first: a bullet in the crowd overlaps members it never meets.
    passiveGrid_.Query(a.bounds, a.layerMask, [&](uint32_t e) { fn(a, passive_[e]); });
  }
}

}  // namespace tov
