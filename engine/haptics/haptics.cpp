/*
 * Turns pulse kinds into names, counts recorded pulses by kind and keeps the recorder's list
 * within its cap.
 */
#include "engine/haptics/haptics.h"

#include <algorithm>

namespace tov {

const char* HapticKindName(HapticPulse::Kind kind) {
  switch (kind) {
    case HapticPulse::Kind::Light:
      return "light";
    case HapticPulse::Kind::Medium:
      return "medium";
    case HapticPulse::Kind::Pattern:
      return "pattern";
    case HapticPulse::Kind::Cancel:
      return "cancel";
  }
  return "?";
}

size_t HapticsRecorder::CountOf(HapticPulse::Kind kind) const {
  return static_cast<size_t>(std::count_if(
      pulses_.begin(), pulses_.end(), [kind](const HapticPulse& p) { return p.kind == kind; }));
}

void HapticsRecorder::Add(HapticPulse p) {
  // Erasing at the front keeps the rest in arrival order: pulse 10,001 pushes out the first.
  if (pulses_.size() >= kMaxPulses) pulses_.erase(pulses_.begin());
  pulses_.push_back(std::move(p));
}

}  // namespace tov
