#pragma once
#include <memory>

#include "engine/core/clock.h"

namespace tov {

// The local wall clock the game reads (lives, wheel, daily gifts, reminders).
// The device clock by default; tests install a ManualClock.
class AppClock {
 public:
  static const IClock& Get();
  static DateTime Now() { return Get().Now(); }
  // Takes ownership; nullptr restores the device clock.
  static void Set(std::unique_ptr<IClock> clock);
};

}  // namespace tov
