#include "engine/anim/animation_events.h"

#include <algorithm>
#include <cmath>
#include <typeindex>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

namespace tov {

void CollectEvents(const std::vector<AnimationEvent>& events, float length, bool loop, float from,
                   float to, bool inclusiveStart, std::vector<std::string>& out) {
  struct Hit {
    float at;
    size_t index;
  };
  std::vector<Hit> hits;
  auto inRange = [&](float t) { return (inclusiveStart ? t >= from : t > from) && t <= to; };
  for (size_t i = 0; i < events.size(); ++i) {
    const float te = std::min(events[i].time, length);
    if (!loop || length <= 0.0f) {
      if (inRange(te)) hits.push_back({te, i});
      continue;
    }
    // First pass k whose time te + k * length is not before `from`.
    float k = std::ceil((from - te) / length);
    if (k < 0) k = 0;
    for (int n = 0; n < kMaxEventPassesPerUpdate; ++n, k += 1.0f) {
      const float at = te + k * length;
      if (at > to) break;
      if (inRange(at)) hits.push_back({at, i});
    }
  }
  std::stable_sort(hits.begin(), hits.end(),
                   [](const Hit& a, const Hit& b) { return a.at < b.at; });
  for (const Hit& h : hits) out.push_back(events[h.index].function);
}

void CallAnimationEvent(GameObject* go, std::string_view function, std::string_view clip) {
  if (!go) return;
  std::vector<Component*> receivers;
  for (const auto& c : go->components()) {
    if (!c->IsAlive()) continue;
    const ComponentTypeInfo* info = TypeRegistry::Get().Find(std::type_index(typeid(*c)));
    if (info && info->FindMethod(function)) receivers.push_back(c.get());
  }
  if (receivers.empty()) {
    Log::Error("animation event '" + std::string(function) + "' of clip '" + std::string(clip) +
                   "' has no receiver",
               go->name);
    return;
  }
  // Components stay in memory until the end of the frame even when destroyed meanwhile.
  for (Component* c : receivers)
    if (c->IsAlive()) c->CallMethod(function);
}

}  // namespace tov
