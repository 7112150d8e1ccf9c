/*
 * Works out which animation events a clip passes in one update and calls the matching operation on
 * an object's components. CollectEvents turns each event into one or more pass times and hands
 * those inside the interval to EventHits, which keeps them sorted as they arrive. Times are
 * unwrapped, so they keep growing over the passes of a looping clip. CallAnimationEvent then takes
 * one function name at a time and looks up its receivers through the type registry.
 */
#include "engine/anim/animation_events.h"

#include <algorithm>
#include <cmath>
#include <typeindex>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

namespace tov {

void EventHits::Add(float at, uint32_t index) {
  Hit* hits = fixed_.data();
  if (count_ == kInline && spill_.empty()) spill_.assign(fixed_.begin(), fixed_.end());
  if (!spill_.empty()) {
    // The pushed value only makes room, as the shift below overwrites it. The pointer is taken
    // afterwards because growing can move the buffer.
    spill_.push_back({at, index});
    hits = spill_.data();
  }
  size_t j = count_++;
  for (; j > 0 && hits[j - 1].at > at; --j) hits[j] = hits[j - 1];
  hits[j] = {at, index};
}

void CollectEvents(const std::vector<AnimationEvent>& events, float length, bool loop, float from,
                   float to, bool inclusiveStart, EventHits& out) {
  auto inRange = [&](float t) { return (inclusiveStart ? t >= from : t > from) && t <= to; };
  for (size_t i = 0; i < events.size(); ++i) {
    const float te = std::min(events[i].time, length);
    const auto index = static_cast<uint32_t>(i);
    if (!loop || length <= 0.0f) {
      if (inRange(te)) out.Add(te, index);
      continue;
    }
    // First pass k whose time te + k * length is not before `from`.
    float k = std::ceil((from - te) / length);
    // Needed for an event at the very end: with length 1, te 1 and from 0, k is -1, which would
    // mean a pass at 0 s.
    if (k < 0) k = 0;
    // With length 1, te 0.25, from 0.9 and to 2.3, k starts at 1: 1.25 and 2.25 are added, and
    // 3.25 ends the loop.
    for (int n = 0; n < kMaxEventPassesPerUpdate; ++n, k += 1.0f) {
      const float at = te + k * length;
      if (at > to) break;
      if (inRange(at)) out.Add(at, index);
    }
  }
}

void CollectEvents(const std::vector<AnimationEvent>& events, float length, bool loop, float from,
                   float to, bool inclusiveStart, std::vector<std::string>& out) {
  EventHits hits;
  CollectEvents(events, length, loop, from, to, inclusiveStart, hits);
  for (size_t i = 0; i < hits.size(); ++i) out.push_back(events[hits[i]].function);
}

void CallAnimationEvent(GameObject* go, std::string_view function, std::string_view clip) {
  if (!go) return;
  // The receivers are listed before any is called (a call may add
  // components); a shot reaches one or two, kept in place without an
  // allocation.
  constexpr size_t kInline = 8;
  Component* fixed[kInline];
  std::vector<Component*> more;
  size_t count = 0;
  for (const auto& c : go->components()) {
    if (!c->IsAlive()) continue;
    const ComponentTypeInfo* info = TypeRegistry::Get().Find(std::type_index(typeid(*c)));
    if (!info || !info->FindMethod(function)) continue;
    // The ninth receiver copies the first eight to the heap; from then on `more` holds the whole
    // list.
    if (count == kInline && more.empty()) more.assign(fixed, fixed + kInline);
    if (more.empty())
      fixed[count] = c.get();
    else
      more.push_back(c.get());
    ++count;
  }
  Component* const* receivers = more.empty() ? fixed : more.data();
  if (count == 0) {
    Log::Error("animation event '" + std::string(function) + "' of clip '" + std::string(clip) +
                   "' has no receiver",
               go->name);
    return;
  }
  // Components stay in memory until the end of the frame even when destroyed meanwhile.
  for (size_t i = 0; i < count; ++i)
    if (receivers[i]->IsAlive()) receivers[i]->CallMethod(function);
}

}  // namespace tov
