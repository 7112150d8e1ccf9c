/*
 * Splits the proxies of a step between the two grids. Update walks the new list in parallel with
 * passive_ and patches entries in place while slot and layers agree; after the first mismatch it
 * only collects active proxies, and BuildPassive starts over.
 */
#include "engine/physics/broadphase.h"

namespace tov {

void Broadphase::SetCellSize(float size) {
  passiveGrid_.SetCellSize(size);
  stepGrid_.SetCellSize(size);
  passiveValid_ = false;
}

void Broadphase::BuildPassive(const std::vector<BroadphaseProxy>& proxies) {
  passive_.clear();
  for (const BroadphaseProxy& p : proxies)
    if (!p.active) passive_.push_back(p);
  left_.assign(passive_.size(), 0);
  leftCount_ = 0;
  passiveGrid_.Build(passive_);
  passiveValid_ = true;
  ++passiveBuilds_;
}

void Broadphase::Update(const std::vector<BroadphaseProxy>& proxies) {
  step_.clear();
  leftThisStep_.clear();
  bool same = passiveValid_;
  uint32_t k = 0;
  for (const BroadphaseProxy& p : proxies) {
    if (p.active) {
      step_.push_back(p);
      continue;
    }
    if (same && k < passive_.size() && passive_[k].slot == p.slot &&
        passive_[k].layerBit == p.layerBit && passive_[k].layerMask == p.layerMask) {
      BroadphaseProxy& kept = passive_[k];  // slot, layers and activity are equal
      kept.bounds = p.bounds;
      kept.flags = p.flags;
      kept.group = p.group;
      if (!left_[k] && !passiveGrid_.Refit(k, p.bounds)) {
        passiveGrid_.Drop(k);
        left_[k] = 1;
        ++leftCount_;
      }
      if (left_[k]) leftThisStep_.push_back(p);
    } else {
      same = false;
    }
    ++k;
  }
  // The loop cannot notice proxies missing from the tail, hence the check on k. With 80 passive
  // proxies, 10 departures keep the grid (80 > 80 is false) and the 11th forces a rebuild.
  if (!same || k != passive_.size() || leftCount_ * 8 > passive_.size()) {
    BuildPassive(proxies);
  } else {
    // Only without a rebuild: BuildPassive lists these proxies in the passive grid again, and
    // having them in both would report pairs twice.
    step_.insert(step_.end(), leftThisStep_.begin(), leftThisStep_.end());
  }
  stepGrid_.Build(step_);
}

}  // namespace tov
