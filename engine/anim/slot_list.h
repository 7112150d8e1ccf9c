#pragma once
#include <cstddef>
#include <vector>

namespace tov {

// The enabled components an engine system runs, in the order they were
// enabled. Removing leaves a hole (so removal during a run is safe); holes
// are closed by Compact after the run. T keeps its index in `systemSlot_`
// and befriends SlotList<T>.
template <class T>
class SlotList {
 public:
  void Add(T* item) {
    if (item->systemSlot_ >= 0) return;
    item->systemSlot_ = static_cast<int>(items_.size());
    items_.push_back(item);
    ++live_;
  }
  void Remove(T* item) {
    if (item->systemSlot_ < 0) return;
    items_[static_cast<size_t>(item->systemSlot_)] = nullptr;
    item->systemSlot_ = -1;
    --live_;
  }
  // Calls fn for the items present when the run began; items added meanwhile wait for the next run.
  template <class F>
  void ForEach(F&& fn) {
    const size_t n = items_.size();
    for (size_t i = 0; i < n; ++i)
      if (T* item = items_[i]) fn(item);
    Compact();
  }
  template <class F>
  void ForEachConst(F&& fn) const {
    for (T* item : items_)
      if (item) fn(item);
  }
  size_t size() const { return live_; }

 private:
  void Compact() {
    if (live_ == items_.size()) return;
    size_t w = 0;
    for (size_t r = 0; r < items_.size(); ++r)
      if (T* item = items_[r]) {
        item->systemSlot_ = static_cast<int>(w);
        items_[w++] = item;
      }
    items_.resize(w);
  }

  std::vector<T*> items_;
  size_t live_ = 0;
};

}  // namespace tov
