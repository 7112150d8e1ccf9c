#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"

namespace tov {

class GameObject;

// A clip that runs far past its length in one update raises each event at
// most this many times (a hitch must not turn into a storm of calls).
constexpr int kMaxEventPassesPerUpdate = 8;

// The events one update of a clip passes, as indices into its event list,
// in time order (equal times in list order). A crowd raises thousands of
// shots a second: the usual handful of events is kept in place, without an
// allocation; only more than kInline spill over into the heap.
class EventHits {
 public:
  struct Hit {
    float at;
    uint32_t index;
  };
  // Sorted on insertion (the lists are short): a later hit goes after every
  // earlier or equal one, which is what a stable sort by time gives.
  void Add(float at, uint32_t index);
  size_t size() const { return count_; }
  uint32_t operator[](size_t i) const { return data()[i].index; }

 private:
  static constexpr size_t kInline = 16;
  const Hit* data() const { return spill_.empty() ? fixed_.data() : spill_.data(); }
  std::array<Hit, kInline> fixed_;
  std::vector<Hit> spill_;
  size_t count_ = 0;
};

// The events a clip passes while its time goes from `from` to `to` seconds
// (unwrapped), in time order. The interval is (from, to], or [from, to]
// right after the clip started. One-shot clips clamp event times to the
// length and raise each at most once; looping clips raise an event every
// time the wrapped time passes it.
void CollectEvents(const std::vector<AnimationEvent>& events, float length, bool loop, float from,
                   float to, bool inclusiveStart, EventHits& out);
// The same, as the events' functions.
void CollectEvents(const std::vector<AnimationEvent>& events, float length, bool loop, float from,
                   float to, bool inclusiveStart, std::vector<std::string>& out);

// Calls the registered operation `function` on every live component of the
// object that has one; logs an error when none does.
void CallAnimationEvent(GameObject* go, std::string_view function, std::string_view clip);

}  // namespace tov
