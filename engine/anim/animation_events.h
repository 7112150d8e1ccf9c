#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"

namespace tov {

class GameObject;

// A clip that runs far past its length in one update raises each event at
// most this many times (a hitch must not turn into a storm of calls).
constexpr int kMaxEventPassesPerUpdate = 8;

// Functions of the events a clip passes while its time goes from `from` to
// `to` seconds (unwrapped), in time order. The interval is (from, to], or
// [from, to] right after the clip started. One-shot clips clamp event times
// to the length and raise each at most once; looping clips raise an event
// every time the wrapped time passes it.
void CollectEvents(const std::vector<AnimationEvent>& events, float length, bool loop, float from,
                   float to, bool inclusiveStart, std::vector<std::string>& out);

// Calls the registered operation `function` on every live component of the
// object that has one; logs an error when none does.
void CallAnimationEvent(GameObject* go, std::string_view function, std::string_view clip);

}  // namespace tov
