#include "engine/physics/contact_tracker.h"

#include <algorithm>
#include <bit>

namespace tov {
namespace {

// Fills the event in place: building it aside and copying it over stalls on
// the partly written copy, and a step can carry thousands of stay events.
void FillEvent(PhysicsEvent& e, PhysicsEventType type, const ContactRecord& r) {
  e.type = type;
  e.a = r.a;
  e.b = r.b;
  e.userA = r.userA;
  e.userB = r.userB;
  e.removedA = e.removedB = false;
  e.point = r.point;
  e.normal = r.normal;
  e.relativeVelocity = r.relativeVelocity;
}

}  // namespace

// Least-significant-digit radix sort on the pair keys packed into as few bits
// as the slots need, then one gather of the records.
void ContactTracker::SortByKey(std::vector<ContactRecord>& v) {
  size_t n = v.size();
  if (std::is_sorted(v.begin(), v.end(), [](auto& x, auto& y) { return x.key < y.key; })) return;
  if (n < 256) {
    std::sort(v.begin(), v.end(), [](auto& x, auto& y) { return x.key < y.key; });
    return;
  }
  uint64_t maxSlot = 0;
  for (auto& r : v) maxSlot = std::max({maxSlot, r.key >> 32, r.key & 0xffffffffu});
  int slotBits = std::bit_width(maxSlot);
  int bits = 2 * slotBits;
  keys_.resize(n);
  scratch_.resize(n);
  for (size_t i = 0; i < n; ++i)
    keys_[i] = {((v[i].key >> 32) << slotBits) | (v[i].key & 0xffffffffu),
                static_cast<uint32_t>(i)};
  constexpr int kDigit = 11;
  constexpr uint32_t kBuckets = 1u << kDigit;
  for (int shift = 0; shift < bits; shift += kDigit) {
    uint32_t count[kBuckets + 1] = {};
    for (auto& k : keys_) ++count[((k.first >> shift) & (kBuckets - 1)) + 1];
    for (uint32_t b = 0; b < kBuckets; ++b) count[b + 1] += count[b];
    for (auto& k : keys_) scratch_[count[(k.first >> shift) & (kBuckets - 1)]++] = k;
    keys_.swap(scratch_);
  }
  sorted_.resize(n);
  for (size_t i = 0; i < n; ++i) sorted_[i] = v[keys_[i].second];
  v.swap(sorted_);
}

void ContactTracker::Update(std::vector<ContactRecord>& current,
                            const std::function<bool(ColliderId)>& isAlive,
                            std::vector<PhysicsEvent>& events) {
  SortByKey(current);
  // First classify every change, then write the events group by group.
  changes_.clear();
  size_t counts[6] = {};
  auto add = [&](PhysicsEventType t, bool fromPrevious, size_t index) {
    changes_.push_back({t, fromPrevious, static_cast<uint32_t>(index)});
    ++counts[static_cast<int>(t)];
  };
  auto exitType = [](const ContactRecord& r) {
    return r.collision ? PhysicsEventType::CollisionExit : PhysicsEventType::TriggerExit;
  };
  auto enterType = [](const ContactRecord& r) {
    return r.collision ? PhysicsEventType::CollisionEnter : PhysicsEventType::TriggerEnter;
  };
  size_t i = 0, j = 0;
  while (i < previous_.size() || j < current.size()) {
    if (j == current.size() || (i < previous_.size() && previous_[i].key < current[j].key)) {
      add(exitType(previous_[i]), true, i);
      ++i;
    } else if (i == previous_.size() || current[j].key < previous_[i].key) {
      add(enterType(current[j]), false, j);
      ++j;
    } else {
      // The same slots can only mean the same colliders: slots are reused
      // only after the step that reported the old owner's exits.
      if (previous_[i].collision != current[j].collision) {
        add(exitType(previous_[i]), true, i);
        add(enterType(current[j]), false, j);
      } else {
        add(current[j].collision ? PhysicsEventType::CollisionStay : PhysicsEventType::TriggerStay,
            false, j);
      }
      ++i;
      ++j;
    }
  }
  size_t start[6];
  size_t base = events.size();
  for (int t = 0; t < 6; ++t) {
    start[t] = base;
    base += counts[t];
  }
  events.resize(base);
  for (const Change& c : changes_) {
    const ContactRecord& r = c.fromPrevious ? previous_[c.index] : current[c.index];
    PhysicsEvent& e = events[start[static_cast<int>(c.type)]++];
    FillEvent(e, c.type, r);
    if (c.fromPrevious) {
      e.removedA = !isAlive(r.a);
      e.removedB = !isAlive(r.b);
    }
  }
  previous_.swap(current);
  current.clear();
}

}  // namespace tov
